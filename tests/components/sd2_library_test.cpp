/*
 * Tests Sd2Library::VDRSADecryptSignData on blobs that BuildSd2Blob makes with seeded randomness.
 * A call opens the blob with a PKCS #12 key file and a UTF-16 password, then writes the container,
 * or the single item whose flag bit is asked for, into the caller's buffer. It also sets flags to
 * the asked-for items the blob holds. The tests cover the length probe, key files and passwords,
 * reuse of one library, damaged and truncated blobs, header authentication, small buffers, bad
 * arguments and VDControlGetErrorString.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/sd2_format.h"
#include "components/sd2_library.h"
#include "kitlib/sd2_writer.h"
#include "crypto/test_keys.h"

namespace kv {
namespace {

using testing::KeyPath;
using testing::ReadFileBytes;

const std::u16string kPass16 = u"kv-test-pass";

// Every item is filled, so each flag bit has data; the document hash is 32 bytes of 0xab.
Sd2Contents FullContents() {
  Sd2Contents c;
  c.container = ToBytes("<SIGNATURE_DATA><PADSERIALNUMBER>42</PADSERIALNUMBER></SIGNATURE_DATA>");
  c.signingTime = 1700000000;
  c.userId = "Jürgen";
  c.machine = "host-1";
  c.padSerial = "42";
  c.padModel = "Pad 7";
  c.documentSha256 = Bytes(32, 0xab);
  c.certificate = ReadFileBytes(KeyPath("rsa2048-a.crt"));
  return c;
}

// A fixed seed makes the blob the same on every run; cert chooses the certificate whose key must
// open it. EXPECT is used because gtest's ASSERT needs a function returning void.
Bytes BuildBlob(const Sd2Contents& contents, const std::string& cert = "rsa2048-a.crt") {
  Bytes blob;
  EXPECT_EQ(BuildSd2Blob(ReadFileBytes(KeyPath(cert)), contents, blob, SeededRandom("sd2")), kOk);
  return blob;
}

struct CallResult {
  int rc;
  Bytes out;
  std::uint32_t flags;
};

// The buffer is filled with 0xcc and then cut to the reported length on success, or emptied on
// failure, so comparisons see only what the call wrote.
CallResult Call(ByteSpan blob, ByteSpan key, const std::u16string& password, std::uint32_t flags,
                std::uint32_t capacity) {
  Bytes out(capacity, 0xcc);
  std::uint32_t length = capacity;
  Sd2Library library;
  int rc = library.VDRSADecryptSignData(out.data(), &length, blob.data(),
                                static_cast<std::uint32_t>(blob.size()), key.data(),
                                static_cast<std::uint32_t>(key.size()), password.c_str(), &flags);
  out.resize(rc == kSd2Ok ? length : 0);
  return {rc, out, flags};
}

// Only the result code is kept; 4096 bytes hold the container.
int Status(ByteSpan blob, const std::string& pfx = "rsa2048-a.pfx",
           const std::u16string& password = kPass16) {
  Bytes key = ReadFileBytes(KeyPath(pfx));
  return Call(blob, key, password, kSd2AllItems, 4096).rc;
}

// A null buffer returns only the needed length. A buffer of that size then receives the container,
// and each single bit returns its own item into a buffer of blob size.
TEST(Sd2Library, CallSequenceGivesContainerPresentItemsAndEachItem) {
  Sd2Library library;
  const Sd2Contents contents = FullContents();
  const Bytes blob = BuildBlob(contents);
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a.pfx"));

  // First call: no buffer, only the length.
  std::uint32_t length = 0, flags = kSd2AllItems;
  ASSERT_EQ(library.VDRSADecryptSignData(nullptr, &length, blob.data(), blob.size(), key.data(), key.size(),
                                 kPass16.c_str(), &flags),
            kSd2Ok);
  EXPECT_EQ(length, contents.container.size());

  CallResult all = Call(blob, key, kPass16, kSd2AllItems, length);
  ASSERT_EQ(all.rc, kSd2Ok);
  EXPECT_EQ(all.out, contents.container);
  EXPECT_EQ(all.flags, kSd2AllItems);

  // The signing time comes back as 8 little-endian bytes.
  const Bytes time{0x00, 0xf1, 0x53, 0x65, 0, 0, 0, 0};  // 1700000000 little-endian
  const std::vector<std::pair<std::uint32_t, Bytes>> items = {
      {kSd2SigningTime, time},
      {kSd2UserId, ToBytes("Jürgen")},
      {kSd2Machine, ToBytes("host-1")},
      {kSd2PadSerial, ToBytes("42")},
      {kSd2PadModel, ToBytes("Pad 7")},
      {kSd2DocumentHash, Bytes(32, 0xab)},
      {kSd2Certificate, *contents.certificate},
  };
  for (const auto& [bit, expected] : items) {
    CallResult one = Call(blob, key, kPass16, bit, blob.size());
    EXPECT_EQ(one.rc, kSd2Ok) << bit;
    EXPECT_EQ(one.out, expected) << bit;
  }
}

// Only the user id and certificate are set; the container is never among the reported flags.
TEST(Sd2Library, FlagsReportOnlyTheItemsTheBlobHolds) {
  Sd2Contents contents;
  contents.container = ToBytes("<SIGNATURE_DATA/>");
  contents.userId = "";  // present though empty
  contents.certificate = ReadFileBytes(KeyPath("rsa2048-a.crt"));
  const Bytes blob = BuildBlob(contents);
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a.pfx"));

  CallResult all = Call(blob, key, kPass16, kSd2AllItems, 100);
  ASSERT_EQ(all.rc, kSd2Ok);
  EXPECT_EQ(all.flags, kSd2UserId | kSd2Certificate);
  // Asking for fewer items reports fewer.
  EXPECT_EQ(Call(blob, key, kPass16, kSd2UserId | kSd2Machine, 100).flags, kSd2UserId);

  CallResult user = Call(blob, key, kPass16, kSd2UserId, 100);
  EXPECT_EQ(user.rc, kSd2Ok);
  // A present empty item and an absent one both return no bytes and kSd2Ok; only the flags tell
  // them apart.
  EXPECT_TRUE(user.out.empty());
  EXPECT_EQ(user.flags, kSd2UserId);
  CallResult missing = Call(blob, key, kPass16, kSd2Machine, 100);
  EXPECT_EQ(missing.rc, kSd2Ok);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_EQ(missing.flags, 0u);
}

// A wrong or empty password, or a key file that is not PKCS #12, gives kSd2KeyFileLocked. A
// readable key that is not the blob's recipient gives kSd2KeyMismatch, whether it is a second RSA
// 2048 key, a larger RSA key or an EC key.
TEST(Sd2Library, KeyFilesAndPasswords) {
  const Bytes blob = BuildBlob(FullContents());
  struct Case {
    const char* file;
    std::u16string password;
    int expected;
  };
  const std::vector<Case> cases = {
      {"rsa2048-a.pfx", kPass16, kSd2Ok},
      {"rsa2048-a-legacy.pfx", kPass16, kSd2Ok},  // RC2 and 3DES
      {"rsa2048-a-utf8.pfx", u"pässwört", kSd2Ok},
      {"rsa2048-a-nopass.pfx", u"", kSd2Ok},
      {"a-then-b-named.pfx", kPass16, kSd2Ok},  // the file's key is used, whatever its names
      {"rsa2048-a.pfx", u"wrong", kSd2KeyFileLocked},
      {"rsa2048-a.pfx", u"", kSd2KeyFileLocked},
      {"rsa2048-a.key", kPass16, kSd2KeyFileLocked},  // not PKCS #12
      {"rsa2048-b.pfx", kPass16, kSd2KeyMismatch},
      {"rsa4160.pfx", kPass16, kSd2KeyMismatch},
      {"ec-p256.pfx", kPass16, kSd2KeyMismatch},
  };
  for (const Case& c : cases) EXPECT_EQ(Status(blob, c.file, c.password), c.expected) << c.file;

  // One library keeps what it opened between calls, yet answers every call
  // for the key file, password and blob it is given, in any order.
  Sd2Library library;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      // The second pass walks the cases in reverse, so no result may depend on the key file opened
      // by the previous call.
      const Case& c = cases[pass == 0 ? i : cases.size() - 1 - i];
      Bytes key = ReadFileBytes(KeyPath(c.file));
      std::uint32_t length = 0, flags = kSd2AllItems;
      EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &length, blob.data(), blob.size(), key.data(), key.size(),
                                             c.password.c_str(), &flags),
                c.expected)
          << c.file << " pass " << pass;
    }
  }
  Sd2Contents other = FullContents();
  other.container = ToBytes("<SIGNATURE_DATA>another signature</SIGNATURE_DATA>");
  const Bytes otherBlob = BuildBlob(other);
  const Bytes keyA = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  // One library and one key read blob, otherBlob and blob again; each call must return its own
  // container.
  for (const auto& [b, expected] : {std::pair{&blob, FullContents().container}, {&otherBlob, other.container},
                                    {&blob, FullContents().container}}) {
    Bytes out(4096);
    std::uint32_t length = static_cast<std::uint32_t>(out.size()), flags = kSd2AllItems;
    ASSERT_EQ(library.VDRSADecryptSignData(out.data(), &length, b->data(), b->size(), keyA.data(), keyA.size(),
                                           kPass16.c_str(), &flags),
              kSd2Ok);
    out.resize(length);
    EXPECT_EQ(out, expected);
  }
  EXPECT_EQ(library.VDControlExit(), 0);

  // A null password is the empty one.
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a-nopass.pfx"));
  std::uint32_t length = 0, flags = kSd2AllItems;
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &length, blob.data(), blob.size(), key.data(), key.size(),
                                 nullptr, &flags),
            kSd2Ok);
}

// The layout as computed here has 4 magic bytes, a 2-byte version at 4 and a 2-byte key length at
// 6. Then come the 256-byte wrapped key, a 2-byte item count at 8 + 256, and items made of a
// header (4-byte bit, 4-byte length), nonce, ciphertext and tag.
TEST(Sd2Library, DamagedBlobs) {
  const Bytes blob = BuildBlob(FullContents());
  const std::size_t k = 256;
  // 8 + 256 + 2 = 266.
  const std::size_t items = 8 + k + 2;  // first item (the container) starts here
  const std::size_t tag =
      items + kSd2ItemHeaderSize + kSd2NonceSize + FullContents().container.size();
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    Bytes b = blob;
    for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
  };
  auto flipped = [&](std::size_t at) {
    Bytes b = blob;
    b[at] ^= 0x01;
    return b;
  };
  Bytes trailing = blob;
  trailing.push_back(0);

  struct Case {
    const char* what;
    Bytes bytes;
    int expected;
  };
  // Layout damage gives kSd2NotSd2, and a changed wrapped key gives kSd2KeyMismatch. A change
  // inside a sealed item gives kSd2ItemForged. For layout damage, 0x00ff makes the key length 255,
  // a count of 7 leaves one of the 8 items over, and bit bytes {0,1,0,0} read 256.
  const std::vector<Case> cases = {
      {"magic", patched(0, {'V', 'S', 'D', '3'}), kSd2NotSd2},
      {"version", patched(4, {2, 0}), kSd2NotSd2},
      {"key length past the end", patched(6, {0xff, 0xff}), kSd2NotSd2},
      {"shorter key length", patched(6, {0xff, 0x00}), kSd2NotSd2},
      {"item count too high", patched(8 + k, {0xff, 0xff}), kSd2NotSd2},
      {"item count too low", patched(8 + k, {7, 0}), kSd2NotSd2},
      {"item length past the end", patched(items + 4, {0xff, 0xff, 0xff, 0xff}), kSd2NotSd2},
      {"container renamed to a duplicate", patched(items, {2, 0, 0, 0}), kSd2NotSd2},
      {"container renamed to an unknown bit", patched(items, {0, 1, 0, 0}), kSd2NotSd2},
      {"byte after the last item", trailing, kSd2NotSd2},
      {"wrapped key", flipped(8 + 100), kSd2KeyMismatch},
      {"container nonce", flipped(items + kSd2ItemHeaderSize), kSd2ItemForged},
      {"container ciphertext", flipped(items + kSd2ItemHeaderSize + kSd2NonceSize + 3),
       kSd2ItemForged},
      {"container tag", flipped(tag + 15), kSd2ItemForged},
  };
  for (const Case& c : cases) EXPECT_EQ(Status(c.bytes), c.expected) << c.what;

  // Every truncation is caught by the layout check, before any key work.
  for (std::size_t n = 1; n < blob.size(); ++n) {
    // Every prefix of 1 up to blob.size() - 1 bytes is refused as a layout error.
    ASSERT_EQ(Status(ByteSpan(blob).first(n)), kSd2NotSd2) << n;
  }
}

TEST(Sd2Library, RandomDamageNeverYieldsOtherBytes) {
  const Sd2Contents contents = FullContents();
  const Bytes blob = BuildBlob(contents);
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  std::uint32_t state = 12345;
  // A fixed-seed linear congruential generator makes the 200 rounds the same on every run.
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (int round = 0; round < 200; ++round) {
    Bytes damaged = blob;
    // Each round makes 1 to 3 changes, each an XOR with a value from 1 to 255, so every chosen
    // byte changes.
    const int flips = 1 + static_cast<int>(next() % 3);
    for (int f = 0; f < flips; ++f)
      damaged[next() % damaged.size()] ^= static_cast<std::uint8_t>(1 + next() % 255);
    CallResult r = Call(damaged, key, kPass16, kSd2AllItems, 4096);
    // Damage outside the container leaves the container readable, and the
    // container is all this call returns.
    if (r.rc == kSd2Ok) {
      EXPECT_EQ(r.out, contents.container) << round;
    } else {
      EXPECT_TRUE(r.rc == kSd2NotSd2 || r.rc == kSd2KeyMismatch || r.rc == kSd2ItemForged) << r.rc;
    }
  }
}

TEST(Sd2Library, ItemHeaderIsAuthenticated) {
  // Renaming the user item to the (absent) machine bit keeps the layout valid
  // but must not pass as a machine item.
  Sd2Contents contents;
  contents.container = ToBytes("c");
  contents.userId = "user";
  Bytes blob = BuildBlob(contents);
  // The container "c" is one byte long, so this is 266 + kSd2ItemOverhead + 1, the first byte of
  // the user item's header, which holds its bit.
  const std::size_t second = 8 + 256 + 2 + kSd2ItemOverhead + 1;
  ASSERT_EQ(blob[second], kSd2UserId);
  blob[second] = kSd2Machine;
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a.pfx"));
  // Presence is read from the item headers, so the renamed bit is reported; opening it fails
  // because the header is authenticated with the item.
  EXPECT_EQ(Call(blob, key, kPass16, kSd2AllItems, 100).flags, kSd2Machine);
  EXPECT_EQ(Call(blob, key, kPass16, kSd2Machine, 100).rc, kSd2ItemForged);
}

TEST(Sd2Library, OutputTooSmallAndBadArguments) {
  Sd2Library library;
  const Sd2Contents contents = FullContents();
  const Bytes blob = BuildBlob(contents);
  const Bytes key = ReadFileBytes(KeyPath("rsa2048-a.pfx"));

  Bytes out(10);
  std::uint32_t length = 10, flags = kSd2AllItems;
  EXPECT_EQ(library.VDRSADecryptSignData(out.data(), &length, blob.data(), blob.size(), key.data(),
                                 key.size(), kPass16.c_str(), &flags),
            kSd2OutputTooSmall);
  // A 10-byte buffer is too small, and the needed length is written back.
  EXPECT_EQ(length, contents.container.size());
  // The certificate does not fit in 100 bytes.
  EXPECT_EQ(Call(blob, key, kPass16, kSd2Certificate, 100).rc, kSd2OutputTooSmall);

  // A lone high surrogate makes the password invalid UTF-16.
  const char16_t lone[] = {u'a', 0xd800, 0};
  std::uint32_t len = 0, fl = kSd2AllItems;
  const std::uint8_t* b = blob.data();
  const std::uint8_t* k = key.data();
  const auto n = static_cast<std::uint32_t>(blob.size());
  const auto kn = static_cast<std::uint32_t>(key.size());
  // A null length or flags pointer, a null or empty blob, and a null or empty key each give
  // kSd2BadArguments.
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, nullptr, b, n, k, kn, kPass16.c_str(), &fl),
            kSd2BadArguments);
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &len, b, n, k, kn, kPass16.c_str(), nullptr),
            kSd2BadArguments);
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &len, nullptr, n, k, kn, kPass16.c_str(), &fl),
            kSd2BadArguments);
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &len, b, 0, k, kn, kPass16.c_str(), &fl),
            kSd2BadArguments);
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &len, b, n, nullptr, kn, kPass16.c_str(), &fl),
            kSd2BadArguments);
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &len, b, n, k, 0, kPass16.c_str(), &fl),
            kSd2BadArguments);
  EXPECT_EQ(library.VDRSADecryptSignData(nullptr, &len, b, n, k, kn, lone, &fl), kSd2BadArguments);
  EXPECT_EQ(library.VDControlExit(), 0);
}

TEST(Sd2Library, ErrorStrings) {
  Sd2Library library;
  // Codes 0 to -6 each have a text longer than 10 UTF-16 units.
  for (int code = 0; code >= -6; --code) {
    char16_t text[256];
    std::uint32_t capacity = 256;
    ASSERT_EQ(library.VDControlGetErrorString(text, &capacity, code), 0) << code;
    EXPECT_GT(std::u16string(text).size(), 10u) << code;
  }
  char16_t text[256];
  std::uint32_t capacity = 256;
  // Codes -7 and 1 and a null buffer are refused. A capacity of 5 gives kSd2OutputTooSmall and
  // raises the capacity to the needed size.
  EXPECT_NE(library.VDControlGetErrorString(text, &capacity, -7), 0);
  EXPECT_NE(library.VDControlGetErrorString(text, &capacity, 1), 0);
  EXPECT_NE(library.VDControlGetErrorString(nullptr, &capacity, -2), 0);
  capacity = 5;
  EXPECT_EQ(library.VDControlGetErrorString(text, &capacity, -2), kSd2OutputTooSmall);
  EXPECT_GT(capacity, 5u);
}

}  // namespace
}  // namespace kv
