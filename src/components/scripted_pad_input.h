#pragma once
// A pad that answers every capture with the record in a file: for tests and
// demonstrations without a signer. The file is read at each capture, so it
// can change between two captures.
#include <string>

#include "components/pad_input.h"

namespace kv {

// A missing or unreadable file is a pad that is not there.
PadInput ScriptedPadInput(std::string recordPath);

}  // namespace kv
