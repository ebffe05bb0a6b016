/*
 * Builds a pad input that answers each capture request with the bytes of a record file, read anew
 * on every call, instead of asking a device.
 */
#include "components/scripted_pad_input.h"

#include <utility>

#include "base/input_file.h"

namespace kv {
namespace {

// Far above any record: 32767 points of 16 bytes, not even deflated.
constexpr std::uint64_t kMaxRecordFile = 1u << 20;

}  // namespace

PadInput ScriptedPadInput(std::string recordPath) {
  return [path = std::move(recordPath)](const PadCaptureRequest&) {
    PadCaptureAnswer answer;
    // An empty path or a file that cannot be read answers NoPad.
    std::optional<Bytes> record = path.empty() ? std::nullopt : ReadRegularFile(path, kMaxRecordFile);
    if (!record) {
      answer.result = PadCaptureAnswer::Result::NoPad;
      return answer;
    }
    answer.result = PadCaptureAnswer::Result::Captured;
    answer.record = std::move(*record);
    answer.inputInfo = "scripted record " + path;
    return answer;
  };
}

}  // namespace kv
