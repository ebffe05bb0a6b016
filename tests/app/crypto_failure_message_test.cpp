// The crypto layer hands back what failed; the box the user sees is worded here.
#include <gtest/gtest.h>

#include "app/crypto_failure_message.h"

namespace kv {
namespace {

TEST(CryptoFailureMessage, NamesTheStepTheCodeAndTheLibrarysReason) {
  struct Case {
    CryptoFailure failure;
    Language language;
    std::string text;
  } cases[] = {
      {{"CryptDecodeObjectEx", 0x80004005ul, ""}, Language::English,
       "CryptDecodeObjectEx failed with error 0x80004005"},
      {{"CertCreateCertificateContext", 0x5800089ul, "wrong tag"}, Language::German,
       "CertCreateCertificateContext failed with error 0x5800089: wrong tag"},
      // A reason is text from outside: inserted as it is, never read as a pattern.
      {{"CryptImportPublicKeyInfo", 1ul, "%s %d"}, Language::English,
       "CryptImportPublicKeyInfo failed with error 0x1: %s %d"},
  };
  for (const auto& c : cases) {
    UiMessage message = CryptoFailureMessage(c.failure, c.language);
    EXPECT_EQ(message.text, c.text);
    EXPECT_EQ(message.caption, LoadString(MessageId::Caption, c.language));
    EXPECT_EQ(message.id, MessageId::OutsideTable);
    EXPECT_EQ(message.icon, BoxIcon::Stop);
    EXPECT_TRUE(message.systemModal);
  }
}

}  // namespace
}  // namespace kv
