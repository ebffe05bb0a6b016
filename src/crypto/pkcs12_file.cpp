/*
 * Opens PKCS #12 files with OpenSSL under a cap on password-derivation work. OpenPkcs12 decodes
 * the file, charges the MAC's iterations to a budget and verifies the MAC. A BagWalker then
 * unpacks each safe, charging every encrypted safe and shrouded key before decrypting it, and
 * collects keys and certificates. With an empty password, the null and empty-string passwords
 * share one budget. ChooseCertificate and FindPrivateKeyFor pick from what was collected.
 */
#include "crypto/pkcs12_file.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace kv {
namespace {

// Exporters use a few thousand iterations per derivation. One budget covers
// the MAC checks and every encrypted bag of one file, so that a crafted file
// cannot keep the program busy for minutes (4 million take about a second).
constexpr std::int64_t kIterationBudget = 4'000'000;
// Safe-contents bags nested deeper than this fail the file instead of recursing further.
constexpr int kMaxNesting = 4;

struct Pkcs7StackDeleter {
  void operator()(STACK_OF(PKCS7) * s) const { sk_PKCS7_pop_free(s, PKCS7_free); }
};
struct SafebagStackDeleter {
  void operator()(STACK_OF(PKCS12_SAFEBAG) * s) const {
    sk_PKCS12_SAFEBAG_pop_free(s, PKCS12_SAFEBAG_free);
  }
};
using Pkcs7Stack = std::unique_ptr<STACK_OF(PKCS7), Pkcs7StackDeleter>;
using SafebagStack = std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), SafebagStackDeleter>;


// Returns null for empty input, for a size beyond d2i's long length or for bytes that do not
// decode. Errors stay queued for the caller to clear.
Pkcs12Ptr DecodePkcs12(ByteSpan bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<long>::max())) {
    return nullptr;
  }
  const unsigned char* p = bytes.data();
  Pkcs12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())));
  return p12;
}

// Returns nullopt for a missing integer, one that does not fit in 64 bits or a negative count.
// Zero is accepted.
std::optional<std::int64_t> IntegerValue(const ASN1_INTEGER* value) {
  std::int64_t v = 0;
  if (value == nullptr || ASN1_INTEGER_get_int64(&v, value) != 1 || v < 0) return std::nullopt;
  return v;
}

// Iterations a password-based algorithm will run, or nullopt for one we do
// not know how to bound.
std::optional<std::int64_t> IterationsOf(const X509_ALGOR* algorithm) {
  // Missing parameters, or a PBES2 key function other than PBKDF2, give nullopt, which makes Spend
  // refuse.
  if (algorithm == nullptr || algorithm->parameter == nullptr) return std::nullopt;
  const int nid = OBJ_obj2nid(algorithm->algorithm);
  if (nid == NID_pbes2) {
    std::unique_ptr<PBE2PARAM, OpensslDeleter<PBE2PARAM, PBE2PARAM_free>> pbe2(static_cast<PBE2PARAM*>(
        ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBE2PARAM), algorithm->parameter)));
    if (!pbe2 || pbe2->keyfunc == nullptr || pbe2->keyfunc->parameter == nullptr ||
        OBJ_obj2nid(pbe2->keyfunc->algorithm) != NID_id_pbkdf2) {
      return std::nullopt;
    }
    std::unique_ptr<PBKDF2PARAM, OpensslDeleter<PBKDF2PARAM, PBKDF2PARAM_free>> kdf(static_cast<PBKDF2PARAM*>(
        ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), pbe2->keyfunc->parameter)));
    if (!kdf) return std::nullopt;
    return IntegerValue(kdf->iter);
  }
  // The PKCS #12 and PKCS #5 v1 schemes share one parameter layout.
  std::unique_ptr<PBEPARAM, OpensslDeleter<PBEPARAM, PBEPARAM_free>> pbe(static_cast<PBEPARAM*>(
      ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBEPARAM), algorithm->parameter)));
  if (!pbe) return std::nullopt;
  return IntegerValue(pbe->iter);
}

// Walks one file's safes with one candidate password, adding what it finds to `contents_` and
// charging every derivation to `budget_`.
class BagWalker {
 public:
  BagWalker(const char* pass, int passLength, std::int64_t budget, Pkcs12Contents& contents)
      : pass_(pass), passLength_(passLength), budget_(budget), contents_(contents) {}

  std::int64_t BudgetLeft() const { return budget_; }

  // Refuses an unknown count or one above what is left, such as 5000 with 4000 left. An equal
  // count passes and leaves zero.
  bool Spend(std::optional<std::int64_t> iterations) {
    if (!iterations || *iterations > budget_) return false;
    budget_ -= *iterations;
    return true;
  }

  bool WalkAuthSafes(PKCS12* p12) {
    Pkcs7Stack safes(PKCS12_unpack_authsafes(p12));
    if (!safes) return false;
    for (int i = 0; i < sk_PKCS7_num(safes.get()); ++i) {
      PKCS7* p7 = sk_PKCS7_value(safes.get(), i);
      SafebagStack bags;
      // Plain data safes cost nothing, while encrypted ones are charged before the password is
      // used. Any failure ends the walk, so a wrong password fails at the first encrypted safe.
      if (PKCS7_type_is_data(p7)) {
        bags.reset(PKCS12_unpack_p7data(p7));
      } else if (PKCS7_type_is_encrypted(p7)) {
        if (p7->d.encrypted == nullptr || p7->d.encrypted->enc_data == nullptr) return false;
        if (!Spend(IterationsOf(p7->d.encrypted->enc_data->algorithm))) return false;
        bags.reset(PKCS12_unpack_p7encdata(p7, pass_, passLength_));
      } else {
        continue;  // enveloped data needs a key we do not have
      }
      if (!bags || !WalkBags(bags.get(), 0)) return false;
    }
    return true;
  }

 private:
  // Recursion carries `depth`. A key that cannot be decrypted or converted, or a certificate that
  // cannot be read, fails the whole walk.
  bool WalkBags(const STACK_OF(PKCS12_SAFEBAG) * bags, int depth) {
    for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
      PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
      switch (PKCS12_SAFEBAG_get_nid(bag)) {
        case NID_keyBag: {
          const PKCS8_PRIV_KEY_INFO* p8 = PKCS12_SAFEBAG_get0_p8inf(bag);
          if (p8 == nullptr || !AddKey(p8)) return false;
          break;
        }
        case NID_pkcs8ShroudedKeyBag: {
          const X509_ALGOR* algorithm = nullptr;
          const X509_SIG* sig = PKCS12_SAFEBAG_get0_pkcs8(bag);
          if (sig == nullptr) return false;
          X509_SIG_get0(sig, &algorithm, nullptr);
          if (!Spend(IterationsOf(algorithm))) return false;
          Pkcs8InfoPtr p8(PKCS12_decrypt_skey(bag, pass_, passLength_));
          if (!p8 || !AddKey(p8.get())) return false;
          break;
        }
        case NID_certBag: {
          if (PKCS12_SAFEBAG_get_bag_nid(bag) != NID_x509Certificate) break;
          X509Ptr cert(PKCS12_SAFEBAG_get1_cert(bag));
          if (!cert) return false;
          Pkcs12Certificate entry{std::move(cert), {}};
          // The friendly name is copied and OpenSSL's copy is freed; a bag without one leaves the
          // name empty.
          if (char* name = PKCS12_get_friendlyname(bag)) {
            entry.friendlyName = name;
            OPENSSL_free(name);
          }
          contents_.certificates.push_back(std::move(entry));
          break;
        }
        case NID_safeContentsBag:
          if (depth >= kMaxNesting || !WalkBags(PKCS12_SAFEBAG_get0_safes(bag), depth + 1)) {
            return false;
          }
          break;
        default:
          break;  // CRLs and secrets play no part here
      }
    }
    return true;
  }

  bool AddKey(const PKCS8_PRIV_KEY_INFO* p8) {
    EvpPkeyPtr key(EVP_PKCS82PKEY(p8));
    if (!key) return false;
    contents_.keys.push_back(std::move(key));
    return true;
  }

  const char* pass_;
  int passLength_;
  std::int64_t budget_;
  Pkcs12Contents& contents_;
};

}  // namespace

// Called before each decode in OpenPkcs12; the static makes the loading happen once per process.
void EnsureLegacyAlgorithms() {
  // Loading one provider by hand stops OpenSSL from loading the default one
  // on its own, so both are loaded. They are unloaded at exit, before
  // OpenSSL's own clean-up runs.
  struct Providers {
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    Providers() { ERR_clear_error(); }
    ~Providers() {
      if (legacy != nullptr) OSSL_PROVIDER_unload(legacy);
      if (standard != nullptr) OSSL_PROVIDER_unload(standard);
    }
  };
  // Made once, by whichever thread comes first; never changed after.
  static const Providers providers;
}

// This only checks that the bytes decode as PKCS #12: no password is tried and nothing is
// decrypted.
bool LooksLikePkcs12(ByteSpan bytes) {
  bool ok = static_cast<bool>(DecodePkcs12(bytes));
  ERR_clear_error();
  return ok;
}

// `contents` is reset on entry and filled only when a candidate opens the whole file.
bool OpenPkcs12(ByteSpan bytes, std::string_view password, Pkcs12Contents& contents) {
  contents = {};
  EnsureLegacyAlgorithms();
  Pkcs12Ptr p12 = DecodePkcs12(bytes);
  if (!p12) {
    ERR_clear_error();
    return false;
  }
  if (password.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  std::int64_t budget = kIterationBudget;
  const bool hasMac = PKCS12_mac_present(p12.get()) == 1;
  std::optional<std::int64_t> macIterations;
  if (hasMac) {
    const ASN1_INTEGER* iterations = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, p12.get());
    // A MAC without a count uses 1. A negative or oversized count leaves nullopt, which stops the
    // loop before any attempt.
    macIterations =
        iterations ? IntegerValue(iterations) : std::optional<std::int64_t>(1);  // the default
  }

  // An empty password is ambiguous in PKCS #12: writers use either no
  // password at all or the empty string, which derive different keys.
  struct Candidate {
    const char* pass;
    int length;
  };
  std::vector<Candidate> candidates;
  if (password.empty()) {
    candidates = {{nullptr, 0}, {"", 0}};
  } else {
    candidates = {{password.data(), static_cast<int>(password.size())}};
  }

  bool opened = false;
  for (const Candidate& c : candidates) {
    if (hasMac) {
      // The MAC is charged per candidate: at 2048 iterations, two candidates take 4096 of the
      // 4,000,000 for the MACs alone.
      if (!macIterations || *macIterations > budget) break;
      budget -= *macIterations;
      if (PKCS12_verify_mac(p12.get(), c.pass, c.length) != 1) continue;
    }
    Pkcs12Contents found;
    BagWalker walker(c.pass, c.length, budget, found);
    if (walker.WalkAuthSafes(p12.get())) {
      contents = std::move(found);
      opened = true;
      break;
    }
    // What a failed walk spent carries over, so the cap covers all candidates together.
    budget = walker.BudgetLeft();
  }
  ERR_clear_error();
  return opened;
}

// Picks the last certificate with a non-empty friendly name, or the first when none has one. For
// example, names "", "a", "b" pick the third. Returns null when there are no certificates.
const Pkcs12Certificate* ChooseCertificate(const Pkcs12Contents& contents) {
  const Pkcs12Certificate* chosen = nullptr;
  for (const auto& entry : contents.certificates) {
    if (!entry.friendlyName.empty()) chosen = &entry;
  }
  if (chosen == nullptr && !contents.certificates.empty()) chosen = &contents.certificates.front();
  return chosen;
}

// Returns the first key that X509_check_private_key pairs with `certificate`, borrowed from
// `contents`, or null when none matches.
EVP_PKEY* FindPrivateKeyFor(const Pkcs12Contents& contents, X509* certificate) {
  if (certificate == nullptr) return nullptr;
  EVP_PKEY* found = nullptr;
  for (const auto& key : contents.keys) {
    if (X509_check_private_key(certificate, key.get()) == 1) {
      found = key.get();
      break;
    }
  }
  ERR_clear_error();
  return found;
}

}  // namespace kv
