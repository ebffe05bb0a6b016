// The session opens signature data of version "11" with the pad library it
// was handed, not with one of its own choosing.
#include <gtest/gtest.h>

#include <filesystem>

#include "components/sd2_library.h"
#include "export/export_signature_data.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using test::SharedKeys;

// Passes every call on to our SD2 library, or answers each with `failure`,
// and counts what it was asked.
class RecordingPadLibrary final : public PadLibrary {
 public:
  struct Log {
    int lengthQueries = 0;  // calls without an output buffer
    int decryptCalls = 0;
    int exits = 0;
  };
  RecordingPadLibrary(Log& log, int failure) : log_(log), failure_(failure) {}

  int VDRSADecryptSignData(std::uint8_t* out, std::uint32_t* outLength, const std::uint8_t* in,
                           std::uint32_t inLength, const std::uint8_t* key, std::uint32_t keyLength,
                           const char16_t* password, std::uint32_t* flags) override {
    ++log_.decryptCalls;
    if (out == nullptr) ++log_.lengthQueries;
    if (failure_ != kSd2Ok) return failure_;
    return real_.VDRSADecryptSignData(out, outLength, in, inLength, key, keyLength, password, flags);
  }
  int VDControlGetErrorString(char16_t* text, std::uint32_t* capacity, int code) const override {
    static constexpr std::u16string_view kText = u"the injected library refuses";
    if (code != failure_ || *capacity <= kText.size()) return kSd2BadArguments;
    std::copy(kText.begin(), kText.end(), text);
    text[kText.size()] = u'\0';
    return kSd2Ok;
  }
  int VDControlExit() override {
    ++log_.exits;
    return real_.VDControlExit();
  }

 private:
  Log& log_;
  int failure_;
  Sd2Library real_;
};

struct ExportRun {
  std::vector<int> messageIds;
  std::vector<UiMessage> messages;
  ExportResult result;
};

// Exports a document with two pad-library fields through a session whose
// components carry `library`.
ExportRun ExportWith(const test::TempDir& dir, PadLibraryFactory library) {
  const std::string record = std::string(R"({"record": )") + test::kThreePointRecord;
  std::string pdf = test::KitPdf(dir, "pad.pdf", R"({"fields": [)" + record +
                                                     R"(, "name": "P1", "method": "sd2"}, )" + record +
                                                     R"(, "name": "P2", "method": "sd2"}]})");
  test::ScriptedPort port;
  SessionComponents components = StandardComponents();
  components.padLibrary = std::move(library);
  Session session(port, std::move(components), {dir / "s.ini", false, Language::English});
  session.Initialise(std::nullopt);
  EXPECT_TRUE(session.OpenFromCommandLine(pdf).opened());
  session.keyFilePath = SharedKeys::Get().p12();
  session.keyPassword = SecretText(test::KitPassword());
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directory(out);
  port.folderAnswers.push_back({FolderAnswer::Ok, out.string()});
  ExportRun run;
  run.result = ExportSignatureData(session);
  run.messageIds = port.MessageIds();
  run.messages = port.messages;
  return run;
}

TEST(InjectedPadLibrary, EachFieldRunsOneSequenceOnTheGivenLibrary) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  test::TempDir dir;
  RecordingPadLibrary::Log log;
  int made = 0;
  ExportRun run = ExportWith(dir, [&]() -> std::unique_ptr<PadLibrary> {
    ++made;
    return std::make_unique<RecordingPadLibrary>(log, kSd2Ok);
  });
  EXPECT_EQ(run.messageIds, std::vector<int>{2036});
  EXPECT_EQ(run.result.written, 2);
  EXPECT_EQ(made, 2);  // a fresh library for each field
  EXPECT_EQ(log.lengthQueries, 2);
  EXPECT_EQ(log.exits, 2);
  // Length, container, and at least one item for each field.
  EXPECT_GE(log.decryptCalls, 6);
}

TEST(InjectedPadLibrary, TheLibrarysFailureAndTextReachTheUser) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  test::TempDir dir;
  RecordingPadLibrary::Log log;
  ExportRun run = ExportWith(dir, [&] { return std::make_unique<RecordingPadLibrary>(log, kSd2KeyMismatch); });
  // The library's own box, then the key does not match; the export ends.
  ASSERT_EQ(run.messageIds, (std::vector<int>{0, 2033}));
  EXPECT_EQ(run.messages[0].text, "the injected library refuses");
  EXPECT_EQ(run.messages[0].caption, "Valdrone SD2 Error");
  EXPECT_EQ(log.decryptCalls, 1);
  EXPECT_EQ(log.exits, 1);
  EXPECT_EQ(run.result.written, 0);

  // A factory that has no library to give fails the field the same way,
  // without a library text.
  test::TempDir other;
  ExportRun none = ExportWith(other, [] { return std::unique_ptr<PadLibrary>(); });
  EXPECT_EQ(none.messageIds, std::vector<int>{2033});
}

}  // namespace
}  // namespace kv
