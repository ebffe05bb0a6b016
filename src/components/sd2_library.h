#pragma once
// The pad library: opens SD2 signature data (version "11") with the key of a
// PKCS #12 file. Its interface is the one the decryption code was written
// against: raw buffers, in/out lengths and flags, negative result codes.
// One instance serves one calling sequence: the PKCS #12 file it opened and
// the content key it unwrapped are kept, for the same key file, password and
// blob, until VDControlExit wipes them; the calls for the container and for
// each item then open the key once.
#include <cstdint>
#include <memory>

namespace kv {

class Sd2Library {
 public:
  Sd2Library();
  ~Sd2Library();
  Sd2Library(const Sd2Library&) = delete;
  Sd2Library& operator=(const Sd2Library&) = delete;

  // Decrypts an SD2 blob with the private key of the PKCS #12 file `key`,
  // opened with `password` (zero-terminated UTF-16, null counts as empty).
  // - `out` null: stores the container's length in *outLength.
  // - `out` given and exactly one item bit set in *flags: writes that item
  //   (*flags is cleared when the blob does not hold it, with *outLength 0).
  // - otherwise: writes the container and leaves in *flags those of the
  //   requested items that the blob holds.
  // *outLength is the capacity on entry and the bytes written on return; when
  // the capacity is too small it receives the length needed.
  // Results: kSd2Ok and the negative kSd2* codes of sd2_format.h.
  int VDRSADecryptSignData(std::uint8_t* out, std::uint32_t* outLength, const std::uint8_t* in,
                           std::uint32_t inLength, const std::uint8_t* key, std::uint32_t keyLength,
                           const char16_t* password, std::uint32_t* flags);

  // Writes the English text of a result code, zero-terminated, into `text`
  // (*capacity characters, terminator included). Returns 0; -1 for an unknown
  // code or missing arguments; -6 when the text does not fit, with the
  // capacity needed in *capacity.
  int VDControlGetErrorString(char16_t* text, std::uint32_t* capacity, int code) const;

  // Releases and wipes what the library keeps.
  int VDControlExit();

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

}  // namespace kv
