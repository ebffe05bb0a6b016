#pragma once
// PKCS #7 / CMS signed messages as PDF signatures carry them. Only the first
// signer counts; its certificate must travel in the message. The certificate
// itself is not judged (no chain, no dates): the check is whether the document
// changed, not who signed it.
#include <optional>

#include "base/bytes.h"
#include "crypto/byte_ranges.h"

namespace kv {

// Verifies a message with embedded content and gives that content back.
// Bytes after the message (the zero padding of a PDF's Contents) are ignored.
std::optional<Bytes> VerifySignedMessage(ByteSpan pkcs7);

// Verifies a detached message against `content`, streamed from the file.
bool VerifyDetachedMessage(ByteSpan pkcs7, SignedContent& content);

// The last resort for detached messages: the first signer's signature value
// checked as a plain PKCS #1 v1.5 signature over `sha256`, with the key of the
// first certificate in the message.
bool VerifyFirstSignerRawDigest(ByteSpan pkcs7, ByteSpan sha256);

}  // namespace kv
