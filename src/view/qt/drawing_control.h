#pragma once
// How the viewing dialog gets its drawing controls: the real widget, or in
// tests a stand-in that records the calls and can fail them.
#include <functional>

#include "app/string_table.h"
#include "components/signature_drawing.h"
#include "crypto/format_keys.h"

class QWidget;

namespace kv {

struct DrawingControl {
  QWidget* widget = nullptr;       // owned by its parent
  SignatureDrawing* drawing = nullptr;
};

using DrawingControlFactory = std::function<DrawingControl(QWidget* parent, Language language)>;

// The signature drawing widget.
DrawingControl MakeSignatureDrawingControl(QWidget* parent, Language language,
                                           const FormatKeySettings* formatKeys = nullptr);

}  // namespace kv
