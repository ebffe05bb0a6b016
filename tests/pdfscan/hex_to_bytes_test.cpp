#include <gtest/gtest.h>

#include "pdfscan/hex_to_bytes.h"

namespace kv {
namespace {

TEST(HexToBytes, DecodesCopiesAndTolerates) {
  struct Case {
    std::string text;
    Bytes expected;
  } cases[] = {
      {"0A1b", {0x0a, 0x1b}},
      {"0A 1B", ToBytes("0A 1B")},  // a blank makes it plain text
      {"ABC", {0xab}},              // trailing odd digit ignored
      {"G0", {static_cast<std::uint8_t>('G' * 16)}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToBytes(AsBytes(c.text)), c.expected) << c.text;
}

}  // namespace
}  // namespace kv
