// The pad-type table of PadCapture over recording components: which
// component each pad type reaches, with which model or mode, and how failed
// captures of the multi-model and the type-21 component are reported.
#include <gtest/gtest.h>

#include <map>

#include "app/pad_capture.h"
#include "components/component_status.h"
#include "support/scripted_port.h"

namespace kv {
namespace {

// Logs every call; answers as the test sets it.
class RecordingPad : public PadCaptureComponent {
 public:
  // The log is held by reference and shared by every pad of one Pads, so all their calls land in
  // one list in the order they happen. The number tags each entry so the list shows which
  // component was reached.
  explicit RecordingPad(std::vector<std::string>& log, int number) : log_(log), number_(number) {}

  Status ApplySetting(std::int32_t value) override { return Log("setting " + std::to_string(value)); }
  Status SelectModel(std::int32_t model) override { return Log("model " + std::to_string(model)); }
  Status SetMode(std::int32_t mode) override { return Log("mode " + std::to_string(mode)); }
  Status SetPrompt(const std::string& text) override { return Log("prompt " + text); }
  // Only Capture answers with a scripted status; every other call answers kOk through Log.
  Status Capture() override {
    Log("capture");
    return captureResult;
  }
  std::string LastErrorText() const override { return errorText; }
  // Writes "pad n" so a check can tell which component answered, e.g. component 5 gives "pad 5".
  Status ReadPadInfo(std::string& info) override {
    Log("info");
    info = "pad " + std::to_string(number_);
    return kOk;
  }
  Status ReadSignData(Bytes& record) override {
    Log("data");
    record = {1, 2, 3};
    return kOk;
  }

  // Public so a case can script a failed capture: captureResult is what Capture returns, and
  // errorText is what LastErrorText reports.
  Status captureResult = kOk;
  std::string errorText;

 private:
  // Prefixes the pad number, so pad 3 given the value 5 logs "#3 setting 5".
  Status Log(const std::string& call) {
    log_.push_back("#" + std::to_string(number_) + " " + call);
    return kOk;
  }
  std::vector<std::string>& log_;
  int number_;
};

struct Pads {
  // Makes one RecordingPad per slot, numbered slot + 1, and skips any number listed in missing.
  // The PadCapture owns the pads, while the map keeps raw pointers by number, e.g. Pads({5})
  // leaves slot 4 empty and puts no key 5 in the map.
  explicit Pads(std::initializer_list<int> missing = {}) {
    PadComponents components;
    for (int slot = 0; slot < kPadComponentCount; ++slot) {
      // missing holds 1-based component numbers, not slot indexes.
      if (std::find(missing.begin(), missing.end(), slot + 1) != missing.end()) continue;
      auto pad = std::make_unique<RecordingPad>(log, slot + 1);
      pads[slot + 1] = pad.get();
      components[slot] = std::move(pad);
    }
    // Building the PadCapture already writes to the log (see the next test), so checks of later
    // calls must clear it first.
    capture = std::make_unique<PadCapture>(std::move(components), Messenger{port, Language::English});
  }
  // Declared before capture, so the log is destroyed after the pads that capture owns, which still
  // refer to it.
  std::vector<std::string> log;
  std::map<int, RecordingPad*> pads;
  test::ScriptedPort port;
  std::unique_ptr<PadCapture> capture;
};

// Only components 3, 4, 5 and 7 get the value 5 at creation, in that order.
TEST(PadCapture, FourComponentsGetTheSettingValueFiveAtCreation) {
  Pads pads;
  EXPECT_EQ(pads.log, (std::vector<std::string>{"#3 setting 5", "#4 setting 5", "#5 setting 5", "#7 setting 5"}));
}

// Each row gives a pad type, the model passed to Select, the component it reaches, and the
// resulting active type. Types 0, 1 and 6 select a fixed model on component 1, and type 30 passes
// the caller's model, e.g. 11 gives "#1 model 11" and active type 1.
TEST(PadCapture, EveryPadTypeReachesItsComponent) {
  struct Row {
    int padType;
    int model;  // the caller's, used by pad type 30
    int component;
    const char* select;  // what Select calls on the component, or ""
    int active;
    const char* mode;  // the mode switch before prompt and capture, or ""
    bool info;
  } rows[] = {
      {0, -1, 1, "#1 model 16", 0, "", true},   {1, -1, 1, "#1 model 2", 1, "", true},
      {6, -1, 1, "#1 model 10", 6, "", true},   {30, 11, 1, "#1 model 11", 1, "", true},
      {10, -1, 2, "", 10, "", true},            {20, -1, 3, "", 20, "", false},
      {4, -1, 4, "", 4, "", false},             {2, -1, 5, "", 2, "#5 mode 0", true},
      {3, -1, 5, "", 3, "#5 mode 1", true},     {5, -1, 6, "", 5, "", false},
      {21, -1, 7, "", 21, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.padType);
    Pads pads;
    // Drops the "setting 5" entries from construction so the log holds only this row's calls.
    pads.log.clear();
    ASSERT_TRUE(pads.capture->Select(row.padType, row.model));
    EXPECT_EQ(pads.capture->activeType(), row.active);
    EXPECT_EQ(pads.capture->SetPrompt("Please sign it"), kOk);
    EXPECT_EQ(pads.capture->Capture(), kOk);
    std::string info = "stale";
    // Types 20, 4 and 5 have no information: ReadInfo gives kFail, empties the stale text and
    // makes no "info" call.
    Status infoResult = pads.capture->ReadInfo(info);
    Bytes data;
    EXPECT_EQ(pads.capture->ReadSignData(&data), kOk);
    EXPECT_EQ(data, (Bytes{1, 2, 3}));

    // The expected order for type 2 is "#5 mode 0", "#5 prompt Please sign it", "#5 mode 0", "#5
    // capture", "#5 info", "#5 data". The mode switch comes both before the prompt and before the
    // capture.
    const std::string pad = "#" + std::to_string(row.component) + " ";
    std::vector<std::string> expected;
    if (*row.select) expected.push_back(row.select);
    if (*row.mode) expected.push_back(row.mode);
    expected.push_back(pad + "prompt Please sign it");
    if (*row.mode) expected.push_back(row.mode);
    expected.push_back(pad + "capture");
    if (row.info) expected.push_back(pad + "info");
    expected.push_back(pad + "data");
    EXPECT_EQ(pads.log, expected);
    EXPECT_EQ(infoResult, row.info ? kOk : kFail);
    EXPECT_EQ(info, row.info ? "pad " + std::to_string(row.component) : "");
    EXPECT_TRUE(pads.port.messages.empty());
  }
}

TEST(PadCapture, UnknownTypesMissingComponentsAndNoActivePad) {
  Pads pads({5});
  // -1, 7, 8, 11 and 31 are not in the table, and 2 and 3 fail only because component 5 is
  // missing.
  for (int type : {-1, 7, 8, 11, 31, 2, 3}) EXPECT_FALSE(pads.capture->Select(type, 1)) << type;
  EXPECT_EQ(pads.capture->activeType(), -1);
  EXPECT_EQ(pads.capture->SetPrompt("x"), kNoActivePad);
  EXPECT_EQ(pads.capture->Capture(), kNoActivePad);
  Bytes data;
  EXPECT_EQ(pads.capture->ReadSignData(&data), kNoActivePad);
  std::string info = "stale";
  // Without an active pad, ReadInfo answers kFail rather than kNoActivePad, and it still clears
  // the output.
  EXPECT_EQ(pads.capture->ReadInfo(info), kFail);
  EXPECT_EQ(info, "");
  // A failed Select leaves no pad active, even after a good one.
  ASSERT_TRUE(pads.capture->Select(10, 0));
  EXPECT_FALSE(pads.capture->Select(3, 0));
  EXPECT_EQ(pads.capture->Capture(), kNoActivePad);
  ASSERT_TRUE(pads.capture->Select(10, 0));
  // A null output is refused with kInvalidArg even while a pad is active.
  EXPECT_EQ(pads.capture->ReadSignData(nullptr), kInvalidArg);
}

// Component 1 with the exact text "PAD Device Error!" turns a failure into -3 with message 2003.
// Type 21 maps -97 to -3 with 2004 and -96 to -3 with 2003, and every other status passes through
// unchanged.
TEST(PadCapture, FailedCapturesThatMeanNoPadAreReported) {
  struct Case {
    int padType;
    int component;
    Status result;
    const char* errorText;
    Status expected;
    std::vector<int> messages;
  } cases[] = {
      {0, 1, kFail, "PAD Device Error!", -3, {2003}},
      {1, 1, kFail, "PAD Device Error!", -3, {2003}},
      {6, 1, kFail, "Some other error", kFail, {}},
      {6, 1, kFail, "pad device error!", kFail, {}},  // the text must match exactly
      {10, 2, kFail, "PAD Device Error!", kFail, {}},  // only the multi-model component says it this way
      {21, 7, -97, "", -3, {2004}},
      {21, 7, -96, "", -3, {2003}},
      {21, 7, -5, "", -5, {}},
      {2, 5, -96, "", -96, {}},
      {21, 7, 1, "", 1, {}},  // positive is captured
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.padType) + " " + std::to_string(c.result) + " " + c.errorText);
    Pads pads;
    ASSERT_TRUE(pads.capture->Select(c.padType, 0));
    // The component number must be the one this type reaches in the routing table above.
    RecordingPad* pad = pads.pads[c.component];
    pad->captureResult = c.result;
    pad->errorText = c.errorText;
    EXPECT_EQ(pads.capture->Capture(), c.expected);
    EXPECT_EQ(pads.port.MessageIds(), c.messages);
    for (const UiMessage& m : pads.port.messages) {
      EXPECT_EQ(m.icon, BoxIcon::Stop);
      EXPECT_EQ(m.caption, "Valdrone Keldra Vista");
    }
  }
}

}  // namespace
}  // namespace kv
