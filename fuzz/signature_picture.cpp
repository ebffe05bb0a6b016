// The signature drawing on arbitrary records: decoding, the fit into a box,
// the SVG, the figures and a replay stepped through its time.
#include <cstddef>
#include <cstdint>

#include "canvas/svg_canvas.h"
#include "view/signature_drawing_model.h"
#include "view/signature_image.h"

namespace {

class StepClock : public kv::ReplayClock {
 public:
  std::int64_t NowMs() const override { return now; }
  std::int64_t now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::Bytes record(data, data + size);
  kv::SignaturePicture picture;
  kv::DecodePicture(record, picture);
  kv::SignatureSvg(picture, "note");

  StepClock clock;
  kv::SignatureDrawingModel model(clock, kv::Language::English);
  model.SetRecord(record);
  for (std::int32_t mode : {2, 1}) {
    model.SetDrawMode(mode);
    for (int step = 0; step < 4; ++step) {
      kv::SvgCanvas canvas(300, 200);
      model.Paint(canvas, {0, 0, 300, 200});
      clock.now += 700;
    }
  }
  model.Description();
  return 0;
}
