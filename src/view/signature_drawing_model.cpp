/*
 * Holds one decoded signature for the drawing widget. SetRecord decodes it and its statistics,
 * SetDrawMode chooses among three draw modes, and Paint draws the strokes due at the clock's
 * current time. Replay starts over from the clock whenever a record is set in replay mode or
 * replay mode is chosen. Description gives the same statistics as a single comma-separated line.
 */
#include "view/signature_drawing_model.h"

#include "view/draw_signature.h"

namespace kv {
namespace {

// The five figures in two lines, so that they take little of the drawing.
std::vector<std::string> FigureLines(const std::vector<std::string>& figures) {
  const std::string gap = "   ";
  // Reads exactly the first five entries, so figures must hold at least five.
  return {figures[0] + gap + figures[1] + gap + figures[2], figures[3] + gap + figures[4]};
}

}  // namespace

SignatureDrawingModel::SignatureDrawingModel(const ReplayClock& clock, Language language,
                                             const FormatKeySettings* formatKeys)
    : formatKeys_(formatKeys), clock_(clock), language_(language) {}

Status SignatureDrawingModel::SetRecord(const Bytes& record) {
  // Set before decoding, so a failed decode still counts as a record for Paint and Description.
  hasRecord_ = true;
  const Status status = DecodePicture(record, picture_, formatKeys_);
  statistics_ = ComputeStatistics(picture_);
  if (mode_ == DrawMode::Replay) replay_.Start(picture_.points, clock_.NowMs());
  // Any decoder status other than kOk becomes kFail.
  return status == kOk ? kOk : kFail;
}

Status SignatureDrawingModel::SetDrawMode(std::int32_t mode) {
  // Only 0 to 2 are accepted; any other value fails and leaves the mode unchanged.
  if (mode < 0 || mode > 2) return kFail;
  mode_ = static_cast<DrawMode>(mode);
  if (mode_ == DrawMode::Replay)
    replay_.Start(picture_.points, clock_.NowMs());
  else
    replay_.Stop();
  return kOk;
}

Status SignatureDrawingModel::Close() {
  replay_.Stop();
  return kOk;
}

bool SignatureDrawingModel::Replaying() const {
  return replay_.Running(clock_.NowMs());
}

void SignatureDrawingModel::Paint(Canvas& canvas, const CanvasRect& box) const {
  if (!hasRecord_) return;
  const DrawingTexts& texts = SignatureDrawingTexts(language_);
  if (picture_.empty()) {
    DrawNote(canvas, box, texts.noPoints);
    return;
  }
  CanvasRect signatureBox = box;
  if (mode_ == DrawMode::Statistics)
    signatureBox = DrawFigures(canvas, box, FigureLines(StatisticsLines(statistics_, texts)));
  DrawStrokes(canvas, picture_, signatureBox, replay_.PointsDue(clock_.NowMs()));
}

std::string SignatureDrawingModel::Description() const {
  const DrawingTexts& texts = SignatureDrawingTexts(language_);
  if (!hasRecord_) return {};
  if (picture_.empty()) return texts.noPoints;
  std::string text;
  // Joins the lines with ", " so that, for example, the lines A and B give "A, B".
  for (const std::string& line : StatisticsLines(statistics_, texts)) text += (text.empty() ? "" : ", ") + line;
  return text;
}

}  // namespace kv
