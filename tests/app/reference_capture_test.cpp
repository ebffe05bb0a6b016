// The pad configuration of the signing product and the capture of a
// reference signature, through the program's own pad components: the
// on-screen pad of a scripted port and the scripted pad of the settings.
#include <gtest/gtest.h>

#include "app/pad_components.h"
#include "app/reference_capture.h"
#include "biometric/point_decoder.h"
#include "components/family_pad_component.h"
#include "support/kit_documents.h"

namespace kv {
namespace {

using Result = PadCaptureAnswer::Result;

// An empty options string writes no file, so the empty case tests a missing file, not an empty
// group.
void WriteOptions(test::SessionHarness& h, const std::string& options) {
  if (!options.empty()) test::WriteFile(h.dir / "pad-options.ini", "[Options]\n" + options);
}

// PadType maps 0→10, 1→2, 2→3, 3→20, 4→4, 7→5 and 8→21. With 5 the type is 30, and the subtype
// comes from the numeric TP_PadType and TP_LCD, e.g. 1 and 1 give 11, 6 and 0 give 6, and missing
// gives 0. Any other number shows 2017 and falls back to type 2. A text value or a missing PadType
// falls back silently, and the subtype stays -1 outside type 30.
TEST(ReadPadConfiguration, MapsThePadOptionsOfTheSigningProduct) {
  struct Case {
    const char* options;  // the [Options] group; empty: no file
    bool found;
    int padType;
    int subtype;
    std::vector<int> messages;
  } cases[] = {
      {"", false, 2, -1, {}},
      {"PadType=0\n", true, 10, -1, {}},
      {"PadType=1\n", true, 2, -1, {}},
      {"PadType=2\n", true, 3, -1, {}},
      {"PadType=3\n", true, 20, -1, {}},
      {"PadType=4\n", true, 4, -1, {}},
      {"PadType=7\n", true, 5, -1, {}},
      {"PadType=8\n", true, 21, -1, {}},
      {"PadType=5\nTP_PadType=1\nTP_LCD=1\n", true, 30, 11, {}},
      {"PadType=5\nTP_PadType=6\nTP_LCD=0\n", true, 30, 6, {}},
      {"PadType=5\n", true, 30, 0, {}},
      {"PadType=5\nTP_PadType=\"3\"\nTP_LCD=\"1\"\n", true, 30, 0, {}},  // text options count as absent
      {"PadType=6\n", true, 2, -1, {2017}},
      {"PadType=9\n", true, 2, -1, {2017}},
      {"PadType=4294967295\n", true, 2, -1, {2017}},  // -1 as the unsigned value it is
      {"PadType=-3\n", true, 2, -1, {2017}},
      {"PadType=\"5\"\n", true, 2, -1, {}},  // text: ignored, no message
      {"PadType=five\n", true, 2, -1, {}},
      {"TP_PadType=1\n", true, 2, -1, {}},  // no PadType at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    test::SessionHarness h;
    WriteOptions(h, c.options);
    // found reports only that the file exists; it stays true when PadType is unusable.
    EXPECT_EQ(ReadPadConfiguration(*h.session), c.found);
    EXPECT_EQ(h.session->configuredPadType, c.padType);
    EXPECT_EQ(h.session->padSubtype, c.subtype);
    EXPECT_EQ(h.port.MessageIds(), c.messages);
    for (const UiMessage& m : h.port.messages) EXPECT_EQ(m.icon, BoxIcon::Stop);
  }
}

// For each family the screen pad is asked with that family's hwType and area. A cancel, a missing
// pad or a missing driver all end in 2020, which the multi-model LCD pad and the type-21 pad
// precede with 2003, or 2004 for the missing driver. A record without points or with points only
// at the origin also fails with 2020, and data that does not decode fails with 2021.
TEST(CaptureReference, TheOnScreenPadOfEachConfiguredFamily) {
  test::TempDir kit;
  const Bytes record = test::KitRecord(kit, R"({"format": 10, "hwType": 101, "strokes": 2, "points": 30})");
  const Bytes noPoints = test::KitRecord(kit, R"({"format": 10, "strokeData": []})");
  const Bytes originOnly = test::KitRecord(kit, R"({"format": 10, "strokeData": [[[0, 0, 5, 0], [0, 0, 6, 4]]]})");
  const Bytes garbage = {'n', 'o', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};
  struct Case {
    const char* label;
    const char* options;
    Result answer;
    Bytes record;
    std::vector<int> messages;
    // What the pad was asked for.
    std::int16_t hwType;
    PadArea area;
  } cases[] = {
      {"default pad, cancelled", "", Result::Cancelled, {}, {2020}, 101, {3200, 1800, 1000}},
      {"default pad, no screen", "", Result::NoPad, {}, {2020}, 101, {3200, 1800, 1000}},
      {"second mode of the shared pad", "PadType=2\n", Result::Cancelled, {}, {2020}, 102, {3200, 1800, 1000}},
      {"multi-model LCD pad, no screen", "PadType=5\nTP_PadType=1\nTP_LCD=1\n", Result::NoPad, {}, {2003, 2020}, 57,
       {5000, 1000, 1000}},
      {"multi-model pad, no driver", "PadType=5\nTP_PadType=16\n", Result::NoDriver, {}, {2020}, 57,
       {2500, 2000, 1000}},
      {"basalt pad, no screen", "PadType=0\n", Result::NoPad, {}, {2020}, 58, {2150, 1700, 1000}},
      {"type-21 pad, no screen", "PadType=8\n", Result::NoPad, {}, {2003, 2020}, 111, {2400, 1500, 1000}},
      {"type-21 pad, no driver", "PadType=8\n", Result::NoDriver, {}, {2004, 2020}, 111, {2400, 1500, 1000}},
      {"unknown pad, then the default", "PadType=6\n", Result::Cancelled, {}, {2017, 2020}, 101, {3200, 1800, 1000}},
      {"a signature without points", "", Result::Captured, noPoints, {2020}, 101, {3200, 1800, 1000}},
      {"points only at the origin", "", Result::Captured, originOnly, {2020}, 101, {3200, 1800, 1000}},
      {"data that does not decode", "", Result::Captured, garbage, {2021}, 101, {3200, 1800, 1000}},
      {"captured", "PadType=3\n", Result::Captured, record, {}, 20, {2560, 1600, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::SessionHarness h;
    WriteOptions(h, c.options);
    // Exactly one answer is queued, so the single request can be checked on failures as well;
    // "mouse" is the device text.
    h.port.padAnswers.push_back({c.answer, c.record, "mouse"});
    const bool captured = CaptureReference(*h.session);
    // A capture counts as successful exactly in the cases that show no message.
    EXPECT_EQ(captured, c.messages.empty());
    EXPECT_EQ(h.port.MessageIds(), c.messages);
    ASSERT_EQ(h.port.padRequests.size(), 1u);
    const PadCaptureRequest& request = h.port.padRequests[0];
    EXPECT_EQ(request.prompt, "Please sign it");
    EXPECT_EQ(request.hwType, c.hwType);
    EXPECT_EQ(request.area.width, c.area.width);
    EXPECT_EQ(request.area.height, c.area.height);
    if (captured) {
      EXPECT_EQ(h.session->referenceSignature, c.record);
      // The pad type follows the captured record.
      EXPECT_EQ(h.session->configuredPadType, 101);
      // Pad type 20 has no information text.
      EXPECT_EQ(h.session->referencePadInfo, "");
    } else {
      EXPECT_TRUE(h.session->referenceSignature.empty());
    }
  }
}

TEST(CaptureReference, PadInformationPromptLanguageAndAMissingComponent) {
  test::TempDir kit;
  const Bytes record = test::KitRecord(kit, R"({"format": 10, "hwType": 58, "points": 20})");
  {
    test::SessionHarness h;
    // The pad information joins the model name for hwType 58 and the answer's device text with ",
    // ".
    h.port.padAnswers.push_back({Result::Captured, record, "pen (Stylus)"});
    ASSERT_TRUE(CaptureReference(*h.session));
    EXPECT_EQ(h.session->referencePadInfo, "Valdrone Lumen Pad, pen (Stylus)");
    EXPECT_EQ(h.session->configuredPadType, 58);
  }
  {
    test::TempDir dir;
    test::ScriptedPort port;
    // The session is assembled by hand so one pad component can be removed. Index 4 is the fifth
    // component, the one type 2 reaches in the pad routing.
    SessionComponents components = StandardComponents();
    components.padOptionsFile = dir / "none.ini";
    components.pads = StandardPadComponents(port, "");
    components.pads->at(4).reset();  // the pad of the default type 2 could not be made
    Session session(port, std::move(components), {dir / "s.ini", false, Language::German});
    // With no options file the default type 2 is used, and since its component is gone, 2018 is
    // shown before the port is asked for anything.
    EXPECT_FALSE(CaptureReference(session));
    EXPECT_EQ(port.MessageIds(), std::vector<int>{2018});
    EXPECT_TRUE(port.padRequests.empty());
    EXPECT_EQ(port.messages[0].text, LoadString(MessageId{2018}, Language::German));
    // German prompt on a pad that is there.
    test::WriteFile(dir / "none.ini", "[Options]\nPadType=0\n");
    // No pad answer is queued, so this capture fails; only the German prompt of its request
    // matters here.
    EXPECT_FALSE(CaptureReference(session));
    ASSERT_EQ(port.padRequests.size(), 1u);
    EXPECT_EQ(port.padRequests[0].prompt, "Bitte unterschreiben");
  }
}

// With the screen pad switched off, the record comes from the file named by ScriptedRecord in the
// settings. A missing file gives 2020, preceded by 2003 on the type-21 pad, and a file that is not
// a record gives 2021.
TEST(CaptureReference, TheScriptedPadOfTheSettings) {
  test::TempDir kit;
  const Bytes record = test::KitRecord(kit, R"({"format": 10, "hwType": 111, "strokes": 3, "points": 45})");
  struct Case {
    const char* label;
    const char* options;
    const char* file;  // written beside the settings; nullptr: none there
    Bytes content;
    std::vector<int> messages;
  } cases[] = {
      {"missing file", "", nullptr, {}, {2020}},
      {"missing file on the type-21 pad", "PadType=8\n", nullptr, {}, {2003, 2020}},
      {"file that is no record", "", "bad.sdb", {1, 2, 3, 4}, {2021}},
      {"a record", "PadType=8\n", "good.sdb", record, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempDir dir;
    // The missing case still names a path in the settings; the file is simply never written.
    const std::string file = dir / (c.file ? c.file : "missing.sdb");
    if (c.file) test::WriteFile(file, c.content);
    test::WriteFile(dir / "s.ini", "[Settings]\nShowStats=0\n[Pad]\nScriptedRecord=" + file + "\n");
    if (*c.options) test::WriteFile(dir / "options.ini", std::string("[Options]\n") + c.options);
    test::ScriptedPort port;
    port.screenPad = false;
    SessionComponents components = StandardComponents();
    components.padOptionsFile = dir / "options.ini";
    Session session(port, std::move(components), {dir / "s.ini", false, Language::English});
    EXPECT_TRUE(session.PadConfigured());
    EXPECT_EQ(CaptureReference(session), c.messages.empty());
    EXPECT_EQ(port.MessageIds(), c.messages);
    EXPECT_TRUE(port.padRequests.empty());  // the screen pad is never asked
    if (c.messages.empty()) {
      EXPECT_EQ(session.referenceSignature, record);
      EXPECT_EQ(session.configuredPadType, 111);
      // The information names the model for hwType 111 and the scripted file's path.
      EXPECT_EQ(session.referencePadInfo, "Valdrone Cobalt Pad, scripted record " + file);
    }
  }
}

// With the screen pad off and no ScriptedRecord in the settings, the session offers no pad.
TEST(CaptureReference, NoPadOfferedWithoutScreenOrScriptedRecord) {
  test::TempDir dir;
  test::ScriptedPort port;
  port.screenPad = false;
  Session session(port, StandardComponents(), {dir / "s.ini", false, Language::English});
  EXPECT_FALSE(session.PadConfigured());
}

}  // namespace
}  // namespace kv
