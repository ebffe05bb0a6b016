#pragma once
// One pad capture component: the device side of capturing a signature on a
// signature pad. A component offers what its pad family has; the rest answers
// kNotImplemented.
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "base/status.h"

namespace kv {

class PadCaptureComponent {
 public:
  virtual ~PadCaptureComponent() = default;

  // The setting call some components get right after creation (value 5).
  virtual Status ApplySetting(std::int32_t value) = 0;
  // The multi-model component only.
  virtual Status SelectModel(std::int32_t model) = 0;
  // The component shared by two pad types: 0 or 1, before prompt and capture.
  virtual Status SetMode(std::int32_t mode) = 0;
  // The text shown on the pad.
  virtual Status SetPrompt(const std::string& text) = 0;
  // Returns when the signature is complete; 0 or positive = captured.
  virtual Status Capture() = 0;
  // The description of the last failed call ("PAD Device Error!" = no pad).
  virtual std::string LastErrorText() const = 0;
  virtual Status ReadPadInfo(std::string& info) = 0;
  // The captured biometric record.
  virtual Status ReadSignData(Bytes& record) = 0;
};

}  // namespace kv
