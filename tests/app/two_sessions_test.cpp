// Two sessions at once on two threads, each with its own document, key pair,
// [FormatKeys] settings and language: what each gives while the other runs
// must be exactly what it gives alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/session_check.h"
#include "app/show_signature_data.h"
#include "base/hex.h"
#include "export/export_signature_data.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::SharedKeys;
using test::TempDir;

std::string Record(bool blowfish) {
  return std::string(R"({"format": 10, "strokes": 2, "points": 40, "blowfish": )") + (blowfish ? "true" : "false") +
         "}";
}

// One session's world: its settings (with the format keys), key pair,
// document and language.
struct World {
  std::string settings;
  std::string key, password;
  std::string document;
  Language language = Language::English;
};

// Everything a round of open, show, check and export lets a user see.
struct Outcome {
  bool opened = false;
  std::vector<std::string> messages;  // id, icon and text
  std::vector<std::string> views;     // the six texts and the record
  std::vector<bool> verdicts;
  int written = 0, total = 0;
  std::map<std::string, std::string> files;  // name in the export folder -> content

  bool operator==(const Outcome&) const = default;
};

Outcome Round(Session& session, test::ScriptedPort& port, const World& world, const std::string& exportFolder) {
  Outcome out;
  port.messages.clear();
  port.views.clear();
  out.opened = session.OpenFromCommandLine(world.document).opened();
  session.keyFilePath = world.key;
  session.keyPassword = SecretText(world.password);
  ShowSignatureData(session);
  for (const FieldVerdict& verdict : CheckIntegrity(session).fields) out.verdicts.push_back(verdict.verified);
  std::filesystem::create_directories(exportFolder);
  port.folderAnswers.push_back({FolderAnswer::Ok, exportFolder});
  ExportResult exported = ExportSignatureData(session);
  out.written = exported.written;
  out.total = exported.total;
  for (const std::string& path : exported.files)
    out.files[std::filesystem::path(path).filename().string()] = std::string(AsText(test::ReadFile(path)));
  for (const UiMessage& m : port.messages)
    out.messages.push_back(std::to_string(static_cast<int>(m.id)) + " " + std::to_string(static_cast<int>(m.icon)) + " " + m.text);
  for (const SignatureView& v : port.views)
    out.views.push_back(v.info.version + "|" + v.info.timestamp + "|" + v.info.padType + "|" + v.info.user + "|" +
                        v.info.pc + "|" + v.info.padId + "|" + ToHex(v.record, false));
  return out;
}

// `rounds` rounds on one session, each exporting into a folder of its own.
std::vector<Outcome> RunRounds(const World& world, const std::string& folder, int rounds) {
  test::ScriptedPort port;
  SessionOptions options;
  options.settingsPath = world.settings;
  options.useProfile = false;
  options.language = world.language;
  Session session(port, StandardComponents(), options);
  session.Initialise(std::nullopt);
  std::vector<Outcome> outcomes;
  for (int i = 0; i < rounds; ++i)
    outcomes.push_back(Round(session, port, world, folder + "/round-" + std::to_string(i)));
  return outcomes;
}

class TwoSessions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(SharedKeys::Get().ok());
    dir_ = new TempDir;
    TempDir& dir = *dir_;

    // A: the shared key pair, English, a PDF whose fields use the Standard
    // key, the point key and the own integrity format.
    a_.settings = dir / "a.ini";
    test::WriteFile(a_.settings, "[FormatKeys]\nStandardKey=" + std::string(112, '1') +
                                     "\nPointKey=" + std::string(112, '2') +
                                     "\nOwnFormatKey=" + std::string(64, '3') +
                                     "\nOwnFormatCounter=" + std::string(32, '4') + "\n");
    a_.key = SharedKeys::Get().p12();
    a_.password = test::KitPassword();
    a_.document = test::KitWrite(
        dir, "pdf", "a.pdf",
        R"({"fields": [{"name": "Std", "method": "standard", "integrity": "own", "record": )" + Record(false) +
            R"(}, {"name": "Rsa", "integrity": "own", "user": "Anna", "record": )" + Record(true) + "}]}",
        SharedKeys::Get().KeyArgs() + " --format-keys " + test::Quote(a_.settings));

    // B: a key pair of its own, German, a PDF whose signatures are fields of
    // the PDF component.
    b_.settings = dir / "b.ini";
    test::WriteFile(b_.settings, "[FormatKeys]\nPointKey=" + std::string(112, '5') +
                                     "\nFillerKey=" + std::string(112, '6') + "\n");
    const std::string keys = dir / "b-keys";
    ASSERT_EQ(kittest::Kit("keygen --out " + test::Quote(keys) + " --bits 1024 --seed 31").status, 0);
    b_.key = keys + "/operator.p12";
    b_.password = std::string(AsText(test::ReadFile(keys + "/operator.password")));
    b_.password.pop_back();
    b_.language = Language::German;
    b_.document = test::KitWrite(
        dir, "pdf", "b.pdf",
        R"({"fields": [{"name": "S1", "method": "seal", "user": "Jörg", "record": )" +
            Record(true) + R"(}, {"name": "S2", "method": "seal", "record": )" + Record(true) + "}]}",
        "--key " + test::Quote(keys + "/operator.key") + " --cert " + test::Quote(keys + "/operator.crt") +
            " --format-keys " + test::Quote(b_.settings));
    // With no signed field the check reads the document's own hash, made
    // with B's filler key.
    hashed_ = test::KitWrite(dir, "pdf", "hashed.pdf",
                             R"({"valdroneCrypt": true, "fields": [{"name": "Empty", "method": "none"}]})",
                             SharedKeys::Get().KeyArgs() + " --format-keys " + test::Quote(b_.settings));
    ASSERT_FALSE(a_.document.empty());
    ASSERT_FALSE(b_.document.empty());
    ASSERT_FALSE(hashed_.empty());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  static TempDir* dir_;
  static World a_, b_;
  static std::string hashed_;
};

TempDir* TwoSessions::dir_ = nullptr;
World TwoSessions::a_;
World TwoSessions::b_;
std::string TwoSessions::hashed_;

TEST_F(TwoSessions, EachGivesAtOnceWhatItGivesAlone) {
  constexpr int kRounds = 4;
  const std::vector<Outcome> aloneA = RunRounds(a_, *dir_ / "alone-a", 1);
  const std::vector<Outcome> aloneB = RunRounds(b_, *dir_ / "alone-b", 1);

  // Alone, each session reads its document fully with its own keys.
  const Outcome& a = aloneA[0];
  ASSERT_TRUE(a.opened);
  ASSERT_FALSE(a.messages.empty());
  EXPECT_TRUE(a.messages.back().starts_with("2036 ")) << a.messages.back();  // the export's summary
  ASSERT_EQ(a.views.size(), 2u);
  for (const std::string& view : a.views) EXPECT_FALSE(view.ends_with("|")) << view;  // decrypted
  EXPECT_EQ(a.verdicts, (std::vector<bool>{true, true}));
  EXPECT_EQ(a.written, 2);
  EXPECT_EQ(a.files.size(), 4u);  // .sdb and .csv of each
  const Outcome& b = aloneB[0];
  ASSERT_TRUE(b.opened);
  ASSERT_EQ(b.views.size(), 2u);
  for (const std::string& view : b.views) EXPECT_FALSE(view.ends_with("|")) << view;
  EXPECT_EQ(b.written, 2);
  EXPECT_EQ(b.files.size(), 4u);
  EXPECT_EQ(b.verdicts, (std::vector<bool>{true, true}));
  ASSERT_FALSE(b.messages.empty());
  EXPECT_NE(b.messages.back().find("Unterschriften"), std::string::npos) << b.messages.back();

  std::vector<Outcome> togetherA, togetherB;
  std::thread first([&] { togetherA = RunRounds(a_, *dir_ / "together-a", kRounds); });
  std::thread second([&] { togetherB = RunRounds(b_, *dir_ / "together-b", kRounds); });
  first.join();
  second.join();
  ASSERT_EQ(togetherA.size(), static_cast<std::size_t>(kRounds));
  ASSERT_EQ(togetherB.size(), static_cast<std::size_t>(kRounds));
  for (int i = 0; i < kRounds; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(togetherA[i] == a);
    EXPECT_TRUE(togetherB[i] == b);
  }
}

// The documents depend on their sessions' keys: read with the built-in ones,
// the Standard field decrypts to something else, the own integrity format
// fails, and so does the document hash made with another filler key.
TEST_F(TwoSessions, TheDocumentsNeedTheirOwnFormatKeys) {
  World builtIn = a_;
  builtIn.settings = *dir_ / "none.ini";
  const Outcome plain = RunRounds(builtIn, *dir_ / "built-in", 1)[0];
  const Outcome own = RunRounds(a_, *dir_ / "own", 1)[0];
  ASSERT_EQ(plain.views.size(), 2u);
  ASSERT_EQ(own.views.size(), 2u);
  EXPECT_NE(plain.views[0], own.views[0]);
  EXPECT_EQ(plain.verdicts, (std::vector<bool>{false, false}));

  for (const auto& [settings, verdict] : {std::pair{b_.settings, 2049}, std::pair{builtIn.settings, 2048}}) {
    SCOPED_TRACE(settings);
    test::ScriptedPort port;
    Session session(port, StandardComponents(), {settings, false, Language::English});
    session.Initialise(std::nullopt);
    ASSERT_TRUE(session.OpenFromCommandLine(hashed_).opened());
    EXPECT_TRUE(CheckIntegrity(session).fields.empty());
    EXPECT_EQ(port.MessageIds(), (std::vector<int>{verdict}));
  }
}

}  // namespace
}  // namespace kv
