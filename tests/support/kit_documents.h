#pragma once
// Documents from the signing kit for the command tests, and a session wired
// to a scripted port and a headless document view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/session.h"
#include "components/headless_document_display.h"
#include "signkit/kit_harness.h"
#include "support/scripted_port.h"
#include "support/test_files.h"

namespace kv::test {

using kittest::SharedKeys;

// Runs a kit command that writes `out` from the JSON description `json`;
// the empty text when the kit fails.
inline std::string KitWrite(const TempDir& dir, const std::string& command, const std::string& out,
                            const std::string& json, const std::string& extra = "") {
  std::string specPath = dir / (out + ".json");
  WriteFile(specPath, json);
  std::string outPath = dir / out;
  auto result = kittest::Kit(command + " --spec " + Quote(specPath) + " --out " + Quote(outPath) +
                             " " + extra);
  EXPECT_EQ(result.status, 0) << result.output;
  return result.status == 0 ? outPath : "";
}

// A PDF or TIFF encrypted for, and signed with, the shared key pair.
inline std::string KitPdf(const TempDir& dir, const std::string& out, const std::string& json) {
  return KitWrite(dir, "pdf", out, json, SharedKeys::Get().KeyArgs());
}
inline std::string KitTiff(const TempDir& dir, const std::string& out, const std::string& json) {
  return KitWrite(dir, "tiff", out, json, SharedKeys::Get().KeyArgs());
}
// A biometric record as the kit writes it from a record description.
inline Bytes KitRecord(const TempDir& dir, const std::string& json) {
  std::string path = KitWrite(dir, "record", "record.sdb", json);
  return ReadFile(path);
}

// The shared key pair's PKCS #12 password.
inline std::string KitPassword() {
  Bytes bytes = ReadFile(SharedKeys::Get().password());
  std::string text(AsText(bytes));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Three points of one stroke, small enough to follow by hand.
inline constexpr const char* kThreePointRecord =
    R"({"format": 10, "hwType": 58, "strokeData": [[[10,20,5,1000],[11,21,7,1010],[12,22,0,1020]]]})";

// Damages the first seal record's payload in place (same length, so the file
// stays readable): it then no longer decrypts.
inline void DamageFirstSealRecord(const std::string& path) {
  Bytes pdf = test::ReadFile(path);
  std::string_view text = AsText(pdf);
  std::size_t ref = text.find("/ValdroneSealRecord ");
  ASSERT_NE(ref, std::string_view::npos);
  std::string object(text.substr(ref + 20, text.find(' ', ref + 20) - ref - 20));
  std::size_t at = text.find("\n" + object + " 0 obj");
  ASSERT_NE(at, std::string_view::npos);
  std::size_t stream = text.find("stream\n", at);
  ASSERT_NE(stream, std::string_view::npos);
  pdf[stream + 7 + 28 + 5] ^= 0xff;
  test::WriteFile(path, pdf);
}

// A session over a scripted port and a headless view, with its settings in
// a private folder.
class SessionHarness {
 public:
  explicit SessionHarness(bool useProfile = false) {
    SessionOptions options;
    options.settingsPath = dir / "settings.ini";
    options.useProfile = useProfile;
    options.language = Language::English;
    auto view = std::make_unique<HeadlessDocumentDisplay>();
    view_ = view.get();
    SessionComponents components = StandardComponents(std::move(view));
    // The signing product's pad options of this test only.
    components.padOptionsFile = dir / "pad-options.ini";
    session = std::make_unique<Session>(port, std::move(components), options);
  }

  // Opens `path` as the command line would, after the start-up steps.
  bool Open(const std::string& path) {
    session->Initialise(std::nullopt);
    const bool opened = session->OpenFromCommandLine(path).opened();
    port.progress.clear();  // the open's own reports are not the next command's
    return opened;
  }
  // The operator has chosen the shared PKCS #12 key and its password.
  void UseKitKey() {
    session->keyFilePath = SharedKeys::Get().p12();
    session->keyPassword = SecretText(KitPassword());
  }

  HeadlessDocumentDisplay& view() { return *view_; }

  TempDir dir;
  ScriptedPort port;
  std::unique_ptr<Session> session;

 private:
  HeadlessDocumentDisplay* view_ = nullptr;
};

}  // namespace kv::test
