#include <gtest/gtest.h>

#include <string>

#include "crypto/own_hash.h"
#include "support/test_files.h"

namespace kv {
namespace {

const std::string kMarker = "/valdroneCrypt (";
const std::string kFiller(128, '0');

// A document as the signing side leaves it: the SHA-512 (from the openssl
// tool) of the file with the filler in place, written over the filler.
std::string SignedDocument(const std::string& before, const std::string& after) {
  std::string doc = before + kMarker + kFiller + ")" + after;
  test::TempDir dir;
  test::WriteFile(dir / "doc", doc);
  std::string out;
  EXPECT_EQ(test::Run("openssl dgst -sha512 -r " + test::Quote(dir / "doc"), &out), 0);
  std::string hash = out.substr(0, 128);
  doc.replace(before.size() + kMarker.size(), 128, hash);
  return doc;
}

// The check on a copy in memory, which must agree with the check on the file.
Status Check(std::string doc, bool& markerFound) {
  test::TempDir dir;
  test::WriteFile(dir / "doc", doc);
  auto file = ReadOnlyFile::Open(dir / "doc");
  bool fileMarkerFound = !markerFound;
  Status fromFile = file ? CheckOwnHash(*file, FormatKeySettings{}, fileMarkerFound) : kFail;
  Bytes bytes = ToBytes(doc);
  Status status = CheckOwnHash(bytes, FormatKeySettings{}, markerFound);
  EXPECT_EQ(fromFile, status);
  EXPECT_EQ(fileMarkerFound, markerFound);
  return status;
}

TEST(CheckOwnHash, AcceptsTheSignedDocumentAndNoticesAnyChange) {
  const std::string doc = SignedDocument("%PDF-1.7\n1 0 obj\n<< ", " >>\nendobj\n%%EOF\n");
  bool found = false;
  EXPECT_EQ(Check(doc, found), kOk);
  EXPECT_TRUE(found);

  std::string changed = doc;
  changed[3] ^= 1;
  EXPECT_EQ(Check(changed, found), kOwnHashDiffers);
  EXPECT_TRUE(found);
  EXPECT_EQ(Check(doc + "\n", found), kOwnHashDiffers);

  // The stored hash is compared byte for byte: upper case does not match.
  std::string upper = doc;
  std::size_t at = doc.find(kMarker) + kMarker.size();
  for (std::size_t i = at; i < at + 128; ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
  ASSERT_NE(upper, doc);
  EXPECT_EQ(Check(upper, found), kOwnHashDiffers);
}

TEST(CheckOwnHash, MalformedMarkersFailWithoutReadingPastTheBuffer) {
  const std::string hash(128, 'a');
  struct Case {
    const char* name;
    std::string doc;
    Status status;
    bool found;
  } cases[] = {
      {"no marker", "%PDF-1.7 /valdroneCrypt(" + hash + ")", kOwnHashNoMarker, false},
      {"closing parenthesis one off", "x" + kMarker + hash + "a)", kFail, true},
      {"closing parenthesis missing", "x" + kMarker + hash + " ", kFail, true},
      {"NUL within the first 49 bytes", kMarker + std::string(20, 'a') + '\0' + hash + ")", kFail,
       true},
      {"buffer ends inside the hash", "x" + kMarker + hash.substr(0, 100), kFail, true},
      {"buffer ends at the hash", kMarker + hash, kFail, true},
      {"buffer ends right after the marker", "xyz" + kMarker, kFail, true},
  };
  for (const auto& c : cases) {
    bool found = !c.found;
    EXPECT_EQ(Check(c.doc, found), c.status) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
  bool found = true;
  EXPECT_EQ(CheckOwnHash(nullptr, 10, FormatKeySettings{}, found), kFail);
  EXPECT_FALSE(found);
  Bytes empty;
  EXPECT_EQ(CheckOwnHash(empty, FormatKeySettings{}, found), kFail);
}

TEST(CheckOwnHash, FileReadInPiecesFindsTheMarkerAcrossASeam) {
  // Pieces are 1 MiB: the marker straddles the first seam, then sits after it.
  for (std::size_t before : {(1u << 20) - 7, (1u << 20) + 3}) {
    const std::string doc = SignedDocument(std::string(before, 'x'), std::string(5000, 'y'));
    bool found = false;
    EXPECT_EQ(Check(doc, found), kOk) << before;
    EXPECT_TRUE(found);
    std::string changed = doc;
    changed[doc.size() - 10] ^= 1;
    EXPECT_EQ(Check(changed, found), kOwnHashDiffers) << before;
  }
}

TEST(CheckOwnHash, OnlyTheFirstMarkerCounts) {
  // A second, valid hash further on does not rescue a broken first one.
  const std::string valid = SignedDocument("head ", " tail");
  bool found = false;
  EXPECT_EQ(Check(kMarker + "short) " + valid, found), kFail);
}

}  // namespace
}  // namespace kv
