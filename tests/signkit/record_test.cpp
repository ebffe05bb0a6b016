// The record and container commands: header fields, stream layout and the
// container's framing, checked with zlib and the fixed keys.
#include <gtest/gtest.h>

#include <fstream>
#include <zlib.h>

#include "base/base64.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"
#include "kit_harness.h"

namespace kv::kittest {
namespace {

// Inflates into a fixed 1 MiB buffer, so any stream that expands past that makes uncompress fail
// and yields an empty result, as does input that is not a zlib stream; on success the buffer is
// shrunk to the size zlib reports.
Bytes Inflate(ByteSpan in) {
  Bytes out(1 << 20);
  uLongf size = out.size();
  if (uncompress(out.data(), &size, in.data(), in.size()) != Z_OK) return {};
  out.resize(size);
  return out;
}

// Each case writes r.sdb again, so a file from an earlier case never carries over.
TEST(RecordCommand, HeaderAndStreamLayoutPerFormat) {
  TempDir dir;
  struct Case {
    const char* args;
    std::uint32_t format;
    std::size_t recordSize;
    bool deflated;
  } cases[] = {
      {"--format 8 --strokes 3 --points 30", 8, 8, true},
      {"--format 10 --strokes 4 --points 41 --hwtype -7", 10, 16, true},
      {"--format 7 --strokes 2 --points 9 --no-deflate", 7, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The kit is run with its command line; status 0 is success, and any other status ends this
    // case before the file is read.
    ASSERT_EQ(Kit(std::string("record --out ") + Quote(dir / "r.sdb") + " " + c.args).status, 0);
    Bytes r = ReadFile(dir / "r.sdb");
    // The first 28 bytes are the record header: the format word at 0, a signed hardware type at 8,
    // the flag word at 10, the break count at 22 and the point count at 24, all read from here on.
    ASSERT_GT(r.size(), 28u);
    EXPECT_EQ(ReadU32(&r[0]), c.format);
    // Bit 0x0200 of the flag word must be set exactly when the stream was deflated.
    EXPECT_EQ((ReadU16(&r[10]) & 0x0200) != 0, c.deflated);
    std::size_t breaks = static_cast<std::size_t>(ReadI16(&r[22]));
    std::size_t points = static_cast<std::size_t>(ReadI16(&r[24]));
    // The stream starts right after the 28-byte header; a deflated one is inflated first, so the
    // size check below always sees the raw records.
    Bytes stream = c.deflated ? Inflate(ByteSpan(r).subspan(28)) : Bytes(r.begin() + 28, r.end());
    // Each break takes a record slot of its own next to the points, and each also adds an 8-byte
    // entry to the table after the records. With a header of 41 points and 3 breaks at 16 bytes a
    // record, the stream would be (41 + 3) * 16 + 8 * 3 = 728 bytes.
    ASSERT_EQ(stream.size(), (points + breaks) * c.recordSize + 8 * breaks);
    // Break entries name the first point of each later stroke, in rising order, then a zero word.
    std::size_t table = (points + breaks) * c.recordSize;
    // Starting at 0 with EXPECT_GT means no break may name record 0, since the first stroke needs
    // no break.
    std::uint32_t last = 0;
    for (std::size_t b = 0; b < breaks; ++b) {
      std::uint32_t index = ReadU32(&stream[table + 8 * b]);
      EXPECT_GT(index, last);
      EXPECT_LT(index, points + breaks);
      EXPECT_EQ(ReadU32(&stream[table + 8 * b + 4]), 0u);
      last = index;
    }
  }
  // The hardware type is checked on its own run, so the other options cannot move it.
  ASSERT_EQ(Kit("record --out " + Quote(dir / "r.sdb") + " --format 10 --hwtype -7").status, 0);
  // Offset 8 is read as signed, so a negative type such as -7 must come back unchanged.
  EXPECT_EQ(ReadI16(&ReadFile(dir / "r.sdb")[8]), -7);
}

// Both runs use seed 9, so the records they build match and only the extra Blowfish layer tells
// the files apart.
TEST(RecordCommand, BlowfishLayerIsThePointKeyOverTheDeflatedStream) {
  TempDir dir;
  ASSERT_EQ(Kit("record --out " + Quote(dir / "plain.sdb") + " --seed 9").status, 0);
  ASSERT_EQ(Kit("record --out " + Quote(dir / "bf.sdb") + " --seed 9 --blowfish").status, 0);
  Bytes plain = ReadFile(dir / "plain.sdb"), bf = ReadFile(dir / "bf.sdb");
  // The whole flag word is compared, so no flag other than these two bits may be set; 0x0200 is
  // the deflate bit of the first test.
  EXPECT_EQ(ReadU16(&bf[10]), 0x0208);
  Bytes payload(bf.begin() + 28, bf.end());
  // Blowfish ECB works on 8-byte blocks, so the payload after the header must be a whole number of
  // them.
  ASSERT_EQ(payload.size() % 8, 0u);
  SecretBytes key = BuiltInFormatKey(FormatKey::Point);
  // Decrypts in place, with the same buffer given as input and output.
  BlowfishDecryptEcb(key.data(), key.size(), payload.data(), payload.size(), payload.data());
  // The check compares inflated content, so the two files need only agree once decompressed.
  EXPECT_EQ(Inflate(payload), Inflate(ByteSpan(plain).subspan(28)));
}

TEST(InspectCommand, PrintsADescriptionThatWritesTheSameRecordAgain) {
  TempDir dir;
  // The four cases cover three formats, the Blowfish layer and an undeflated stream; the last
  // case's file is reused further down as the record to damage.
  for (const char* args : {"--format 10 --strokes 3 --points 40", "--format 8 --strokes 2 --points 9",
                           "--format 7 --strokes 4 --points 30 --blowfish", "--format 10 --strokes 1 --no-deflate"}) {
    SCOPED_TRACE(args);
    ASSERT_EQ(Kit("record --out " + Quote(dir / "a.sdb") + " " + args).status, 0);
    RunResult inspected = Kit("inspect --in " + Quote(dir / "a.sdb"));
    ASSERT_EQ(inspected.status, 0) << inspected.output;
    // The JSON key "strokeData" must appear in what inspect prints, so the description carries the
    // points themselves.
    EXPECT_NE(inspected.output.find("\"strokeData\""), std::string::npos);
    std::ofstream(dir / "a.json") << inspected.output;
    // Feeding the description back through --spec must give a file equal byte for byte, so inspect
    // must print every header field and every point.
    ASSERT_EQ(Kit("record --spec " + Quote(dir / "a.json") + " --out " + Quote(dir / "b.sdb")).status, 0);
    EXPECT_EQ(ReadFile(dir / "b.sdb"), ReadFile(dir / "a.sdb"));
  }
  // A record whose stream is shorter than its counts is refused.
  Bytes damaged = ReadFile(dir / "a.sdb");
  // Byte 24 lies in the point-count field, so writing 0xff there raises the count above the points
  // the stream really holds.
  damaged[24] = 0xff;
  std::ofstream(dir / "bad.sdb", std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                                        static_cast<std::streamsize>(damaged.size()));
  // Bad data gives status 1; a missing --in is a usage error and gives status 2.
  EXPECT_EQ(Kit("inspect --in " + Quote(dir / "bad.sdb")).status, 1);
  EXPECT_EQ(Kit("inspect").status, 2);
}

TEST(ContainerCommand, FramingBase64LinesAndStandardPadding) {
  TempDir dir;
  // 600 points make a body long enough to need more than one base64 line.
  ASSERT_EQ(Kit("container --out " + Quote(dir / "c.bin") + " --biometric --serial 77 --machine HOST --points 600")
                .status,
            0);
  std::string c(AsText(ReadFile(dir / "c.bin")));
  // rfind with position 0 is a starts-with check: the serial and machine tags must come first, in
  // this order, right before the biometric tag.
  EXPECT_EQ(c.rfind("<SIGNATURE_DATA><PADSERIALNUMBER>77</PADSERIALNUMBER><MACHINE>HOST</MACHINE><biometric>", 0), 0u);
  ASSERT_TRUE(c.ends_with("</biometric>"));
  // 11 is the length of "<biometric>", so start is the first base64 character.
  std::size_t start = c.find("<biometric>") + 11;
  // 12 is the length of "</biometric>", which the check above places at the very end.
  std::string body = c.substr(start, c.size() - 12 - start);
  std::size_t lines = 0;
  // Lines end in "&#xD;\n", an escaped carriage return and a newline, six characters; every line
  // so ended must hold 76 characters, while the last one, with no ending, may be shorter.
  for (std::size_t p = 0; p < body.size(); ++lines) {
    std::size_t end = body.find("&#xD;\n", p);
    std::size_t len = (end == std::string::npos ? body.size() : end) - p;
    if (end != std::string::npos) {
      EXPECT_EQ(len, 76u);
    }
    p = end == std::string::npos ? body.size() : end + 6;
  }
  EXPECT_GT(lines, 1u);
  // Only once the line breaks are taken out must the body decode as base64.
  ASSERT_TRUE(DecodeBase64(RemoveAll(body, "&#xD;\n")));

  ASSERT_EQ(Kit("container --out " + Quote(dir / "s.bin") + " --encrypt standard --points 77").status, 0);
  Bytes s = ReadFile(dir / "s.bin");
  // With --encrypt standard the whole file is one Blowfish cipher text under the standard key, so
  // its size is a multiple of 8.
  ASSERT_EQ(s.size() % 8, 0u);
  SecretBytes key = BuiltInFormatKey(FormatKey::Standard);
  BlowfishDecryptEcb(key.data(), key.size(), s.data(), s.size(), s.data());
  std::string_view text = AsText(s);
  EXPECT_TRUE(text.ends_with("</SIGN_DATA>"));
  // Up to seven blanks pad the container, all before the record tag.
  std::size_t machineEnd = text.find("</MACHINE>") + 10, tag = text.find("<SIGN_DATA>");
  // Asserting machineEnd < tag + 1 allows zero blanks and keeps the subtraction below from
  // wrapping.
  ASSERT_LT(machineEnd, tag + 1);
  EXPECT_LT(tag - machineEnd, 8u);
  EXPECT_EQ(text.substr(machineEnd, tag - machineEnd).find_first_not_of(' '), std::string_view::npos);
}

TEST(ContainerCommand, RsaContainerOpensWithTheKey) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  // The key options are added so the kit can encrypt to the shared test key.
  ASSERT_EQ(Kit("container --out " + Quote(dir / "r.bin") + " --encrypt rsa --strokes 1 --points 2 " + SharedKeys::Get().KeyArgs())
                .status,
            0);
  Bytes data = ReadFile(dir / "r.bin");
  ASSERT_EQ(data.size(), 256u);  // a short container fits one block
  // openssl decrypts with the private key; the result must start with the container's opening tag.
  RunResult r = Shell("openssl pkeyutl -decrypt -inkey " + Quote(SharedKeys::Get().key()) + " -in " +
                      Quote(dir / "r.bin"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output.rfind("<SIGNATURE_DATA>", 0), 0u);
  // An encryption name the kit does not know is a usage error, status 2.
  EXPECT_EQ(Kit("container --out x --encrypt aes").status, 2);
}

}  // namespace
}  // namespace kv::kittest
