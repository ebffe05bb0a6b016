#pragma once
// The viewing dialog the "Show" command opens for each signature, built but
// not yet shown: the caller connects to finished() and opens it. Its result
// is kViewNext, kViewCancel or kViewCaptureRequested.
#include <QDialog>

#include "app/string_table.h"
#include "app/ui_port.h"

namespace kv::gui {

QDialog* MakeSignatureViewing(QWidget* owner, const SignatureView& view, Language language);

}  // namespace kv::gui
