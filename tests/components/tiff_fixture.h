#pragma once
// Writes TIFFs with libtiff the way the signing side does: pages of raw
// strips, a signature table on signed pages, an embedded PDF and the digest.
// The digest is computed here from what was written, with Crypto++, apart
// from the component's own computation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace kv::test {

struct TableEntry {
  Bytes data;
  std::string identity;  // padded or cut to 30 bytes
  std::string timeText;
  std::int32_t rect[4] = {0, 0, 0, 0};
  std::uint32_t status = 0;
};
Bytes SignatureTable(const std::vector<TableEntry>& entries);

struct TiffPage {
  std::uint32_t width = 16;
  std::uint32_t height = 8;
  std::optional<Bytes> table;
};

enum class Digest { kCorrect, kMissing, kWrong };

struct TiffSpec {
  std::vector<TiffPage> pages;
  std::optional<Bytes> embeddedPdf;
  Digest digest = Digest::kCorrect;
  bool bigEndian = false;
};

// Writes the TIFF to `path` and returns its bytes.
Bytes WriteTiff(const TiffSpec& spec, const std::string& path);

// The 8-bit grey pixels of page `index` (deterministic), as its strips store them.
Bytes PagePixels(const TiffPage& page, std::size_t index);

}  // namespace kv::test
