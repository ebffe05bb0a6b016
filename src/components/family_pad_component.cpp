/*
 * Implements a pad capture component over what its PadFamily offers: the setters store the
 * setting, prompt, mode, model area and name, Request bundles them for the PadInput callback, and
 * Capture calls it and keeps the record and input text only after the point check. Capture first
 * clears the previous record, input text and error, so a failed capture leaves nothing of an
 * earlier one. ReadSignData and ReadPadInfo hand out what the last capture kept, and failures of
 * Capture and ReadSignData record their text through Fail.
 */
#include "components/family_pad_component.h"

#include <utility>

#include "biometric/biometric_record.h"
#include "biometric/pad_models.h"
#include "biometric/point_decoder.h"
#include "components/component_status.h"

namespace kv {
namespace {

constexpr char kCancelled[] = "The signer cancelled the capture.";
constexpr char kNoPoints[] = "The pad reported a signature without points.";
constexpr char kNoPadHere[] = "No pad is connected.";
constexpr char kNoDriver[] = "Pad driver not installed.";

// A record that counts no points, or whose points are no pen positions, is
// no signature. One that does not decode at all is left for the reading of
// the data to refuse.
bool HoldsPoints(ByteSpan record) {
  std::optional<BiometricRecordHeader> header = ParseRecordHeader(record);
  if (!header) return true;
  // With neither points nor breaks counted, the record is refused without decoding it.
  if (header->pointCount <= 0 && header->breakCount <= 0) return false;
  DecodedRecord decoded = DecodeRecord(record);
  // ReadSignData later refuses a record that fails to decode, so here only a cleanly decoded one
  // without usable points fails.
  return decoded.status != kOk || decoded.data.UsablePoints() > 0;
}

}  // namespace

FamilyPadComponent::FamilyPadComponent(const PadFamily& family, PadInput input)
    : family_(family), input_(std::move(input)), area_(family.area) {}

Status FamilyPadComponent::ApplySetting(std::int32_t value) {
  setting_ = value;
  return kOk;
}

Status FamilyPadComponent::SelectModel(std::int32_t model) {
  // A family without model choice answers kNotImplemented and keeps its own area and name.
  if (!family_.selectsModel) return kNotImplemented;
  area_ = ModelArea(model);
  modelName_ = TiffModelName(std::to_string(model));
  return kOk;
}

Status FamilyPadComponent::SetMode(std::int32_t mode) {
  if (!family_.switchesMode) return kNotImplemented;
  // Only 0 and 1 are accepted; mode 1 makes Request ask for the family's hwTypeMode1.
  if (mode != 0 && mode != 1) return kInvalidArg;
  mode_ = mode;
  return kOk;
}

Status FamilyPadComponent::SetPrompt(const std::string& text) {
  prompt_ = text;
  return kOk;
}

std::string FamilyPadComponent::PadName() const { return modelName_.empty() ? family_.name : modelName_; }

PadCaptureRequest FamilyPadComponent::Request() const {
  PadCaptureRequest request;
  request.prompt = prompt_;
  request.padName = PadName();
  request.hwType = mode_ == 1 ? family_.hwTypeMode1 : family_.hwType;
  request.area = area_;
  return request;
}

Status FamilyPadComponent::Fail(Status code, std::string text) {
  lastError_ = std::move(text);
  return code;
}

Status FamilyPadComponent::NoPad(PadCaptureAnswer::Result result) {
  const bool noDriver = result == PadCaptureAnswer::Result::NoDriver;
  // ErrorText keeps kFail but names a device error for a missing pad; DriverCodes tells the two
  // cases apart by status as well; Plain shares the fallback below.
  switch (family_.failures) {
    case PadFailureStyle::ErrorText:
      return Fail(kFail, noDriver ? kNoDriver : kPadDeviceError);
    case PadFailureStyle::DriverCodes:
      return Fail(noDriver ? kPadDriverMissing : kPadNotFound, noDriver ? kNoDriver : kNoPadHere);
    case PadFailureStyle::Plain:
      break;
  }
  return Fail(kFail, noDriver ? kNoDriver : kNoPadHere);
}

Status FamilyPadComponent::Capture() {
  record_.clear();
  inputInfo_.clear();
  lastError_.clear();
  PadCaptureAnswer answer = input_ ? input_(Request()) : PadCaptureAnswer{};
  switch (answer.result) {
    case PadCaptureAnswer::Result::Cancelled:
      return Fail(kFail, kCancelled);
    case PadCaptureAnswer::Result::NoPad:
    case PadCaptureAnswer::Result::NoDriver:
      return NoPad(answer.result);
    case PadCaptureAnswer::Result::Captured:
      break;
  }
  if (!HoldsPoints(answer.record)) return Fail(kFail, kNoPoints);
  record_ = std::move(answer.record);
  inputInfo_ = std::move(answer.inputInfo);
  return kOk;
}

Status FamilyPadComponent::ReadPadInfo(std::string& info) {
  if (!family_.readsInfo) return kNotImplemented;
  info = PadName();
  // The pad name, followed by ", " and the input's text only when the last capture supplied one.
  if (!inputInfo_.empty()) info += ", " + inputInfo_;
  return kOk;
}

Status FamilyPadComponent::ReadSignData(Bytes& record) {
  if (DecodeRecord(record_).status != kOk) return Fail(kFail, "The signature data cannot be read.");
  record = record_;
  return kOk;
}

}  // namespace kv
