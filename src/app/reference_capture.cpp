#include "app/reference_capture.h"

#include <cstdint>
#include <optional>

#include "biometric/point_decoder.h"
#include "components/pad_options.h"

namespace kv {
namespace {

constexpr int kDefaultPadType = 2;
constexpr int kMultiModelPadType = 30;
constexpr int kLcdModelOffset = 10;

// An integer option; text or a missing value gives nothing.
std::optional<std::int32_t> IntegerOption(const PadOptions& options, const char* name) {
  std::optional<PadOptionValue> value = options.Get(name);
  if (!value) return std::nullopt;
  if (const auto* number = std::get_if<std::int32_t>(&*value)) return *number;
  return std::nullopt;
}

// The pad type of the signing product's "PadType"; nothing for an unknown one.
std::optional<int> PadTypeOf(std::uint32_t option) {
  switch (option) {
    case 0: return 10;
    case 1: return 2;
    case 2: return 3;
    case 3: return 20;
    case 4: return 4;
    case 5: return kMultiModelPadType;
    case 7: return 5;
    case 8: return 21;
    default: return std::nullopt;
  }
}

}  // namespace

bool ReadPadConfiguration(Session& session) {
  session.configuredPadType = kDefaultPadType;
  const std::string& path = session.padOptionsFile;
  std::optional<PadOptions> options = path.empty() ? PadOptions::Read() : PadOptions::Load(path);
  if (!options) return false;

  const std::int32_t model = IntegerOption(*options, kPadModelOption).value_or(0);
  const std::int32_t lcd = IntegerOption(*options, kPadLcdOption).value_or(0);
  // A PadType written as text decides nothing.
  std::optional<std::int32_t> padType = IntegerOption(*options, kPadTypeOption);
  if (!padType) return true;
  // The option is an unsigned 32-bit value: a negative number is a huge one.
  std::optional<int> configured = PadTypeOf(static_cast<std::uint32_t>(*padType));
  if (!configured) {
    session.Tell(MessageId::UnknownPad, BoxIcon::Stop);
    session.configuredPadType = kDefaultPadType;
    return true;
  }
  session.configuredPadType = *configured;
  if (*configured == kMultiModelPadType) session.padSubtype = model + (lcd != 0 ? kLcdModelOffset : 0);
  return true;
}

bool CaptureReference(Session& session) {
  ReadPadConfiguration(session);
  PadCapture& pad = session.padCapture;
  if (!pad.Select(session.configuredPadType, session.padSubtype)) {
    session.Tell(MessageId::PadNotInitialised, BoxIcon::Stop);
    return false;
  }
  pad.SetPrompt(LoadString(MessageId::PleaseSign, session.options.language));
  if (pad.Capture() < 0) {
    session.Tell(MessageId::CaptureFailed, BoxIcon::Stop);
    return false;
  }
  if (pad.ReadInfo(session.referencePadInfo) < 0) session.referencePadInfo.clear();
  if (pad.ReadSignData(&session.referenceSignature) < 0) {
    // A half-read record is no reference to compare with.
    session.referenceSignature.clear();
    session.Tell(MessageId::SignDataUnreadable, BoxIcon::Stop);
    return false;
  }
  DecodedRecord decoded = DecodeRecord(session.referenceSignature);
  session.configuredPadType = decoded.status == kOk ? decoded.data.hwType : -1;
  return true;
}

}  // namespace kv
