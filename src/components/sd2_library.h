#pragma once
// Our pad library: opens SD2 signature data (version "11") with the key of a
// PKCS #12 file, behind the interface the decryption calls (PadLibrary).
// One instance serves one calling sequence: the PKCS #12 file it opened and
// the content key it unwrapped are kept, for the same key file, password and
// blob, until VDControlExit wipes them; the calls for the container and for
// each item then open the key once.
#include <cstdint>
#include <memory>

#include "crypto/pad_library.h"

namespace kv {

class Sd2Library final : public PadLibrary {
 public:
  Sd2Library();
  ~Sd2Library() override;
  Sd2Library(const Sd2Library&) = delete;
  Sd2Library& operator=(const Sd2Library&) = delete;

  int VDRSADecryptSignData(std::uint8_t* out, std::uint32_t* outLength, const std::uint8_t* in,
                           std::uint32_t inLength, const std::uint8_t* key, std::uint32_t keyLength,
                           const char16_t* password, std::uint32_t* flags) override;
  int VDControlGetErrorString(char16_t* text, std::uint32_t* capacity, int code) const override;
  int VDControlExit() override;

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

// A new SD2 library: the factory the standard components hand to the session.
std::unique_ptr<PadLibrary> MakeSd2Library();

}  // namespace kv
