#pragma once
// The pad library as the decryption of signature data of version "11" calls
// it: raw buffers, in/out lengths and flags, negative result codes. Our SD2
// library implements it (components/sd2_library.h); the session is handed
// one like its other components, and a test may hand in a fake.
#include <cstdint>
#include <functional>
#include <memory>

namespace kv {

// Item bits of the flags. The container has no bit of its own: it is item 0.
inline constexpr std::uint32_t kSd2Container = 0;
inline constexpr std::uint32_t kSd2SigningTime = 0x1;     // u64 seconds since 1970, UTC
inline constexpr std::uint32_t kSd2UserId = 0x2;          // UTF-8
inline constexpr std::uint32_t kSd2Machine = 0x4;         // UTF-8
inline constexpr std::uint32_t kSd2PadSerial = 0x8;       // UTF-8
inline constexpr std::uint32_t kSd2PadModel = 0x10;       // UTF-8
inline constexpr std::uint32_t kSd2DocumentHash = 0x20;   // SHA-256 of the document
inline constexpr std::uint32_t kSd2Certificate = 0x1000;  // signer certificate, DER
inline constexpr std::uint32_t kSd2AllItems = 0x103F;

// Results of the library.
inline constexpr int kSd2Ok = 0;
inline constexpr int kSd2BadArguments = -1;
inline constexpr int kSd2NotSd2 = -2;
inline constexpr int kSd2KeyFileLocked = -3;
inline constexpr int kSd2KeyMismatch = -4;
inline constexpr int kSd2ItemForged = -5;
inline constexpr int kSd2OutputTooSmall = -6;

// One instance serves one calling sequence: what it opened for a key file,
// password and blob may be kept for the next call until VDControlExit.
class PadLibrary {
 public:
  virtual ~PadLibrary() = default;

  // Decrypts an SD2 blob with the private key of the PKCS #12 file `key`,
  // opened with `password` (zero-terminated UTF-16, null counts as empty).
  // - `out` null: stores the container's length in *outLength.
  // - `out` given and exactly one item bit set in *flags: writes that item
  //   (*flags is cleared when the blob does not hold it, with *outLength 0).
  // - otherwise: writes the container and leaves in *flags those of the
  //   requested items that the blob holds.
  // *outLength is the capacity on entry and the bytes written on return; when
  // the capacity is too small it receives the length needed.
  // Results: kSd2Ok and the negative kSd2* codes above.
  virtual int VDRSADecryptSignData(std::uint8_t* out, std::uint32_t* outLength, const std::uint8_t* in,
                                   std::uint32_t inLength, const std::uint8_t* key, std::uint32_t keyLength,
                                   const char16_t* password, std::uint32_t* flags) = 0;

  // Writes the English text of a result code, zero-terminated, into `text`
  // (*capacity characters, terminator included). Returns 0; -1 for an unknown
  // code or missing arguments; -6 when the text does not fit, with the
  // capacity needed in *capacity.
  virtual int VDControlGetErrorString(char16_t* text, std::uint32_t* capacity, int code) const = 0;

  // Releases and wipes what the library keeps.
  virtual int VDControlExit() = 0;
};

// Makes a library for one calling sequence; null when none can be had.
using PadLibraryFactory = std::function<std::unique_ptr<PadLibrary>()>;

}  // namespace kv
