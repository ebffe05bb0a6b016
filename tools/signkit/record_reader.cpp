/*
 * Decodes a biometric record back into a RecordSpec and prints it as JSON. ReadRecord reads the
 * fixed header fields, then undoes the layers on the point stream in a fixed order: Blowfish
 * first, then zlib. It checks that the stream holds as many entries as the header counts, then
 * splits the point entries into strokes at the indexes given by the break table that follows them.
 * RecordDescriptionJson needs only the returned spec and uses its format to decide how many values
 * each point gets.
 */
#include "record_reader.h"

#include <zlib.h>

#include <algorithm>
#include <set>

#include "biometric/biometric_record.h"
#include "crypto/blowfish.h"
#include "crypto/format_keys.h"

namespace kv::signkit {
namespace {

// Returns nullopt so that callers can write `return Fail(...)` from functions that return an
// optional.
std::nullopt_t Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return std::nullopt;
}

// The whole zlib stream, its output growing until it fits.
std::optional<Bytes> Inflate(ByteSpan in) {
  // The output buffer starts at four times the input or 1024 bytes, whichever is larger, and grows
  // fourfold up to 64 MiB; a 300-byte input tries 1200, 4800, 19200 and so on. Only Z_BUF_ERROR,
  // meaning the buffer was too small, leads to a retry.
  for (uLongf size = std::max<uLongf>(in.size() * 4, 1024); size <= (1u << 26); size *= 4) {
    Bytes out(size);
    uLongf used = size;
    int result = uncompress(out.data(), &used, in.data(), static_cast<uLong>(in.size()));
    if (result == Z_OK) {
      out.resize(used);
      return out;
    }
    if (result != Z_BUF_ERROR) return std::nullopt;
  }
  return std::nullopt;
}

// Bytes per entry: 8 for format 8 (x, y), 16 for format 10 (x, y, p, t) and 12 for every other
// format (x, y, p).
std::size_t RecordSize(std::uint32_t format) { return format == 8 ? 8 : format == 10 ? 16 : 12; }

}  // namespace

std::optional<RecordSpec> ReadRecord(ByteSpan record, const FormatKeySettings& keys, std::string* error) {
  if (record.size() < kRecordHeaderSize) return Fail(error, "shorter than a record header");
  const std::uint8_t* h = record.data();
  RecordSpec spec;
  spec.format = ReadU32(h);
  spec.secondWord = ReadU32(h + 4);
  spec.hwType = ReadI16(h + 8);
  const std::uint16_t flags = ReadU16(h + 10);
  spec.deflate = (flags & FLAG_DEFLATED) != 0;
  spec.blowfish = (flags & FLAG_BLOWFISH) != 0;
  spec.encryptedFlag = (flags & FLAG_ENCRYPTED) != 0;
  spec.valueA = ReadI16(h + 12);
  spec.valueB = ReadI16(h + 14);
  spec.valueC = ReadI16(h + 16);
  spec.valueD = ReadI16(h + 18);
  spec.sampleInterval = ReadI16(h + 20);
  const int breaks = ReadI16(h + 22);
  const int points = ReadI16(h + 24);
  // Negative counts are rejected here, before the casts below would turn them into huge sizes.
  if (breaks < 0 || points < 0) return Fail(error, "negative counts");

  Bytes stream(record.begin() + kRecordHeaderSize, record.end());
  if (spec.blowfish) {
    // ECB decrypts whole 8-byte blocks, so the stream is zero-padded up to the next multiple of 8
    // (21 bytes → 24) and decrypted in place.
    stream.resize((stream.size() + 7) / 8 * 8, 0);
    SecretBytes key = keys.Key(FormatKey::Point);
    BlowfishDecryptEcb(key.data(), key.size(), stream.data(), stream.size(), stream.data());
  }
  if (spec.deflate) {
    std::optional<Bytes> inflated = Inflate(stream);
    if (!inflated) return Fail(error, "the point stream does not inflate");
    stream = std::move(*inflated);
  }
  const std::size_t size = RecordSize(spec.format);
  const std::size_t total = static_cast<std::size_t>(points) + static_cast<std::size_t>(breaks);
  // The stream holds `total` entries of `size` bytes, followed by `breaks` break entries of 8
  // bytes each. For format 10 with 5 points and 2 breaks, that is 7 × 16 + 2 × 8 = 128 bytes at
  // minimum.
  if (stream.size() < total * size + 8 * static_cast<std::size_t>(breaks))
    return Fail(error, "the stream is shorter than its counts");

  std::set<std::uint32_t> starts;
  // Only the first 32-bit word of each break entry is read, as the index of an entry that starts a
  // stroke; the set drops repeated indexes.
  for (int b = 0; b < breaks; ++b) starts.insert(ReadU32(&stream[total * size + 8 * static_cast<std::size_t>(b)]));
  spec.strokes.emplace_back();
  for (std::size_t i = 0; i < total; ++i) {
    // A new stroke opens only when the current one already has points, so a break at index 0 or
    // two breaks at the same index never leave an empty stroke.
    if (starts.count(static_cast<std::uint32_t>(i)) && !spec.strokes.back().empty()) spec.strokes.emplace_back();
    const std::uint8_t* q = &stream[i * size];
    PenPoint point;
    point.x = static_cast<std::int32_t>(ReadU32(q));
    point.y = static_cast<std::int32_t>(ReadU32(q + 4));
    // Formats without pressure or time leave p and t at PenPoint's defaults.
    if (spec.format != 8) point.p = static_cast<std::int32_t>(ReadU32(q + 8));
    if (spec.format == 10) point.t = static_cast<std::int32_t>(ReadU32(q + 12));
    spec.strokes.back().push_back(point);
  }
  // This removes the single empty stroke that remains when there are no entries at all, so the
  // spec then has no strokes.
  if (spec.strokes.back().empty()) spec.strokes.pop_back();
  return spec;
}

// The JSON is assembled by hand; only numbers and the literals true and false are inserted, so
// nothing needs escaping.
std::string RecordDescriptionJson(const RecordSpec& spec) {
  auto flag = [](bool on) { return on ? "true" : "false"; };
  std::string out = "{\"format\": " + std::to_string(spec.format) + ", \"secondWord\": " +
                    std::to_string(spec.secondWord) + ", \"hwType\": " + std::to_string(spec.hwType) +
                    ", \"values\": [" + std::to_string(spec.valueA) + ", " + std::to_string(spec.valueB) + ", " +
                    std::to_string(spec.valueC) + ", " + std::to_string(spec.valueD) +
                    "], \"sampleInterval\": " + std::to_string(spec.sampleInterval) +
                    ", \"deflate\": " + flag(spec.deflate) + ", \"blowfish\": " + flag(spec.blowfish) +
                    ", \"encryptedFlag\": " + flag(spec.encryptedFlag) + ",\n \"strokeData\": [";
  for (std::size_t s = 0; s < spec.strokes.size(); ++s) {
    // Each stroke starts on its own line, indented by two spaces.
    out += s ? ",\n  [" : "\n  [";
    for (std::size_t i = 0; i < spec.strokes[s].size(); ++i) {
      const PenPoint& q = spec.strokes[s][i];
      out += (i ? ", [" : "[") + std::to_string(q.x) + ", " + std::to_string(q.y);
      if (spec.format != 8) out += ", " + std::to_string(q.p);
      if (spec.format == 10) out += ", " + std::to_string(q.t);
      out += "]";
    }
    out += "]";
  }
  out += "]}\n";
  return out;
}

}  // namespace kv::signkit
