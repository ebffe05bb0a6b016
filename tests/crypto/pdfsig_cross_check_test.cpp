// Our verdict on PDFs that pdfsig signed must agree with pdfsig's own. The
// signature dictionary is taken from the file's bytes here and laid out the
// way the document engine hands it over.
#include <gtest/gtest.h>

#include <string>

#include "crypto/byte_ranges.h"
#include "crypto/integrity_verify.h"
#include "support/pdfsig_documents.h"

namespace kv {
namespace {

// The entries of the (only) signature dictionary that the check reads.
std::string DictionaryOf(const std::string& path) {
  Bytes bytes = test::ReadFile(path);
  std::string file(bytes.begin(), bytes.end());
  std::size_t at = file.rfind("/ByteRange [");
  std::size_t close = file.find(']', at);
  if (at == std::string::npos || close == std::string::npos) return {};
  std::string byteRange = file.substr(at + 12, close - at - 12);
  auto ranges = ParseByteRange(byteRange);
  if (!ranges) return {};
  // The gap between the two ranges is exactly "<hex>".
  std::size_t gapStart = static_cast<std::size_t>(ranges->offset1 + ranges->length1);
  std::size_t gapEnd = static_cast<std::size_t>(ranges->offset2);
  std::string contents = file.substr(gapStart + 1, gapEnd - gapStart - 2);
  return "<<\n/Type /Sig\n/Filter /Adobe.PPKLite\n/SubFilter /adbe.pkcs7.detached\n"
         "/ByteRange [" + byteRange + "]\n/Contents <" + contents + ">\n>>";
}

TEST(PdfsigCrossCheck, OurVerdictAgreesWithPdfsig) {
  test::PdfsigDocuments docs;
  ASSERT_TRUE(docs.ok) << docs.log;
  for (const auto& c : docs.Cases()) {
    SCOPED_TRACE(c.path);
    std::string dictionary = DictionaryOf(c.path);
    ASSERT_FALSE(dictionary.empty());
    SignatureFieldRecord record;
    bool verified = !c.valid;
    ParseIntegrityFields(record, c.path, AsBytes(dictionary), verified, FormatKeySettings{}, nullptr);
    EXPECT_EQ(verified, c.valid);
    EXPECT_EQ(docs.PdfsigSaysValid(c.path), c.valid);
  }
}

}  // namespace
}  // namespace kv
