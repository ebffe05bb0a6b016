/*
 * Tests ExtractSignData, which scans a signature buffer for tags and takes the serial, machine and
 * hardware type from it. It replaces the buffer with the biometric record, found either raw
 * between SIGN_DATA tags or Base64-encoded in a biometric element, and clears FLAG_ENCRYPTED in
 * that record's flags. Helpers build a sample record, its expected cleared copy, and Base64 split
 * into lines as the signing side and openssl write it. ExtractUserId and ExtractMachine are
 * checked on plain and &lt;-escaped forms.
 */
#include "biometric/container.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "base/base64.h"
#include "biometric/biometric_record.h"
#include "biometric/record_fixture.h"

namespace kv {
namespace {

// A record whose flags carry FLAG_ENCRYPTED, with enough payload that its
// Base64 runs over several lines.
Bytes SampleRecord() {
  testing::RecordLayout layout;
  layout.hwType = 12;
  layout.flags = FLAG_DEFLATED | FLAG_ENCRYPTED;  // 0x0204
  Bytes payload(300);
  // A fixed seed keeps the payload, and so every expected buffer, the same on each run.
  std::mt19937 rng(5);
  for (auto& b : payload) b = static_cast<std::uint8_t>(rng());
  return testing::MakeRecord(layout, payload, /*raw=*/true);
}

Bytes WithFlagsCleared(Bytes record) {
  // The flags word sits at byte offset 10 of the record, and the extracted record must equal this
  // copy; for example, 0x0204 becomes 0x0200.
  WriteU16(record.data() + 10, ReadU16(record.data() + 10) & ~FLAG_ENCRYPTED);
  return record;
}

Bytes Concat(std::initializer_list<ByteSpan> parts) {
  Bytes out;
  for (ByteSpan p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Base64 in lines of 76 joined by "&#xD;\n", as the signing side writes it.
std::string BrokenBase64(ByteSpan bytes) {
  std::string flat = EncodeBase64(bytes), out;
  // A join goes before every line except the first, so a 152-character encoding becomes two lines
  // with one join.
  for (std::size_t i = 0; i < flat.size(); i += 76) {
    if (i > 0) out += "&#xD;\n";
    out += flat.substr(i, 76);
  }
  return out;
}

struct Extracted {
  Status status;
  Bytes buffer;
  // These are presets that ExtractSignData must leave alone when it finds no value; the table test
  // checks that hwType -1 and serial "0" survive.
  int hwType = -1;
  std::string serial = "0";
  std::string machine;
};

Extracted Extract(Bytes buffer) {
  Extracted e;
  e.status = ExtractSignData(buffer, e.hwType, e.serial, e.machine);
  // The buffer is moved out only after the call, because ExtractSignData rewrites it in place.
  e.buffer = std::move(buffer);
  return e;
}

TEST(ExtractSignData, RawRecordWithSerialAndMachine) {
  const Bytes record = SampleRecord();
  Extracted e = Extract(Concat({AsBytes("<SIGNATURE_DATA><PADSERIALNUMBER>123</PADSERIALNUMBER>"
                                        "<MACHINE>host-7</MACHINE><SIGN_DATA>"),
                                record, AsBytes("</SIGN_DATA>")}));
  ASSERT_EQ(e.status, kOk);
  EXPECT_EQ(e.buffer, WithFlagsCleared(record));
  EXPECT_EQ(ReadU16(e.buffer.data() + 10), 0x0200);
  EXPECT_EQ(e.hwType, 12);
  EXPECT_EQ(e.serial, "123");
  EXPECT_EQ(e.machine, "host-7");
}

TEST(ExtractSignData, Base64RecordBrokenIntoLinesOrNot) {
  const Bytes record = SampleRecord();
  for (const std::string& text : {BrokenBase64(record), EncodeBase64(record)}) {
    Extracted e =
        Extract(ToBytes("<SIGNATURE_DATA><padid>77</padid><machine>pc</machine><biometric>" + text +
                        "</biometric>"));
    ASSERT_EQ(e.status, kOk);
    EXPECT_EQ(e.buffer, WithFlagsCleared(record));
    EXPECT_EQ(e.serial, "77");
    EXPECT_EQ(e.machine, "pc");
  }
}

TEST(ExtractSignData, Base64AsOpensslWritesIt) {
  // openssl base64 writes lines of 64 joined by a bare line feed; the decoder
  // takes those as well as the "&#xD;\n" joins.
  const Bytes record = SampleRecord();
  const auto dir = std::filesystem::temp_directory_path();
  // The process id keeps parallel runs from sharing a file. The test needs an openssl binary on
  // the PATH.
  const auto path = dir / ("kv_container_" + std::to_string(::getpid()) + ".bin");
  {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), record.size());
  }
  std::string encoded;
  {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("openssl base64 -in '" + path.string() + "'").c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    char chunk[256];
    std::size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe.get())) > 0) encoded.append(chunk, got);
  }
  std::filesystem::remove(path);
  ASSERT_GT(encoded.size(), 64u);
  // The encoding is tried first with every line feed removed and then as written, so both one long
  // line and bare line-feed joins must decode.
  Extracted e = Extract(ToBytes("<biometric>" + RemoveAll(encoded, "\n") + "</biometric>"));
  ASSERT_EQ(e.status, kOk);
  EXPECT_EQ(e.buffer, WithFlagsCleared(record));
  e = Extract(ToBytes("<biometric>" + encoded + "</biometric>"));
  ASSERT_EQ(e.status, kOk);
  EXPECT_EQ(e.buffer, WithFlagsCleared(record));
}

TEST(ExtractSignData, RawPartWinsOverBase64) {
  const Bytes record = SampleRecord();
  Bytes other = SampleRecord();
  // Changing the first byte makes the Base64 copy distinguishable. The result must still equal the
  // raw record even though the Base64 element comes first.
  other[0] = 0x55;
  Extracted e =
      Extract(Concat({AsBytes("<biometric>" + EncodeBase64(other) + "</biometric><SIGN_DATA>"),
                      record, AsBytes("</SIGN_DATA>")}));
  ASSERT_EQ(e.status, kOk);
  EXPECT_EQ(e.buffer, WithFlagsCleared(record));
}

TEST(ExtractSignData, TagPositionsAndTextValues) {
  struct Case {
    const char* name;
    std::string text;
    Status status;
    std::string serial;
    std::string machine;
    std::size_t recordSize;  // size of the buffer afterwards
  } cases[] = {
      {"serial at the very end without closing tag", "<PADSERIALNUMBER>123", kOk, "123", "", 20},
      {"tag that ends the buffer is not seen", "xx<PADSERIALNUMBER>", kOk, "0", "", 19},
      {"padid and lower-case machine win", "<PADSERIALNUMBER>1<padid>2<MACHINE>a<machine>b<", kOk,
       "2", "b", 47},
      {"empty value", "<MACHINE><SIGN_DATA>0123456789abcdef</SIGN_DATA>", kOk, "0", "", 16},
      {"record of one byte", "<SIGN_DATA>x</SIGN_DATA>", kOk, "0", "", 1},
      {"record tag with nothing between", "<SIGN_DATA></SIGN_DATA>", kFail, "0", "", 23},
      {"record tag too near the end", "<biometric>AAAA</bio", kFail, "0", "", 20},
      {"record tag ending the buffer", "abc<SIGN_DATA>", kOk, "0", "", 14},
      {"Base64 that does not decode", "<biometric>AA*A</biometric>", kFail, "0", "", 27},
      {"no tags at all", "hello", kOk, "0", "", 5},
      {"empty buffer", "", kOk, "0", "", 0},
  };
  // Where no record tag is found, the buffer keeps its length, for example 47 bytes in the padid
  // case. Empty or cut-off record tags give kFail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Extracted e = Extract(ToBytes(c.text));
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.serial, c.serial);
    EXPECT_EQ(e.machine, c.machine);
    EXPECT_EQ(e.buffer.size(), c.recordSize);
    // hwType is read from the signed 16-bit word at offset 8, but only when a record of at least
    // 12 bytes was accepted; otherwise it must keep its preset of -1.
    EXPECT_EQ(e.hwType,
              e.buffer.size() >= 12 && c.status == kOk ? ReadI16(e.buffer.data() + 8) : -1);
  }
}

TEST(ExtractEscaped, UserAndMachineForms) {
  struct Case {
    std::string info;
    Status status;
    std::string value;
  } users[] = {
      {"<INFO><USERID>jdoe</USERID></INFO>", kOk, "jdoe"},
      {"&lt;info&gt;&lt;userId&gt;Jane Doe&lt;/userId&gt;&lt;/info&gt;", kOk, "Jane Doe"},
      {"&lt;userId&gt;a<b&lt;/userId&gt;", kOk, "a"},
      {"userId: jdoe<rest", kOk, "jdoe"},
      {"x userId", kFail, ""},  // the word ends the text: not found
      {"userId", kFail, ""},
      {"<USERID>", kFail, ""},
      {"nothing here", kFail, ""},
      {"", kFail, ""},
  };
  // value starts as "preset" so that a failure is seen to clear it to empty, not merely leave it
  // as it was.
  for (const Case& c : users) {
    std::string value = "preset";
    EXPECT_EQ(ExtractUserId(c.info, value), c.status) << c.info;
    EXPECT_EQ(value, c.value) << c.info;
  }
  Case machines[] = {
      {"<MACHINE>PC-7</MACHINE>", kOk, "PC-7"},
      {"&lt;machine&gt;PC-7&lt;/machine&gt;", kOk, "PC-7"},
      {"machine=\"PC-7\"<", kOk, "PC-7\""},
      {"<USERID>jdoe</USERID>", kFail, ""},
  };
  // A value runs up to the next '<', so in the third form the closing quote stays part of the
  // value.
  for (const Case& c : machines) {
    std::string value;
    EXPECT_EQ(ExtractMachine(c.info, value), c.status) << c.info;
    EXPECT_EQ(value, c.value) << c.info;
  }
}

}  // namespace
}  // namespace kv
