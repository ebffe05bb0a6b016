#pragma once
// The control of the signature viewing dialog that draws a biometric record.
#include <cstdint>

#include "base/bytes.h"

namespace kv {

class SignatureDrawing {
 public:
  virtual ~SignatureDrawing() = default;

  // Property 2: the record to draw.
  virtual void SetRecord(const Bytes& record) = 0;
  // 4: 0 still image, 1 replays the writing, 2 adds point statistics.
  virtual void SetDrawMode(std::int32_t mode) = 0;
  // 5: the dialog is closing.
  virtual void Close() = 0;
};

}  // namespace kv
