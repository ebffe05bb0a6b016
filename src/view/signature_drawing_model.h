#pragma once
// The signature drawing control without a widget: it takes the record and the
// drawing mode, keeps the replay, and paints on any canvas. The Qt control
// wraps it; tests drive it with a clock of their own.
#include <string>

#include "app/string_table.h"
#include "canvas/canvas.h"
#include "components/signature_drawing.h"
#include "crypto/format_keys.h"
#include "view/signature_picture.h"
#include "view/signature_replay.h"
#include "view/signature_statistics.h"

namespace kv {

enum class DrawMode { Still = 0, Replay = 1, Statistics = 2 };

class SignatureDrawingModel : public SignatureDrawing {
 public:
  // `formatKeys` (the session's, outliving the model) decipher the point
  // payloads; null: the built-in keys.
  SignatureDrawingModel(const ReplayClock& clock, Language language,
                        const FormatKeySettings* formatKeys = nullptr);

  // A record that does not decode is refused (kFail) and leaves a note in the
  // drawing instead of a signature. In replay mode a new record replays anew.
  Status SetRecord(const Bytes& record) override;
  // 0, 1 or 2; any other mode is refused and changes nothing. Mode 1 starts
  // the replay again from the beginning.
  Status SetDrawMode(std::int32_t mode) override;
  // Stops a running replay, leaving the whole signature drawn.
  Status Close() override;

  void Paint(Canvas& canvas, const CanvasRect& box) const;

  // A replay is running with points still to come.
  bool Replaying() const;
  DrawMode mode() const { return mode_; }
  bool hasRecord() const { return hasRecord_; }
  const SignaturePicture& picture() const { return picture_; }
  const SignatureStatistics& statistics() const { return statistics_; }
  // For screen readers: what the drawing shows.
  std::string Description() const;

 private:
  const FormatKeySettings* formatKeys_ = nullptr;
  const ReplayClock& clock_;
  Language language_;
  DrawMode mode_ = DrawMode::Still;
  bool hasRecord_ = false;
  SignaturePicture picture_;
  SignatureStatistics statistics_;
  SignatureReplay replay_;
};

}  // namespace kv
