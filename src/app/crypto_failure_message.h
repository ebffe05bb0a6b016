#pragma once
// The box that tells the user which crypto step failed, with the library's
// code and reason.
#include "app/string_table.h"
#include "app/ui_port.h"
#include "crypto/crypto_failure.h"

namespace kv {

// "STEP failed with error 0xCODE", then ": REASON" when the library gave one;
// an error box under the program's caption in `language`, with no string id.
UiMessage CryptoFailureMessage(const CryptoFailure& failure, Language language);

}  // namespace kv
