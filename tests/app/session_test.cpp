/*
 * Drives Session over settings files in a temporary directory and a ScriptedPort that records
 * messages and dialogs. The tests cover reading and normalising the key and document paths at
 * Initialise and writing them back when the session is destroyed. They also cover reporting bad
 * format keys, the language of the integrity check, a missing seal component, and loading a key
 * through OpenKeyFile. Results are read from the port and, after the session is gone, from the INI
 * file itself.
 */
#include <gtest/gtest.h>

#include "app/session.h"
#include "app/session_check.h"
#include "base/ini_file.h"
#include "crypto/format_keys.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::KitPassword;
using test::ScriptedPort;
using test::SessionHarness;
using test::SharedKeys;
using test::TempDir;

std::string Setting(const std::string& path, const std::string& name) {
  auto ini = IniFile::Load(path);
  return ini ? ini->Get("Settings", name).value_or("<none>") : "<no file>";
}

// Construction turns an unusable keyfile into "/", and Initialise then empties it. "C:" and ""
// both go "/" then "". A LastPDF of three characters such as "a.p" is dropped, while "/ä.p" with
// four is kept.
TEST(Session, SettingsAreReadAtTheStartNormalisedAndWrittenBack) {
  struct Case {
    std::string keyfile, lastPdf;
    std::string afterConstruction, afterStart;  // keyFilePath
    std::string documentAfterStart;
  } cases[] = {
      {"/keys/op.p12", "/docs/contract.pdf", "/keys/op.p12", "/keys/op.p12", "/docs/contract.pdf"},
      {"C:", "a.p", "/", "", ""},  // two characters: the placeholder, then nothing
      {"", "", "/", "", ""},
      // Characters count, not bytes: three are too few, four are enough.
      {"/k\u00fc", "/\u00e4.p", "/", "", "/\u00e4.p"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string settings = dir / "8.0.ini";
    test::WriteFile(settings, "[Settings]\nKeyfile=" + c.keyfile + "\nLastPDF=" + c.lastPdf + "\n");
    ScriptedPort port;
    {
      SessionOptions options{settings, true, Language::English};
      Session session(port, StandardComponents(), options);
      EXPECT_EQ(session.keyFilePath, c.afterConstruction);
      // nullopt means no document argument, so the document comes from LastPDF.
      session.Initialise(std::nullopt);
      EXPECT_EQ(session.keyFilePath, c.afterStart);
      EXPECT_EQ(session.documentPath, c.documentAfterStart);
      EXPECT_TRUE(session.showButtonEnabled == false && !session.checkButtonEnabled &&
                  !session.exportButtonEnabled);
    }
    // Read after the session's scope ends, so these are the values its destruction wrote,
    // including a ShowStats of 0 that was never in the file.
    EXPECT_EQ(Setting(settings, "Keyfile"), c.afterStart);
    EXPECT_EQ(Setting(settings, "LastPDF"), c.documentAfterStart);
    EXPECT_EQ(Setting(settings, "ShowStats"), "0");
    EXPECT_TRUE(port.messages.empty());
  }
}

// With useProfile false the key path stays kNoKeyPath, and destruction writes nothing back even
// though documentPath was set.
TEST(Session, WithoutTheProfileNothingIsReadOrWritten) {
  TempDir dir;
  std::string settings = dir / "8.0.ini";
  test::WriteFile(settings, "[Settings]\nKeyfile=/keys/op.p12\n");
  ScriptedPort port;
  {
    Session session(port, StandardComponents(), {settings, false, Language::English});
    EXPECT_EQ(session.keyFilePath, kNoKeyPath);
    session.documentPath = "/docs/x.pdf";
  }
  EXPECT_EQ(Setting(settings, "Keyfile"), "/keys/op.p12");
  EXPECT_EQ(Setting(settings, "LastPDF"), "<none>");
}

// Each bad value is reported once with id 0, and the message text names its key.
TEST(Session, BadFormatKeySettingsAreReportedOnceEach) {
  TempDir dir;
  std::string settings = dir / "8.0.ini";
  test::WriteFile(settings, "[FormatKeys]\nStandardKey=zz\nPointKey=12\n");
  ScriptedPort port;
  {
    Session session(port, StandardComponents(), {settings, false, Language::English});
    session.Initialise(std::nullopt);
  }
  ASSERT_EQ(port.MessageIds(), (std::vector<int>{0, 0}));
  EXPECT_NE(port.messages[0].text.find("StandardKey"), std::string::npos);
  EXPECT_NE(port.messages[1].text.find("PointKey"), std::string::npos);
  EXPECT_EQ(port.messages[0].caption, "Valdrone Keldra Vista");
}

TEST(Session, TheCheckSpeaksTheSessionsLanguage) {
  TempDir dir;
  ScriptedPort port;
  Session session(port, StandardComponents(), {dir / "8.0.ini", false, Language::German});
  CheckIntegrity(session);  // with no document open
  ASSERT_EQ(port.MessageIds(), (std::vector<int>{2041}));
  EXPECT_EQ(port.messages[0].text, "Es wurde kein Dokument geladen.");
}

// A missing TIFF seal component shows 2007 and a missing PDF seal component shows 2009. Either way
// Initialise stops before the paths are normalised and before the buttons are set.
TEST(Session, AMissingSealComponentIsReportedAndStopsTheStart) {
  for (bool tiffMissing : {true, false}) {
    TempDir dir;
    ScriptedPort port;
    SessionComponents components = StandardComponents();
    if (tiffMissing) {
      components.tiffSeal.reset();
    } else {
      components.pdfSeal.reset();
    }
    Session session(port, std::move(components), {dir / "s.ini", false, Language::English});
    session.Initialise(std::string("/nowhere/doc.pdf"));
    EXPECT_EQ(port.MessageIds(), std::vector<int>{tiffMissing ? 2007 : 2009});
    EXPECT_EQ(session.keyFilePath, kNoKeyPath);  // the start ended before normalising
    EXPECT_TRUE(session.showButtonEnabled);      // buttons as the template has them
    EXPECT_FALSE(session.exportButtonEnabled);
  }
}

// A PKCS #12 file needs its password, and a PEM key loads whatever password is given. A wrong
// password shows 2044, a file that is no key shows 2042, and a cancel shows nothing.
TEST(Session, LoadKeyChecksTheFileThenThePassword) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  TempDir dir;
  test::WriteFile(dir / "not-a-key.pem", "hello");
  struct Case {
    const char* label;
    ScriptedPort::KeyAnswer answer;
    bool loaded;
    std::vector<int> messages;
  } cases[] = {
      {"pfx", {true, SharedKeys::Get().p12(), KitPassword()}, true, {}},
      {"pem ignores the password", {true, SharedKeys::Get().key(), "anything"}, true, {}},
      {"wrong password", {true, SharedKeys::Get().p12(), "wrong"}, false, {2044}},
      {"no key", {true, dir / "not-a-key.pem", ""}, false, {2042}},
      {"cancel", {false, "", ""}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SessionHarness h(true);
    h.session->Initialise(std::nullopt);
    h.session->documentLoaded = true;
    h.port.keyAnswers.push_back(c.answer);
    h.session->OpenKeyFile();
    EXPECT_EQ(h.session->keyLoaded, c.loaded);
    EXPECT_EQ(h.port.MessageIds(), c.messages);
    ASSERT_EQ(h.port.keyDialogs.size(), 1u);
    EXPECT_EQ(h.port.keyDialogs[0].password, "");  // a password is never shown again
    // A confirmed path is remembered at once, also when it fails.
    EXPECT_EQ(Setting(h.dir / "settings.ini", "Keyfile"),
              c.answer.accepted ? c.answer.path : "<no file>");
    EXPECT_EQ(h.session->keyFilePath, c.answer.path);
    if (!c.answer.accepted) {
      EXPECT_TRUE(h.session->keyPassword.empty());
    }
    // Destroying the session writes keyFilePath, which is empty after a cancel, so Keyfile reads
    // "".
    h.session.reset();  // the exit writes what the session holds: empty after a cancel
    EXPECT_EQ(Setting(h.dir / "settings.ini", "Keyfile"), c.answer.path);
  }
}

// The key loads although documentLoaded was never set.
TEST(Session, TheKeyLoadIsIndependentOfTheDocument) {
  SessionHarness h;
  h.session->Initialise(std::nullopt);
  h.port.keyAnswers.push_back({true, SharedKeys::Get().key(), ""});
  h.session->OpenKeyFile();
  EXPECT_TRUE(h.session->keyLoaded);
}

}  // namespace
}  // namespace kv
