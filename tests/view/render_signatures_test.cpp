// The render command on a session: one SVG per signature that decrypts, in
// files made new beside anything already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/kit_documents.h"
#include "view/render_signatures.h"

namespace kv {
namespace {

using test::SessionHarness;
using test::SharedKeys;

// Two seal fields, A and B, with the same three-point record; the exports are numbered _001 and
// _002 after the PDF's name, in field order.
std::string SealFields() {
  std::string field = std::string(R"({"record": )") + test::kThreePointRecord + ", " +
                      R"("method": "seal", "sealStreamFlate": false, "name": ")";
  return R"({"fields": [)" + field + R"(A"}, )" + field + R"(B"}]})";
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Each test gets a fresh output folder, and Run queues one folder answer so that the render's
// folder prompt is answered with that folder.
class Render : public ::testing::Test {
 protected:
  // Every test needs the kit's shared key pair; without it the test stops here.
  void SetUp() override { ASSERT_TRUE(SharedKeys::Get().ok()); }

  ExportResult Run(SessionHarness& h, const std::string& document) {
    EXPECT_TRUE(h.Open(document));
    h.port.folderAnswers.push_back({FolderAnswer::Ok, out.path().string()});
    return RenderSignatures(*h.session);
  }

  test::TempDir out;
};

// Damaging the first record leaves only field B, so one of two is written, under its own number
// _002 rather than a renumbered _001.
TEST_F(Render, ASignatureThatDoesNotDecryptGetsItsMessageAndNoFile) {
  SessionHarness h;
  h.UseKitKey();
  std::string pdf = test::KitPdf(h.dir, "contract.pdf", SealFields());
  test::DamageFirstSealRecord(pdf);
  ExportResult result = Run(h, pdf);
  EXPECT_EQ(FilesIn(out.path().string()), std::set<std::string>{"contract.pdf_002.svg"});
  EXPECT_EQ(result.files, std::vector<std::string>{out / "contract.pdf_002.svg"});
  // The export's message for the damaged field, and no export summary.
  EXPECT_EQ(h.port.MessageIds(), std::vector<int>{2031});
  EXPECT_EQ(result.written, 1);
  EXPECT_EQ(result.total, 2);
  std::string svg(AsText(test::ReadFile(out / "contract.pdf_002.svg")));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
}

// A taken name gets the next free suffix: _001 exists, so _001-2 is used; _002 is a symlink and
// _002-2 exists, so _002-3 is used. The link and its target must stay as they were.
TEST_F(Render, NeverReplacesAFileNorWritesThroughALink) {
  SessionHarness h;
  h.UseKitKey();
  std::string pdf = test::KitPdf(h.dir, "contract.pdf", SealFields());
  test::WriteFile(out / "contract.pdf_001.svg", "kept");
  test::WriteFile(h.dir / "target", "untouched");
  std::filesystem::create_symlink(h.dir / "target", out / "contract.pdf_002.svg");
  test::WriteFile(out / "contract.pdf_002-2.svg", "kept too");

  ExportResult result = Run(h, pdf);
  EXPECT_EQ(result.files,
            (std::vector<std::string>{out / "contract.pdf_001-2.svg", out / "contract.pdf_002-3.svg"}));
  EXPECT_EQ(AsText(test::ReadFile(out / "contract.pdf_001.svg")), "kept");
  EXPECT_EQ(AsText(test::ReadFile(out / "contract.pdf_002-2.svg")), "kept too");
  EXPECT_EQ(AsText(test::ReadFile(h.dir / "target")), "untouched");
  EXPECT_TRUE(std::filesystem::is_symlink(out / "contract.pdf_002.svg"));
  EXPECT_TRUE(h.port.MessageIds().empty());
}

// A plain file given as the folder makes both writes fail, so message 2029 comes once for each of
// the two signatures and nothing counts as written.
TEST_F(Render, AFolderThatCannotBeWrittenIsToldOncePerSignature) {
  SessionHarness h;
  h.UseKitKey();
  std::string pdf = test::KitPdf(h.dir, "contract.pdf", SealFields());
  test::WriteFile(out / "a-file", "not a folder");
  ASSERT_TRUE(h.Open(pdf));
  h.port.folderAnswers.push_back({FolderAnswer::Ok, out / "a-file"});
  ExportResult result = RenderSignatures(*h.session);
  EXPECT_EQ(h.port.MessageIds(), (std::vector<int>{2029, 2029}));
  EXPECT_EQ(result.written, 0);
  EXPECT_TRUE(result.files.empty());
}

}  // namespace
}  // namespace kv
