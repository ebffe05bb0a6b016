// keldravista-cli run as a program on kit documents: the same results as the
// commands on a session, valid JSON, messages on standard error and the exit
// statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/show_signature_data.h"
#include "app/string_table.h"
#include "kitlib/json_text.h"
#include "biometric/point_decoder.h"
#include "graphs/graph_export.h"
#include "support/cli_runner.h"
#include "support/demo_documents.h"
#include "support/kit_documents.h"
#include "support/raster_image.h"

namespace kv {
namespace {

using test::Quote;
using test::SharedKeys;

using test::Cli;
using test::CliRun;
using test::ReadOutput;

using test::Demo;

// Returns the first line of the demo's operator.password file, without its newline; a file with no
// newline is returned whole, since find gives npos and substr then takes everything.
std::string Password() {
  std::string text(AsText(test::ReadFile(Demo::Get() / "operator.password")));
  return text.substr(0, text.find('\n'));
}

// The scripted session is the reference here: for each demo document, every JSON signature must
// match the view at the same position that ShowSignatureData produced on the session.
TEST(Cli, ShowGivesTheSessionsResultsAsJson) {
  for (const char* name : {"contract.pdf", "scan.tif"}) {
    SCOPED_TRACE(name);
    const std::string document = Demo::Get() / name;
    // The same document through the show command on a scripted session.
    test::SessionHarness h;
    ASSERT_TRUE(h.Open(document));
    // Queued before OpenKeyFile so that the scripted port answers the key prompt with the demo's
    // key file and password.
    h.port.keyAnswers.push_back({true, Demo::Get() / "operator.p12", Password()});
    h.session->OpenKeyFile();
    // Fills h.port.views with one view per signature.
    ShowSignatureData(*h.session);
    // Without this, an empty JSON list would match an empty view list, and the test would pass
    // without comparing anything.
    ASSERT_FALSE(h.port.views.empty());

    CliRun run = Cli("show " + Quote(document) + " " + Demo::Get().KeyArgs() + " --json");
    EXPECT_EQ(run.status, 0) << run.err;
    kitjson::Json json = ReadOutput(run.out);
    EXPECT_EQ(json.at("document").get<std::string>(), document);
    // A clean run with a matching key leaves no messages.
    EXPECT_TRUE(json.at("messages").empty());
    const auto& signatures = json.at("signatures");
    ASSERT_EQ(signatures.size(), h.port.views.size());
    for (std::size_t i = 0; i < signatures.size(); ++i) {
      const kitjson::Json& s = signatures[i];
      const SignatureView& view = h.port.views[i];
      // The index is counted from 1, so the first signature (i = 0) carries 1; JSON numbers are
      // read back as doubles.
      EXPECT_EQ(s.at("index").get<double>(), static_cast<double>(i + 1));
      EXPECT_EQ(s.at("field").get<std::string>(), view.field);
      EXPECT_EQ(s.at("version").get<std::string>(), view.info.version);
      EXPECT_EQ(s.at("timestamp").get<std::string>(), view.info.timestamp);
      EXPECT_EQ(s.at("padType").get<std::string>(), view.info.padType);
      EXPECT_EQ(s.at("user").get<std::string>(), view.info.user);
      EXPECT_EQ(s.at("pc").get<std::string>(), view.info.pc);
      EXPECT_EQ(s.at("padId").get<std::string>(), view.info.padId);
      EXPECT_TRUE(s.at("decrypted").get<bool>());
      // The record is decoded here on its own, so the CLI's counts are checked against an
      // independent decode of the same bytes.
      DecodedRecord decoded = DecodeRecord(view.record);
      ASSERT_EQ(decoded.status, kOk);
      // hwType is compared with the 16-bit value read straight from the record bytes at offset 8,
      // not with a decoded field.
      EXPECT_EQ(s.at("hwType").get<double>(), ReadI16(view.record.data() + 8));
      // points counts pen-up and pen-down points together; penDown counts only the pen-down ones.
      EXPECT_EQ(s.at("points").get<double>(), decoded.data.penUpCount + decoded.data.penDownCount);
      EXPECT_EQ(s.at("penDown").get<double>(), decoded.data.penDownCount);
      EXPECT_EQ(s.at("durationMs").get<double>(), decoded.data.duration);
    }
  }
}

// Without --json, each signature becomes a block headed "Signature N: field", and the labels are
// padded so that every value starts in the same column.
TEST(Cli, ShowPrintsTheTextsOfEachSignature) {
  CliRun run = Cli("show " + Quote(Demo::Get() / "contract.pdf") + " " + Demo::Get().KeyArgs());
  EXPECT_EQ(run.status, 0);
  // Success with no messages leaves standard error empty.
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Signature 1: Customer\n  Version:   Adobe.PPKLite\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  User:      Dr. Paul Winter\n"), std::string::npos);
  EXPECT_NE(run.out.find("Signature 4: Approval"), std::string::npos);
}

TEST(Cli, ExportWritesTheFilesItListsAndSummarises) {
  test::TempDir out;
  // The folder does not exist before the run.
  std::string folder = out / "new-folder";  // made when missing
  CliRun run = Cli("export " + Quote(Demo::Get() / "scan.tif") + " --out " + Quote(folder) + " " +
                   Demo::Get().KeyArgs() + " --json");
  EXPECT_EQ(run.status, 0) << run.err;
  kitjson::Json json = ReadOutput(run.out);
  // scan.tif holds three signatures, and all three were written.
  EXPECT_EQ(json.at("written").get<double>(), 3);
  EXPECT_EQ(json.at("total").get<double>(), 3);
  std::set<std::string> listed;
  for (const kitjson::Json& file : json.at("files")) listed.insert(file.get<std::string>());
  std::set<std::string> expected;
  // Each signature gives two files, named after the document plus a three-digit number counted
  // from 1, with .sdb and .csv; that makes six listed paths for three signatures.
  for (const char* name : {"scan.tif_001", "scan.tif_002", "scan.tif_003"})
    for (const char* ext : {".sdb", ".csv"}) expected.insert(folder + "/" + name + ext);
  EXPECT_EQ(listed, expected);
  for (const std::string& file : expected) EXPECT_FALSE(test::ReadFile(file).empty()) << file;
  // The success message appears twice: as an entry in the JSON messages, and on standard error as
  // "[id] text".
  ASSERT_EQ(json.at("messages").size(), 1u);
  EXPECT_EQ(json.at("messages")[0].at("id").get<double>(), 2036);
  EXPECT_EQ(json.at("messages")[0].at("text").get<std::string>(), "The 3 signatures from 3 exported successfully!");
  EXPECT_EQ(run.err, "[2036] The 3 signatures from 3 exported successfully!\n");
}

// Two strokes on a pad of 2000 by 1000: a horizontal one on the left, a
// vertical one on the right, spread evenly about the pad's middle.
constexpr const char* kTwoStrokeField = R"({"fields": [{"name": "Customer", "record": {
  "values": [1000, 1000, 2000, 1000],
  "strokeData": [[[200,500,600,0],[400,500,600,10],[600,500,600,20],[800,500,600,30]],
                 [[1800,200,600,300],[1800,400,600,310],[1800,600,600,320],[1800,800,600,330]]]}}]})";

TEST(Cli, RenderDrawsEachSignatureAsAnSvgNamedAsTheExportNamesItsFiles) {
  // The shared test keys must have been generated; every later step depends on them.
  ASSERT_TRUE(SharedKeys::Get().ok());
  test::TempDir dir;
  const std::string pdf = test::KitPdf(dir, "signed.pdf", kTwoStrokeField);
  const std::string keyArgs = "--key " + Quote(SharedKeys::Get().p12()) + " --password-file " +
                              Quote(SharedKeys::Get().password());
  // Running export on the same document first shows that render uses the same stem, document name
  // plus field name plus number, as export gives its files.
  CliRun exported = Cli("export " + Quote(pdf) + " --out " + Quote(dir / "export") + " " + keyArgs);
  ASSERT_EQ(exported.status, 0) << exported.err;
  CliRun run = Cli("render " + Quote(pdf) + " --out " + Quote(dir / "render") + " " + keyArgs + " --json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  kitjson::Json json = ReadOutput(run.out);
  EXPECT_EQ(json.at("written").get<double>(), 1);
  EXPECT_EQ(json.at("total").get<double>(), 1);
  EXPECT_TRUE(json.at("messages").empty());
  ASSERT_EQ(json.at("files").size(), 1u);
  const std::string svg = json.at("files")[0].get<std::string>();
  EXPECT_EQ(svg, dir / "render/signed.pdf_Customer_001.svg");
  // Without --json, export prints each path it wrote on its own line, the .sdb before the .csv.
  EXPECT_EQ(exported.out, dir / "export/signed.pdf_Customer_001.sdb\n" + dir / "export/signed.pdf_Customer_001.csv\n");

  // Well-formed for an XML parser of its own, and drawn by a renderer of its own.
  EXPECT_EQ(test::Run("xmllint --noout " + Quote(svg) + " 2>&1"), 0);
  const std::string png = dir / "render.png";
  ASSERT_EQ(test::Run("rsvg-convert -o " + Quote(png) + " " + Quote(svg)), 0);
  std::optional<test::RasterImage> image = test::ReadPng(png);
  ASSERT_TRUE(image.has_value());
  // The pad is 2000 by 1000, so the picture is 1000 by 500: half the pad's units in each
  // direction.
  ASSERT_EQ(image->width, 1000);
  ASSERT_EQ(image->height, 500);  // the pad's proportions
  // The pad fills the picture (less a small margin), so pad unit u lands
  // near pixel u / 2. Ink along both strokes...
  for (int x : {120, 250, 390}) EXPECT_GT(image->InkIn(x - 6, 244, x + 6, 256), 0) << "horizontal at " << x;
  // The vertical stroke at pad x 1800 lands close to pixel column 900, shifted slightly inward by
  // the margin, and covers roughly rows 100 to 400.
  for (int y : {110, 250, 390}) EXPECT_GT(image->InkIn(884, y - 6, 896, y + 6), 0) << "vertical at " << y;
  // ...and nowhere else.
  const int horizontal = image->InkIn(90, 236, 420, 264);
  const int vertical = image->InkIn(874, 90, 906, 410);
  // If all ink in the picture equals the sum of the two boxes, then no ink lies outside the
  // strokes.
  EXPECT_EQ(image->InkIn(0, 0, 1000, 500), horizontal + vertical);
}

// The exit statuses follow a pattern: 2 for usage or unreadable-document problems, 1 for key and
// password problems, and 0 for success.
TEST(Cli, ExitStatusesTellUsageProblemsAndSuccess) {
  test::TempDir dir;
  // note.pdf is plain text. It serves as a document that is no PDF, which gives 2012, and also as
  // a password file with the wrong content, which gives 2044.
  test::WriteFile(dir / "note.pdf", "just a note");
  test::TempDir other;
  // A second key set from a fixed seed that does not belong to the demo documents, which leads to
  // the 2026 case.
  ASSERT_EQ(kittest::Kit("keygen --out " + Quote(other.path().string()) + " --seed 78").status, 0);
  // A TIFF holding a plain record, which can be shown without any key.
  std::string plainTiff = test::KitWrite(dir, "tiff", "plain.tif",
      R"({"pages": [{"signatures": [{"kind": "plain-record", "user": "Anna Berg"}]}]})");
  const std::string contract = Quote(Demo::Get() / "contract.pdf");
  struct Case {
    std::string args;
    int status;
    std::string err;  // what standard error must hold
  } cases[] = {
      {"", 2, "no command given"},
      {"show", 2, "no document given"},
      {"show a.pdf --frobnicate", 2, "unknown option"},
      {"show a.pdf b.pdf", 2, "[2012] The specified file is not a valid document!\n"},
      {"show " + contract + " --json --jsonl", 2, "--json and --jsonl do not go together"},
      {"show " + contract + " --jobs 0", 2, "--jobs needs a number of jobs from 1 to"},
      {"show " + contract + " --time-limit 5", 2, "--time-limit needs --isolate"},
      {"show " + contract + " --isolate --memory-limit lots", 2, "--memory-limit needs a number of megabytes"},
      {"export " + contract + " --out x --layout deep", 2, "--layout needs document, tree or flat"},
      {"check " + Quote(dir.path().string()), 2, "is a folder: give -r to walk it"},
      {"export " + contract, 2, "export needs --out DIR"},
      {"render " + contract, 2, "render needs --out DIR"},
      {"check " + contract + " --out x", 2, "unknown option"},
      {"show " + contract + " --key k --password-file " + Quote(dir / "none"), 2, "cannot read the password file"},
      {"show " + Quote(dir / "note.pdf"), 2, "[2012] The specified file is not a valid document!\n"},
      {"show " + contract, 1, "needs a private key"},
      {"show " + contract + " --key " + Quote(Demo::Get() / "operator.p12") + " --password-file " +
           Quote(dir / "note.pdf"), 1, "[2044] The password for this private key is not correct!\n"},
      {"show " + contract + " --key " + Quote(other / "operator.p12") + " --password-file " +
           Quote(other / "operator.password"), 1,
       "[2026] The private key does not match to the document, or password is incorrect.\n"},
      {"show " + Quote(plainTiff), 0, ""},  // no key needed
      {"show --help", 0, ""},
      {"check " + Quote(dir / "note.pdf"), 2, "[2012]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // An empty expectation demands that standard error be wholly empty; any other expectation only
    // has to appear somewhere in it, so a case may give just part of a message.
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
  }
}

TEST(Cli, SettingsProblemsAreToldUnderTheCaptionAndCountAsWarnings) {
  test::TempDir config;
  // The configuration folder is passed to Cli as its second argument, so the program reads this
  // 8.0.ini instead of any real settings.
  std::filesystem::create_directories(config / "Valdrone/Keldravista");
  test::WriteFile(config / "Valdrone/Keldravista/8.0.ini", "[FormatKeys]\nPointKey=00\n");
  CliRun run = Cli("show " + Quote(Demo::Get() / "scan.tif") + " " + Demo::Get().KeyArgs() + " --json",
                   config.path().string());
  // A settings problem is only a warning, but it still turns the exit status into 1.
  EXPECT_EQ(run.status, 1);
  // rfind at position 0 tests that standard error begins with the caption in brackets, followed by
  // the section and key at fault.
  EXPECT_EQ(run.err.rfind("[Valdrone Keldra Vista] FormatKeys/PointKey", 0), 0u) << run.err;
  kitjson::Json json = ReadOutput(run.out);
  ASSERT_EQ(json.at("messages").size(), 1u);
  // The settings message carries id 0 and the caption, rather than a numbered string from the
  // table.
  EXPECT_EQ(json.at("messages")[0].at("id").get<double>(), 0);
  EXPECT_EQ(json.at("messages")[0].at("caption").get<std::string>(), "Valdrone Keldra Vista");
  EXPECT_EQ(json.at("signatures").size(), 3u);  // the built-in key still holds
}

TEST(Cli, CheckReportsEachFieldAndTheDocument) {
  test::TempDir dir;
  // A PDF with a detached-integrity field, written with the tamper flag, so check must fail it.
  std::string tampered = test::KitWrite(dir, "pdf", "tampered.pdf",
      R"({"tamper": true, "fields": [{"name": "A", "integrity": "detached"}]})",
      "--key " + Quote(Demo::Get() / "operator.key") + " --cert " + Quote(Demo::Get() / "operator.crt"));
  struct Case {
    std::string document;
    int status;
    std::vector<std::string> fields;  // all verified when the status is 0
  } cases[] = {
      {Demo::Get() / "contract.pdf", 0, {"Customer", "Agent", "Witness", "Approval"}},
      {Demo::Get() / "scan.tif", 0, {}},  // the TIFF is intact
      {tampered, 1, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    CliRun run = Cli("check " + Quote(c.document) + " --json");
    EXPECT_EQ(run.status, c.status) << run.err;
    kitjson::Json json = ReadOutput(run.out);
    const auto& fields = json.at("fields");
    ASSERT_EQ(fields.size(), c.fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i].at("field").get<std::string>(), c.fields[i]);
      // The cases are all-or-nothing: every field is verified when the status is 0, and none when
      // it is 1.
      EXPECT_EQ(fields[i].at("verified").get<bool>(), c.status == 0);
    }
    // check always reports at least one message, even when the document has no fields.
    EXPECT_FALSE(json.at("messages").empty());
    if (c.fields.empty()) {
      EXPECT_EQ(json.at("messages")[0].at("id").get<double>(), 2049);
      // With no fields, the single message is 2049, and its text must equal the English
      // string-table entry.
      EXPECT_EQ(json.at("messages")[0].at("text").get<std::string>(), LoadString(MessageId{2049}, Language::English));
    }
  }
}

// Replaces every `from` in the file by `to` of the same length, so the
// document stays readable.
void Patch(const std::string& path, const std::string& from, const std::string& to) {
  // Equal lengths keep every byte offset in the file where it was.
  ASSERT_EQ(from.size(), to.size());
  Bytes bytes = test::ReadFile(path);
  std::string text(AsText(bytes));
  std::size_t at = text.find(from);
  // At least one occurrence is required, so a wrong `from` fails the test instead of silently
  // doing nothing.
  ASSERT_NE(at, std::string::npos) << from;
  // Replaces each occurrence in turn, searching again from where the last one was replaced.
  for (; at != std::string::npos; at = text.find(from, at)) text.replace(at, from.size(), to);
  test::WriteFile(path, text);
}

TEST(Cli, DocumentTextIsEscapedInJsonAndOnTheTerminal) {
  test::TempDir dir;
  // The field name holds quotes and a backslash, which JSON must escape.
  std::string pdf = test::KitWrite(dir, "pdf", "odd.pdf",
      R"({"fields": [{"name": "Say \"hi\"\\now", "user": "Anna XBerg"}]})",
      "--key " + Quote(Demo::Get() / "operator.key") + " --cert " + Quote(Demo::Get() / "operator.crt"));
  // Text the XML information carries as it stands: a control character and
  // a byte that is no UTF-8.
  Patch(pdf, "Anna XBerg", std::string("An\x1b" "a \xff" "Berg"));
  // The key is given as a bare .key file, with no password file.
  const std::string args = "show " + Quote(pdf) + " --key " + Quote(Demo::Get() / "operator.key");

  CliRun json = Cli(args + " --json");
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\\u001b"), std::string::npos);
  kitjson::Json value = ReadOutput(json.out);
  ASSERT_EQ(value.at("signatures").size(), 1u);
  const kitjson::Json& s = value.at("signatures")[0];
  EXPECT_EQ(s.at("field").get<std::string>(), "Say \"hi\"\\now");
  // U+FFFD in place of the stray byte.
  EXPECT_EQ(s.at("user").get<std::string>(), "An\x1b" "a \xef\xbf\xbd" "Berg");

  CliRun text = Cli(args);
  // In the terminal output no raw escape byte reaches the screen: both odd bytes are written as \x
  // escapes.
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
  EXPECT_NE(text.out.find("User:      An\\x1ba \\xffBerg"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(Cli, RenderWithGraphsWritesTheSevenGraphsOfEachSignature) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  test::TempDir dir;
  const std::string pdf = test::KitPdf(dir, "signed.pdf", kTwoStrokeField);
  const std::string keyArgs = "--key " + Quote(SharedKeys::Get().p12()) + " --password-file " +
                              Quote(SharedKeys::Get().password());
  const std::string render = "render " + Quote(pdf) + " --out " + Quote(dir / "render") + " " + keyArgs;
  CliRun run = Cli(render + " --graphs --json");
  ASSERT_EQ(run.status, 0) << run.err;
  kitjson::Json json = ReadOutput(run.out);
  EXPECT_EQ(json.at("written").get<double>(), 1);
  // 15 files: the signature's SVG plus seven graphs, each with an SVG and a CSV (1 + 7 × 2).
  ASSERT_EQ(json.at("files").size(), 15u);
  const std::string stem = dir / "render/signed.pdf_Customer_001";
  // The signature's SVG comes first, then each graph's SVG followed by its CSV; this is why index
  // 5 is velocity-t.svg and index 6 is velocity-t.csv.
  EXPECT_EQ(json.at("files")[0].get<std::string>(), stem + ".svg");
  EXPECT_EQ(json.at("files")[5].get<std::string>(), stem + "-velocity-t.svg");
  EXPECT_EQ(json.at("files")[6].get<std::string>(), stem + "-velocity-t.csv");

  // Eight points in two strokes of four: a header and one line per point.
  const std::string csv(AsText(test::ReadFile(stem + "-velocity-pts.csv")));
  // The CSV starts with its header, then position 0 with an empty value and the pen up, then
  // position 1.
  EXPECT_EQ(csv.rfind("position,value,pen\n0,,up\n1,", 0), 0u) << csv;
  // 9 line endings: one for the header and one for each of the eight points.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
  const std::string graph = stem + "-motion-x-t.svg";
  EXPECT_EQ(test::Run("xmllint --noout " + Quote(graph) + " 2>&1"), 0);
  const std::string text(AsText(test::ReadFile(graph)));
  // The graph's title is the file stem, and its axis carries the label X-Richtung.
  EXPECT_NE(text.find(">signed.pdf_Customer_001</text>"), std::string::npos);
  EXPECT_NE(text.find(">X-Richtung</text>"), std::string::npos);
  ASSERT_EQ(test::Run("rsvg-convert -o " + Quote(dir / "x.png") + " " + Quote(graph)), 0);
  auto image = test::ReadPng(dir / "x.png");
  ASSERT_TRUE(image);
  // The drawn graph has the fixed width that graph export uses.
  EXPECT_EQ(image->width, kGraphFileWidth);

  // Again: every file gets a new name, none is replaced.
  CliRun again = Cli(render + " --graphs --json");
  ASSERT_EQ(again.status, 0) << again.err;
  // The second run finds the earlier files and adds "-2" before the extension instead of replacing
  // them.
  EXPECT_EQ(ReadOutput(again.out).at("files")[5].get<std::string>(), stem + "-velocity-t-2.svg");

  // --graphs belongs to render only.
  EXPECT_EQ(Cli("show " + Quote(pdf) + " --graphs").status, 2);
}

}  // namespace
}  // namespace kv
