#pragma once
// Signature data of version "11": a "<biometric>" element whose Base64 holds
// an SD2 blob, opened by the pad library with a PKCS #12 key and password.
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/status.h"
#include "crypto/decrypt_messages.h"
#include "crypto/pad_library.h"

namespace kv {

// Runs the pad library's call sequence on `library`: the length, the
// container, then each item the blob holds (read only to have the library
// check it), and VDControlExit at the end. Returns kOk,
// kFail (input without a usable "<biometric>" element; no message), or the
// library's error code, with its error text (caption "Valdrone SD2 Error")
// added to `messages`. `plain` is emptied first and receives the container.
Status DecryptWithPadLibrary(PadLibrary& library, Bytes& plain, ByteSpan encrypted, ByteSpan key,
                             std::string_view password, std::vector<DecryptMessage>& messages);

}  // namespace kv
