#pragma once
// What a pad capture component asks of whatever takes the signature for it
// (the on-screen pad, a scripted record file), and what comes back.
#include <cstdint>
#include <functional>
#include <string>

#include "base/bytes.h"

namespace kv {

// The writing surface of a pad, in the units of its records: the header's
// values C and D are its extent, A and B its resolution.
struct PadArea {
  std::int16_t width = 2150;
  std::int16_t height = 1700;
  std::int16_t resolution = 1000;
};

struct PadCaptureRequest {
  std::string prompt;           // the text the pad shows ("Please sign it")
  std::string padName;          // the pad family, for the signer and the information text
  std::int16_t hwType = 0;      // written into the captured record
  PadArea area;
  int pressureLevels = 1024;    // a full press gives pressureLevels - 1
};

struct PadCaptureAnswer {
  enum class Result {
    Captured,   // `record` holds the signature
    Cancelled,  // the signer gave up
    NoPad,      // nothing can serve as a pad here (no screen, no record file)
    NoDriver,   // the program has no way to take a signature at all
  };
  Result result = Result::NoDriver;
  Bytes record;
  std::string inputInfo;  // what the signature was written with
};

using PadInput = std::function<PadCaptureAnswer(const PadCaptureRequest&)>;

}  // namespace kv
