#pragma once
// A place on a displayed page: what the document view draws its field mark
// around. Document coordinates from the top-left corner of the page as shown.
#include <cstdint>

namespace kv {

struct MarkRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const MarkRect&, const MarkRect&) = default;
};

struct FieldMark {
  std::int32_t page = 0;  // from 1
  MarkRect rect;
  friend bool operator==(const FieldMark&, const FieldMark&) = default;
};

}  // namespace kv
