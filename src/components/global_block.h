#pragma once
// The whole file of an open TIFF, held in one owned block that moves between
// holders but is never copied by accident.
#include <utility>

#include "base/bytes.h"

namespace kv {

class GlobalBlock {
 public:
  GlobalBlock() = default;
  explicit GlobalBlock(Bytes bytes) : bytes_(std::move(bytes)) {}
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  GlobalBlock(GlobalBlock&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}
  GlobalBlock& operator=(GlobalBlock&& other) noexcept {
    bytes_ = std::exchange(other.bytes_, {});
    return *this;
  }

  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }
  ByteSpan bytes() const { return bytes_; }
  void Free() { Bytes().swap(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace kv
