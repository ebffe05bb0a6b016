#include "crypto/z_compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "base/bytes.h"

namespace kv {
namespace {

Bytes Compress(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  EXPECT_EQ(compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
  out.resize(size);
  return out;
}

// Points-like data: small deltas that deflate well, with some noise.
Bytes SampleData(std::size_t size, unsigned seed, bool compressible) {
  std::mt19937 rng(seed);
  Bytes data(size);
  std::uint8_t level = 0;
  for (auto& b : data) {
    level = static_cast<std::uint8_t>(level + (rng() % 5) - 2);
    b = compressible ? level : static_cast<std::uint8_t>(rng());
  }
  return data;
}

struct Outcome {
  int result;
  Bytes bytes;
};

Outcome RunInflate(ByteSpan input, std::size_t inputLength, std::size_t capacity) {
  Bytes out(capacity, 0xee);
  std::size_t length = capacity;
  int result = CZCompression::Inflate(input.data(), inputLength, out.data(), length);
  out.resize(std::min(length, capacity));
  return {result, out};
}

TEST(CZCompression, AgreesWithZlibUncompress) {
  for (std::size_t size : {0u, 1u, 7u, 1000u, 70000u}) {
    for (bool compressible : {true, false}) {
      Bytes data = SampleData(size, static_cast<unsigned>(size) + 1, compressible);
      Bytes packed = Compress(data);
      // zlib's own one-shot inflate as the reference.
      Bytes reference(size + 1);
      uLongf refSize = static_cast<uLongf>(reference.size());
      ASSERT_EQ(
          uncompress(reference.data(), &refSize, packed.data(), static_cast<uLong>(packed.size())),
          Z_OK);
      reference.resize(refSize);
      ASSERT_EQ(reference, data);

      // A roomy output (as the point decoder gives) and one just big enough.
      for (std::size_t capacity : {size * 20 + 16, size}) {
        Outcome got = RunInflate(packed, packed.size(), capacity);
        EXPECT_EQ(got.result, 0);
        EXPECT_EQ(got.bytes, reference) << "size " << size << " capacity " << capacity;
      }
    }
  }
}

TEST(CZCompression, StopsAtCapacityInputLengthAndBadData) {
  const Bytes data = SampleData(5000, 7, true);
  const Bytes packed = Compress(data);
  Bytes corrupt = packed;
  corrupt[packed.size() / 2] ^= 0xff;
  Bytes notZlib = packed;
  notZlib[0] = 0x12;  // not a zlib header
  Bytes trailing = packed;
  trailing.insert(trailing.end(), 100, 0xab);

  struct Case {
    const char* name;
    const Bytes& input;
    std::size_t inputLength;
    std::size_t capacity;
    std::size_t expectedLength;  // SIZE_MAX: a prefix of any length
  } cases[] = {
      {"capacity below the inflated size", packed, packed.size(), 1234, 1234},
      {"capacity of one byte", packed, packed.size(), 1, 1},
      {"capacity zero", packed, packed.size(), 0, 0},
      {"truncated in the middle", packed, packed.size() / 2, 20 * packed.size(), SIZE_MAX},
      {"corrupt in the middle", corrupt, corrupt.size(), 20 * corrupt.size(), SIZE_MAX},
      {"bad header", notZlib, notZlib.size(), 20 * notZlib.size(), 0},
      {"input length zero", packed, 0, 1000, 0},
      {"bytes after the stream end", trailing, trailing.size(), 20 * trailing.size(), data.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome got = RunInflate(c.input, c.inputLength, c.capacity);
    EXPECT_EQ(got.result, 0);
    ASSERT_LE(got.bytes.size(), c.capacity);
    if (c.expectedLength != SIZE_MAX) {
      EXPECT_EQ(got.bytes.size(), c.expectedLength);
    } else {
      EXPECT_GT(got.bytes.size(), 0u);
      EXPECT_LT(got.bytes.size(), data.size());
    }
    // Whatever came out is what the stream says up to where it went wrong.
    if (&c.input != &corrupt) {
      EXPECT_TRUE(std::equal(got.bytes.begin(), got.bytes.end(), data.begin()));
    }
  }
}

TEST(CZCompression, TruncatedStreamGivesWhatWasInflatedSoFar) {
  // Every cut point: never more than the prefix that zlib itself reaches.
  const Bytes data = SampleData(600, 3, true);
  const Bytes packed = Compress(data);
  for (std::size_t cut = 0; cut < packed.size(); ++cut) {
    Outcome got = RunInflate(packed, cut, data.size() * 20);
    ASSERT_EQ(got.result, 0);

    z_stream zs{};
    ASSERT_EQ(inflateInit(&zs), Z_OK);
    Bytes reference(data.size());
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(cut);
    zs.next_out = reference.data();
    zs.avail_out = static_cast<uInt>(reference.size());
    inflate(&zs, Z_SYNC_FLUSH);
    reference.resize(zs.total_out);
    inflateEnd(&zs);
    // Fed one byte at a time, a match that the last byte started may still be
    // unfinished when the input runs out; the rest is the same.
    ASSERT_LE(got.bytes.size(), reference.size()) << "cut " << cut;
    ASSERT_TRUE(std::equal(got.bytes.begin(), got.bytes.end(), reference.begin())) << "cut " << cut;
  }
}

// zlib's own inflate of the first `inputLength` bytes into `capacity`.
Bytes ZlibInflate(ByteSpan input, std::size_t inputLength, std::size_t capacity) {
  Bytes out(capacity);
  z_stream zs{};
  inflateInit(&zs);
  zs.next_in = const_cast<Bytef*>(input.data());
  zs.avail_in = static_cast<uInt>(inputLength);
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(capacity);
  inflate(&zs, Z_SYNC_FLUSH);
  out.resize(zs.total_out);
  inflateEnd(&zs);
  return out;
}

TEST(CZCompression, GivesWhatZlibGivesHoweverTheStreamIsCutDamagedOrBounded) {
  const Bytes data = SampleData(3000, 11, true);
  const Bytes packed = Compress(data);
  std::mt19937 rng(5);
  for (int round = 0; round < 3; ++round) {
    Bytes input = packed;
    if (round == 1) input[input.size() / 3] ^= 0x5a;       // damaged
    if (round == 2) input.insert(input.end(), 40, 0x00);  // bytes after the end
    for (std::size_t cut = 0; cut <= input.size(); cut += 1 + rng() % 3) {
      for (std::size_t capacity : {data.size() * 20, data.size(), data.size() / 2 + 1, std::size_t{3}}) {
        Outcome got = RunInflate(input, cut, capacity);
        ASSERT_EQ(got.result, 0);
        ASSERT_EQ(got.bytes, ZlibInflate(input, cut, capacity))
            << "round " << round << " cut " << cut << " capacity " << capacity;
      }
    }
  }
}

TEST(CZCompression, NullBuffersProduceNothing) {
  const Bytes packed = Compress(SampleData(100, 1, true));
  std::size_t length = 50;
  EXPECT_EQ(CZCompression::Inflate(packed.data(), packed.size(), nullptr, length), 0);
  EXPECT_EQ(length, 0u);
  Bytes out(50);
  length = out.size();
  EXPECT_EQ(CZCompression::Inflate(nullptr, 10, out.data(), length), 0);
  EXPECT_EQ(length, 0u);
}

}  // namespace
}  // namespace kv
