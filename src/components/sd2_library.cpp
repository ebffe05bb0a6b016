/*
 * Answers the pad library's calls for SD2 blobs. A decryption call parses the blob, opens the PKCS
 * #12 key file, unwraps the content key with RSA-OAEP/SHA-256 and opens one item with AES-GCM,
 * then copies that item to the caller. Opening the key file is skipped when the kept one has the
 * same bytes and password, and unwrapping is skipped when the kept content key came from the same
 * wrapped key. The Kept state carries both caches between calls; VDControlExit or destruction
 * drops it. The output follows a size-query protocol: a null or short buffer gets the needed
 * length back.
 */
#include "components/sd2_library.h"

#include <openssl/err.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/openssl_handles.h"
#include "components/sd2_format.h"
#include "crypto/password_text.h"
#include "crypto/pkcs12_file.h"

namespace kv {
namespace {

// Unwraps the content key with any RSA key of the file whose modulus fits the
// wrapped key; the file may carry more than one key.
int UnwrapContentKey(const Pkcs12Contents& contents, ByteSpan wrapped, Bytes& contentKey) {
  // Only RSA keys whose byte size equals the wrapped length are tried; a 2048-bit key has size
  // 256, so it is tried only on a 256-byte wrapped key.
  for (const auto& key : contents.keys) {
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA ||
        static_cast<std::size_t>(EVP_PKEY_get_size(key.get())) != wrapped.size()) {
      continue;
    }
    EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    Bytes out(wrapped.size());
    std::size_t outLength = out.size();
    // A decryption that succeeds but yields anything other than 32 bytes counts as a failure, and
    // the loop moves on to the next key.
    const bool ok =
        ctx && EVP_PKEY_decrypt_init(ctx.get()) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) == 1 &&
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) == 1 &&
        EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) == 1 &&
        EVP_PKEY_decrypt(ctx.get(), out.data(), &outLength, wrapped.data(), wrapped.size()) == 1 &&
        outLength == kSd2ContentKeySize;
    if (ok) {
      // The key is copied out before the scratch buffer is wiped, on both paths.
      contentKey.assign(out.begin(), out.begin() + kSd2ContentKeySize);
      SecureWipe(out);
      return kSd2Ok;
    }
    SecureWipe(out);
  }
  // Clears the errors left by failed decrypt attempts from OpenSSL's queue. kSd2KeyMismatch is
  // also returned when no key qualifies at all.
  ERR_clear_error();
  return kSd2KeyMismatch;
}

// Codes without a text give an empty view, which VDControlGetErrorString turns into
// kSd2BadArguments.
std::u16string_view TextOf(int code) {
  switch (code) {
    case kSd2Ok:
      return u"The signature data was decrypted.";
    case kSd2BadArguments:
      return u"The SD2 decryption was called with invalid arguments.";
    case kSd2NotSd2:
      return u"The signature data is not an SD2 block, or it is truncated.";
    case kSd2KeyFileLocked:
      return u"The PKCS#12 file does not open with this password.";
    case kSd2KeyMismatch:
      return u"The private key does not belong to this signature data.";
    case kSd2ItemForged:
      return u"The signature data has been altered: an item fails authentication.";
    case kSd2OutputTooSmall:
      return u"The output buffer is too small for the signature data.";
    default:
      return {};
  }
}

// Wipes a decrypted item on every way out.
struct WipedBytes {
  Bytes bytes;
  // Wiping in the destructor covers the early returns after an item has been decrypted.
  ~WipedBytes() { SecureWipe(bytes); }
};

bool SameBytes(const Bytes& kept, ByteSpan given) {
  return kept.size() == given.size() && std::equal(kept.begin(), kept.end(), given.begin());
}

}  // namespace

// The key file opened with its password, and the content key unwrapped from
// a blob's wrapped key, each with what it was made from.
struct Sd2Library::Kept {
  Bytes keyFile;
  SecretText password;
  Pkcs12Contents contents;
  Bytes wrappedKey;
  Bytes contentKey;
  // Wipes the key file copy and the content key when the state is replaced or released.
  ~Kept() {
    SecureWipe(keyFile);
    SecureWipe(contentKey);
  }
};

Sd2Library::Sd2Library() = default;
// Drops and wipes the kept state when the library goes away.
Sd2Library::~Sd2Library() { VDControlExit(); }

int Sd2Library::VDRSADecryptSignData(std::uint8_t* out, std::uint32_t* outLength, const std::uint8_t* in,
                                     std::uint32_t inLength, const std::uint8_t* key, std::uint32_t keyLength,
                                     const char16_t* password, std::uint32_t* flags) {
  // out may be null (a size query), and password may be null, which is read as an empty password.
  if (outLength == nullptr || flags == nullptr || in == nullptr || inLength == 0 ||
      key == nullptr || keyLength == 0) {
    return kSd2BadArguments;
  }
  std::optional<SecretText> pass = PasswordFromUtf16(
      password != nullptr ? std::u16string_view(password) : std::u16string_view());
  // A password that PasswordFromUtf16 refuses is reported as a bad argument.
  if (!pass) return kSd2BadArguments;

  Sd2Blob blob;
  // Parsing comes before the key file is opened, so input that is not SD2 fails without any key
  // work.
  if (!ParseSd2Blob(ByteSpan(in, inLength), blob)) return kSd2NotSd2;

  const std::uint32_t requested = *flags & kSd2AllItems;
  // A buffer and exactly one requested bit select that item; anything else selects the container.
  // For example, bits 0b0110 select the container (two bits), and a null out does too, even for
  // one bit.
  const bool singleItem = out != nullptr && std::popcount(requested) == 1;
  const std::uint32_t wanted = singleItem ? requested : kSd2Container;

  const ByteSpan keyFile(key, keyLength);
  // Reopens when nothing is kept or when the key bytes or password differ. If opening fails, the
  // previously kept state stays untouched, because the new Kept is simply discarded.
  if (!kept_ || !SameBytes(kept_->keyFile, keyFile) || kept_->password.view() != pass->view()) {
    auto opened = std::make_unique<Kept>();
    if (!OpenPkcs12(keyFile, pass->view(), opened->contents)) return kSd2KeyFileLocked;
    opened->keyFile.assign(keyFile.begin(), keyFile.end());
    opened->password = std::move(*pass);
    kept_ = std::move(opened);
  }
  // The old key is wiped before clear, which only empties the vector. After a failed unwrap
  // contentKey stays empty, so the next call tries again.
  if (kept_->contentKey.empty() || !SameBytes(kept_->wrappedKey, blob.wrappedKey)) {
    SecureWipe(kept_->contentKey);
    kept_->contentKey.clear();
    if (int rc = UnwrapContentKey(kept_->contents, blob.wrappedKey, kept_->contentKey); rc != kSd2Ok) {
      return rc;
    }
    kept_->wrappedKey.assign(blob.wrappedKey.begin(), blob.wrappedKey.end());
  }
  WipedBytes itemPlain;
  const Sd2Item* item = blob.Find(wanted);
  // A missing single item is not an error: it reports length 0 and no flags.
  if (item == nullptr) {  // only a single item can be missing: the parser insists on the container
    *outLength = 0;
    *flags = 0;
    return kSd2Ok;
  }
  // Every failure to open the item, tag mismatch included, is reported as a forged item.
  if (!OpenSd2Item(kept_->contentKey, *item, itemPlain.bytes)) return kSd2ItemForged;

  const std::size_t needed = itemPlain.bytes.size();  // fits: n is a u32
  // Size query: the length is returned and nothing is copied.
  if (out == nullptr) {
    *outLength = static_cast<std::uint32_t>(needed);
    return kSd2Ok;
  }
  // A short buffer receives nothing, and outLength tells the caller how much to allocate.
  if (*outLength < needed) {
    *outLength = static_cast<std::uint32_t>(needed);
    return kSd2OutputTooSmall;
  }
  if (needed > 0) std::memcpy(out, itemPlain.bytes.data(), needed);
  *outLength = static_cast<std::uint32_t>(needed);
  // For the container, flags keeps only the requested bits whose items exist; requested 0b1010
  // with items 0b0011 gives 0b0010. A single item leaves flags as given.
  if (!singleItem) {
    std::uint32_t present = 0;
    for (const auto& it : blob.items) present |= it.bit;
    *flags = requested & present;
  }
  return kSd2Ok;
}

int Sd2Library::VDControlGetErrorString(char16_t* text, std::uint32_t* capacity, int code) const {
  const std::u16string_view message = TextOf(code);
  if (text == nullptr || capacity == nullptr || message.empty()) return kSd2BadArguments;
  // capacity counts char16_t units including the terminator: a 30-unit message needs 31.
  if (*capacity < message.size() + 1) {
    *capacity = static_cast<std::uint32_t>(message.size() + 1);
    return kSd2OutputTooSmall;
  }
  std::memcpy(text, message.data(), message.size() * sizeof(char16_t));
  text[message.size()] = u'\0';
  return kSd2Ok;
}

// Destroying Kept wipes the key file and content key; the next decryption starts from the key file
// again.
int Sd2Library::VDControlExit() {
  kept_.reset();
  return kSd2Ok;
}

std::unique_ptr<PadLibrary> MakeSd2Library() { return std::make_unique<Sd2Library>(); }

}  // namespace kv
