#pragma once
// The control of the signature viewing dialog that draws a biometric record.
// Each call answers as the control's dispatch call would: kOk, or a failure
// code that the dialog reports.
#include <cstdint>

#include "base/bytes.h"
#include "base/status.h"

namespace kv {

class SignatureDrawing {
 public:
  virtual ~SignatureDrawing() = default;

  // Property 2: the record to draw.
  virtual Status SetRecord(const Bytes& record) = 0;
  // 4: 0 still image, 1 replays the writing, 2 adds point statistics.
  virtual Status SetDrawMode(std::int32_t mode) = 0;
  // 5: the dialog is closing.
  virtual Status Close() = 0;
};

}  // namespace kv
