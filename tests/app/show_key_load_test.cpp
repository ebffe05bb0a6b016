// A show command reads the key file once and opens a PKCS #12 file once: the
// signatures after the first decrypt even when the file is gone meanwhile.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/show_signature_data.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::SharedKeys;

// Takes the key file away as soon as the first signature is shown.
class KeyTakingPort : public test::ScriptedPort {
 public:
  std::string keyCopy;
  ViewResult ShowSignature(const SignatureView& view) override {
    std::filesystem::remove(keyCopy);
    return ScriptedPort::ShowSignature(view);
  }
};

std::string Record() { return std::string(R"("record": )") + test::kThreePointRecord; }

TEST(ShowSignatureData, TheKeyFileIsReadOncePerCommand) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  test::TempDir dir;
  struct Case {
    const char* what;
    std::string document;
    std::string key;
  } cases[] = {
      {"form fields, PKCS #12",
       test::KitPdf(dir, "form.pdf",
                    R"({"fields": [{"name": "A", )" + Record() + R"(}, {"name": "B", )" + Record() +
                        R"(}, {"name": "C", "value": "angle-hex", )" + Record() + "}]}"),
       SharedKeys::Get().p12()},
      {"form fields, PEM", test::KitPdf(dir, "form-pem.pdf",
                                        R"({"fields": [{"name": "A", )" + Record() + R"(}, {"name": "B", )" +
                                            Record() + "}]}"),
       SharedKeys::Get().key()},
      {"seal fields", test::KitPdf(dir, "seal.pdf",
                                   R"({"fields": [{"name": "S1", "method": "seal", )" + Record() +
                                       R"(}, {"name": "S2", "method": "seal", )" + Record() + "}]}"),
       SharedKeys::Get().p12()},
      {"TIFF", test::KitTiff(dir, "scan.tif",
                             R"({"pages": [{"signatures": [{"kind": "encrypted-record", )" + Record() +
                                 R"(}, {"kind": "container", )" + Record() + "}]}]}"),
       SharedKeys::Get().p12()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyTakingPort port;
    // A PEM key goes without a password only under a name ending in "pem".
    port.keyCopy = dir / (c.key.ends_with(".p12") ? "copy.p12" : "copy.pem");
    std::filesystem::copy_file(c.key, port.keyCopy, std::filesystem::copy_options::overwrite_existing);
    SessionOptions options;
    options.settingsPath = dir / "settings.ini";
    options.useProfile = false;
    options.language = Language::English;
    Session session(port, StandardComponents(), options);
    session.Initialise(std::nullopt);
    ASSERT_TRUE(session.OpenFromCommandLine(c.document).opened());
    session.keyFilePath = port.keyCopy;
    session.keyPassword = SecretText(c.key.ends_with(".p12") ? test::KitPassword() : "");
    ShowSignatureData(session);

    EXPECT_TRUE(port.messages.empty()) << port.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(port.keyCopy));
    ASSERT_GE(port.views.size(), 2u);
    for (const SignatureView& view : port.views) EXPECT_FALSE(view.record.empty()) << view.field;
  }
}

}  // namespace
}  // namespace kv
