/*
 * Parses a page's signature table with a bounds-checked cursor that hands out subspans of the
 * table and fails rather than read past its end. Each entry's fields are taken in order and copied
 * into owned bytes and strings.
 */
#include "components/tiff_signature_table.h"

namespace kv {
namespace {

// The smallest entry: empty data and time text.
constexpr std::size_t kMinEntrySize = 4 + kTiffIdentitySize + 1 + 16 + 4;

class Cursor {
 public:
  explicit Cursor(ByteSpan bytes) : bytes_(bytes) {}
  std::optional<ByteSpan> Take(std::size_t n) {
    // Comparing n with the bytes left, rather than pos_ + n with the size, cannot overflow when n
    // is huge.
    if (n > bytes_.size() - pos_) return std::nullopt;
    ByteSpan out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  std::optional<std::uint32_t> U32() {
    auto b = Take(4);
    if (!b) return std::nullopt;
    return ReadU32(b->data());
  }
  std::size_t left() const { return bytes_.size() - pos_; }

 private:
  ByteSpan bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<TiffSignature>> ParseSignatureTable(ByteSpan table) {
  Cursor in(table);
  auto count = in.U32();
  // Each entry takes at least kMinEntrySize (55) bytes, so a count of 3 with 100 bytes left fails
  // because 100 / 55 is 1, before any vector is allocated.
  if (!count || *count > in.left() / kMinEntrySize) return std::nullopt;
  std::vector<TiffSignature> entries(*count);
  for (auto& entry : entries) {
    auto length = in.U32();
    if (!length) return std::nullopt;
    auto data = in.Take(*length);
    auto identity = in.Take(kTiffIdentitySize);
    auto time_length = in.Take(1);
    if (!data || !identity || !time_length) return std::nullopt;
    auto time = in.Take((*time_length)[0]);
    auto rect = in.Take(16);
    auto status = in.U32();
    if (!time || !rect || !status) return std::nullopt;
    entry.data.assign(data->begin(), data->end());
    entry.identity = std::string(AsText(*identity));
    entry.timeText = std::string(AsText(*time));
    auto i32 = [&](std::size_t k) { return static_cast<std::int32_t>(ReadU32(rect->data() + 4 * k)); };
    entry.rect = {i32(0), i32(1), i32(2), i32(3)};
    entry.status = static_cast<std::int32_t>(*status);
  }
  return entries;
}

}  // namespace kv
