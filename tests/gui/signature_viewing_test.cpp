// The viewing dialog driven offscreen: both layouts and their texts, the
// start-up calls on the drawing controls, the results, ">" and the failures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "gui/fake_drawing.h"
#include "support/test_files.h"
#include "view/qt/signature_drawing_widget.h"
#include "graphs/qt/graph_dialog.h"
#include "view/qt/signature_viewing.h"
#include "view/stroke_records.h"
#include "base/ini_file.h"
#include "support/build_paths.h"

namespace kv {
namespace {

using Dialog = CSignatureViewing;

// Static, so every call returns the same bytes and the size built into RecordCall stays the same
// across calls.
const Bytes& Record() {
  static const Bytes record = test::StrokeRecord({{{100, 100, 400, 0}, {600, 300, 500, 8}, {900, 200, 300, 16}}});
  return record;
}
// The second argument {21} is what later shows as the reference's own pad, "HW-Type: 21" and
// padType 21.
const Bytes& Reference() {
  static const Bytes record = test::StrokeRecord({{{100, 700, 400, 0}, {600, 300, 500, 8}}}, {21});
  return record;
}
// The expected log entry for a record handed to a fake drawing control: "record" followed by the
// byte count.
std::string RecordCall(const Bytes& record) { return "record " + std::to_string(record.size()); }

// The six texts the single layout shows in its read-only boxes.
const SignatureInfo kInfo{"Adobe.PPKLite", "15.04.2013 09:30:05", "Valdrone Basalt Pad", "Anna Berg",
                          "FRONTDESK-07", "54000123"};

// Each test gets fresh fake drawing controls and an empty message list. Loops that reuse the
// fixture reset them by hand.
class Viewing : public ::testing::Test {
 protected:
  // Drawing controls come from the fakes, and message boxes are collected instead of shown, so
  // tests can check both without blocking on a modal box.
  ViewingSetup Setup(Language language = Language::English) {
    ViewingSetup setup;
    setup.language = language;
    setup.makeDrawing = fakes.Factory();
    setup.showMessage = [this](QWidget*, const UiMessage& m) { messages.push_back(m); };
    return setup;
  }
  // QDialog::open shows the dialog window-modal and returns at once, so start-up has already run
  // when the test inspects the dialog.
  std::unique_ptr<Dialog> Open(const SignatureView& view, ViewingSetup setup) {
    auto dialog = Dialog::ForView(view, std::move(setup));
    dialog->open();
    return dialog;
  }
  // The reference record is filled only when compare is true; otherwise it is left empty.
  static SignatureView View(Bytes record, bool compare = false, bool showStats = false, int secondMode = 0) {
    SignatureView view;
    view.info = kInfo;
    view.record = std::move(record);
    view.compare = compare;
    view.reference = compare ? Reference() : Bytes{};
    view.showStats = showStats;
    view.secondMode = secondMode;
    return view;
  }

  test::FakeDrawings fakes;
  std::vector<UiMessage> messages;
};

// Returns "(none)" when the control is missing or is none of the three kinds, so a failed
// comparison prints something readable.
QString TextOf(const Dialog& d, int id) {
  QWidget* w = d.Control(id);
  if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  return "(none)";
}

// The label a screen reader gives a text box.
QString LabelOf(const Dialog& d, int id) {
  // Qt links a label to its field through buddy(); the first label whose buddy is the control is
  // taken.
  for (QLabel* label : d.findChildren<QLabel*>())
    if (label->buddy() == d.Control(id)) return label->text();
  return "(no label)";
}

// A missing control counts as neither visible nor enabled. Tests that need a control to be absent
// check Control(id) against nullptr instead.
bool Visible(const Dialog& d, int id) { return d.Control(id) != nullptr && d.Control(id)->isVisible(); }
bool Enabled(const Dialog& d, int id) { return d.Control(id) != nullptr && d.Control(id)->isEnabled(); }

TEST_F(Viewing, SingleLayoutInBothLanguages) {
  struct Case {
    Language language;
    const char* title;
    std::vector<const char*> labels;  // 1012, 1013, 1014, 1023, 1024, 1025
    const char* next;
    const char* graph;
  };
  const Case cases[] = {
      {Language::English, "Signature viewing", {"Version:", "Timestamp:", "Pad type:", "User:", "PC:", "PadID:"},
       "Next", "Show the biometry graph\nfor the signature"},
      {Language::German, "Unterschriftsanzeige",
       {"Version:", "Zeitstempel:", "Pad-Typ:", "Benutzer:", "PC:", "Pad-ID:"}, "Weiter",
       "Biometrie-Grafik der\nUnterschrift anzeigen"},
  };
  // Same order as the labels in each case and as the texts below, so index i matches all three.
  const int boxes[] = {1012, 1013, 1014, 1023, 1024, 1025};
  for (const Case& c : cases) {
    auto d = Open(View(Record()), Setup(c.language));
    EXPECT_EQ(d->layoutId(), 103);
    EXPECT_EQ(d->windowTitle(), c.title);
    const std::string texts[] = {kInfo.version, kInfo.timestamp, kInfo.padType, kInfo.user, kInfo.pc, kInfo.padId};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(boxes[i]);
      EXPECT_EQ(TextOf(*d, boxes[i]).toStdString(), texts[i]);
      EXPECT_EQ(LabelOf(*d, boxes[i]), c.labels[i]);
      auto* box = qobject_cast<QLineEdit*>(d->Control(boxes[i]));
      ASSERT_NE(box, nullptr);
      // The boxes must be read-only and yet enabled.
      EXPECT_TRUE(box->isReadOnly() && box->isEnabled());
    }
    EXPECT_EQ(TextOf(*d, 1), c.next);
    EXPECT_EQ(TextOf(*d, 1028), ">");
    EXPECT_FALSE(d->Control(1028)->accessibleName().isEmpty());
    EXPECT_EQ(TextOf(*d, 1017), c.graph);
    // Controls fall into three states: shown, present but hidden, and not created at all (Control
    // returns nullptr).
    for (int id : {1, 2, 1003, 1017, 1028}) EXPECT_TRUE(Visible(*d, id)) << id;
    for (int id : {1004, 1016, 1021, 1022, 1026}) EXPECT_FALSE(Visible(*d, id)) << id;
    for (int id : {1015, 1019, 1020}) EXPECT_EQ(d->Control(id), nullptr) << id;
    EXPECT_TRUE(Enabled(*d, 1017));
  }
}

TEST_F(Viewing, ComparisonLayoutShowsBothSignatures) {
  auto d = Open(View(Record(), true), Setup());
  EXPECT_EQ(d->layoutId(), 135);
  EXPECT_EQ(d->windowTitle(), "Signature viewing");
  EXPECT_EQ(TextOf(*d, 1), "OK");
  EXPECT_EQ(TextOf(*d, 2), "Cancel");
  // The comparison layout adds the reference's boxes 1015, 1019 and 1020 and the graph buttons
  // 1021 and 1022.
  for (int id : {1, 2, 1003, 1004, 1012, 1013, 1014, 1015, 1019, 1020, 1017, 1022, 1021})
    EXPECT_TRUE(Visible(*d, id)) << id;
  EXPECT_FALSE(Visible(*d, 1016));
  EXPECT_FALSE(Visible(*d, 1026));
  // These single-layout controls, including the ">" button, are not created in the comparison
  // layout.
  for (int id : {1023, 1024, 1025, 1028}) EXPECT_EQ(d->Control(id), nullptr) << id;
  EXPECT_EQ(TextOf(*d, 1012).toStdString(), kInfo.version);
  EXPECT_EQ(TextOf(*d, 1014).toStdString(), kInfo.padType);
  EXPECT_EQ(LabelOf(*d, 1019), "Timestamp:");
  EXPECT_EQ(TextOf(*d, 1020), "HW-Type: 21");  // the reference's own pad
  EXPECT_EQ(TextOf(*d, 1021), "Compare the biometry graphs");
}

TEST_F(Viewing, StartUpSetsModesBeforeRecords) {
  const std::string record = RecordCall(Record()), reference = RecordCall(Reference());
  struct Case {
    bool compare, showStats;
    int secondMode;
    std::vector<std::string> left, right;
  };
  // Whenever a mode is set, it reaches a control before its record. With compare on, the right
  // control gets mode secondMode, and showStats adds a mode 2 on each side after that.
  const Case cases[] = {
      {false, false, 0, {record}, {}},
      {false, true, 1, {"mode 2", record}, {}},
      {true, false, 0, {record}, {"mode 0", reference}},
      {true, false, 1, {record}, {"mode 1", reference}},
      // With the figures on, both end in mode 2 whatever secondMode says.
      {true, true, 1, {"mode 2", record}, {"mode 1", "mode 2", reference}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.compare << c.showStats << c.secondMode);
    // Assigning a fresh FakeDrawings clears the call logs, since the fixture lives through every
    // case of the loop.
    fakes = {};
    auto d = Open(View(Record(), c.compare, c.showStats, c.secondMode), Setup());
    EXPECT_EQ(fakes.Calls(0), c.left);
    EXPECT_EQ(fakes.Calls(1), c.right);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(Viewing, ResultsThroughOpenAndThroughExec) {
  struct Case {
    bool compare;
    int button;  // 0: the Escape key
    int result;
    std::vector<std::string> leftAfter, rightAfter;  // calls after start-up
  };
  // Escape gives 2 like Cancel. Button 1016 gives -5 and closes neither drawing control, while
  // every other way of leaving closes each control in use.
  const Case cases[] = {
      {false, 1, 1, {"close"}, {}},   {false, 2, 2, {"close"}, {}},          {false, 0, 2, {"close"}, {}},
      {true, 1, 1, {"close"}, {"close"}}, {true, 2, 2, {"close"}, {"close"}}, {false, 1016, -5, {}, {}},
  };
  for (const Case& c : cases) {
    // Each case runs twice: open() returns and the press is handled at once, while exec() runs its
    // own event loop until the dialog finishes.
    for (bool modal : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.compare << " " << c.button << (modal ? " exec" : " open"));
      fakes = {};
      ViewingSetup setup = Setup();
      setup.padConfigured = true;
      auto d = Dialog::ForView(View(Record(), c.compare), setup);
      QSignalSpy finished(d.get(), &QDialog::finished);
      // Escape goes to the dialog itself; every other case clicks the numbered button.
      auto press = [&] {
        if (c.button == 0)
          QTest::keyClick(d.get(), Qt::Key_Escape);
        else
          QTest::mouseClick(static_cast<QAbstractButton*>(d->Control(c.button)), Qt::LeftButton);
      };
      // Call counts at the end of start-up, so only calls caused by the press are compared.
      std::size_t startUpCalls[2] = {};
      auto noteStartUp = [&] {
        for (std::size_t n = 0; n < 2; ++n) startUpCalls[n] = fakes.Calls(n).size();
      };
      int result = 0;
      if (modal) {
        // exec() blocks in its own loop, so the press is queued on a zero-delay timer that runs
        // inside that loop after start-up.
        QTimer::singleShot(0, d.get(), [&] { noteStartUp(); press(); });
        result = d->exec();
      } else {
        d->open();
        noteStartUp();
        press();
        // QTest delivers the click at once, so with open() the dialog has already finished and
        // result() holds its code.
        result = d->result();
      }
      EXPECT_EQ(result, c.result);
      // Exactly one finished signal, carrying the same code that result() or exec() gave.
      ASSERT_EQ(finished.count(), 1);
      EXPECT_EQ(finished[0][0].toInt(), c.result);
      EXPECT_FALSE(d->isVisible());
      for (std::size_t n = 0; n < 2; ++n) {
        std::vector<std::string> calls = fakes.Calls(n);
        // The calls made after start-up: the slice past the counts noted before the press.
        std::vector<std::string> after(calls.begin() + static_cast<std::ptrdiff_t>(startUpCalls[n]), calls.end());
        EXPECT_EQ(after, n == 0 ? c.leftAfter : c.rightAfter) << "control " << n;
      }
    }
  }
}

// The port reads the codes above as its results; a dialog closed in a way
// this one never closes (QDialog::Rejected) stops the walk rather than go on.
TEST(ViewingResult, CodesAndPortResultsMatchBothWays) {
  // Each dialog code maps to a result and back.
  const std::pair<int, ViewResult> pairs[] = {
      {1, ViewResult::Next}, {2, ViewResult::Cancel}, {-5, ViewResult::CaptureRequested}};
  for (const auto& [code, result] : pairs) {
    EXPECT_EQ(CSignatureViewing::ResultOf(code), result) << code;
    EXPECT_EQ(CSignatureViewing::DialogCode(result), code) << code;
  }
  // QDialog::Rejected (0) maps to Cancel in one direction only, since DialogCode(Cancel) gives 2.
  EXPECT_EQ(CSignatureViewing::ResultOf(QDialog::Rejected), ViewResult::Cancel);
}

// Each click of ">" sends mode 0 and then mode 1 to the left control only. The dialog stays open
// and its texts are unchanged.
TEST_F(Viewing, ReplayButtonRestartsTheLeftDrawingOnly) {
  auto d = Open(View(Record()), Setup());
  const std::vector<std::string> startUp = fakes.Calls(0);
  auto* replay = static_cast<QAbstractButton*>(d->Control(1028));
  QTest::mouseClick(replay, Qt::LeftButton);
  QTest::mouseClick(replay, Qt::LeftButton);
  std::vector<std::string> expected = startUp;
  for (const char* call : {"mode 0", "mode 1", "mode 0", "mode 1"}) expected.push_back(call);
  EXPECT_EQ(fakes.Calls(0), expected);
  EXPECT_TRUE(fakes.Calls(1).empty());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(TextOf(*d, 1023).toStdString(), kInfo.user);
}

// The capture button shows only in the single layout with a pad configured, and its text is set
// either way.
TEST_F(Viewing, CaptureButtonOnlyWithAConfiguredPad) {
  for (bool pad : {false, true}) {
    ViewingSetup setup = Setup();
    setup.padConfigured = pad;
    auto d = Open(View(Record()), setup);
    EXPECT_EQ(Visible(*d, 1016), pad);
    EXPECT_EQ(TextOf(*d, 1016), "Capture the reference signature\nfrom pad");
    auto compare = Open(View(Record(), true), setup);
    EXPECT_FALSE(Visible(*compare, 1016));
  }
}

// An empty record stands for a signature that could not be decrypted. The drawing is hidden and
// disabled, and the error label 1026 shows the text in the dialog's language.
TEST_F(Viewing, ASignatureThatCouldNotBeDecryptedShowsTheErrorText) {
  for (Language language : {Language::English, Language::German}) {
    fakes = {};
    ViewingSetup setup = Setup(language);
    setup.padConfigured = true;
    auto d = Open(View(Bytes{}), setup);
    EXPECT_FALSE(Visible(*d, 1003));
    EXPECT_FALSE(Enabled(*d, 1003));
    EXPECT_TRUE(Visible(*d, 1026));
    EXPECT_EQ(TextOf(*d, 1026).toStdString(), language == Language::English
                                                  ? "Can not be decrypted!\n\nNOT POSSIBLE TO DISPLAY!"
                                                  : "Kann nicht entschlüsselt werden!\n\nANZEIGE NICHT MÖGLICH!");
    // Graph, capture, save and copy buttons are all disabled, since there is nothing to show.
    for (int id : {1016, 1017, 1021, 1022}) EXPECT_FALSE(Enabled(*d, id)) << id;
    for (const char* name : {"saveImageButton", "copyImageButton"})
      EXPECT_FALSE(d->findChild<QWidget*>(name)->isEnabled()) << name;
    // No call at all reaches the left drawing control.
    EXPECT_TRUE(fakes.Calls(0).empty());
    EXPECT_EQ(TextOf(*d, 1023).toStdString(), kInfo.user);  // the texts still show
    // Next still closes the dialog with code 1.
    QTest::mouseClick(static_cast<QAbstractButton*>(d->Control(1)), Qt::LeftButton);
    EXPECT_EQ(d->result(), 1);
  }
}

TEST_F(Viewing, AFailingDrawingControlIsReportedAndTheDialogStillOpens) {
  const std::string record = RecordCall(Record()), reference = RecordCall(Reference());
  struct Case {
    bool compare, showStats;
    std::vector<std::string> failOn;
    std::vector<std::string> left, right;  // calls made: the steps after the failure are skipped
  };
  // failOn names the call that fails, one entry per control in control order, and an empty entry
  // names none. The cases show the start-up order: left mode 2, right modes, left record, right
  // reference. A failure skips every later step.
  const Case cases[] = {
      {false, true, {"mode 2"}, {"mode 2"}, {}},
      {false, false, {record}, {record}, {}},
      {true, false, {"", "mode 0"}, {}, {"mode 0"}},
      {true, true, {record}, {"mode 2", record}, {"mode 0", "mode 2"}},
      {true, false, {"", reference}, {record}, {"mode 0", reference}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.compare << c.showStats << c.failOn.back());
    fakes = {};
    fakes.failOn = c.failOn;
    messages.clear();
    auto d = Open(View(Record(), c.compare, c.showStats), Setup());
    // One message however many steps were skipped.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(ToInt(messages[0].id), 2005);
    EXPECT_EQ(messages[0].text, "Errors in the InkView component");
    EXPECT_EQ(messages[0].caption, "Valdrone Keldra Vista");
    EXPECT_EQ(messages[0].icon, BoxIcon::Stop);
    EXPECT_EQ(fakes.Calls(0), c.left);
    EXPECT_EQ(fakes.Calls(1), c.right);
    EXPECT_TRUE(d->isVisible());
    // No override cursor is left once start-up ends, failure included.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the wait cursor is gone
  }
}

// With no factory the dialog builds its own SignatureDrawingWidget. The undecodable bytes give one
// 2005 message, and the widget stays visible with nothing to draw.
TEST_F(Viewing, TheRealDrawingRefusesARecordThatDoesNotDecode) {
  ViewingSetup setup = Setup();
  setup.makeDrawing = nullptr;
  auto d = Open(View(ToBytes("not a record")), setup);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(ToInt(messages[0].id), 2005);
  auto* drawing = qobject_cast<SignatureDrawingWidget*>(d->Control(1003));
  ASSERT_NE(drawing, nullptr);
  EXPECT_TRUE(drawing->isVisible());
  EXPECT_EQ(drawing->accessibleDescription(), "No points to draw");
}

// A record whose points are enciphered with the session's own point key is
// drawn and graphed with that key, not the built-in one.
TEST_F(Viewing, TheSessionsPointKeyDeciphersTheDrawingAndTheGraphs) {
  // The signkit tool reads the settings file and writes a record enciphered with its point key; it
  // must exit with 0.
  test::TempDir dir;
  const std::string settings = dir / "keys.ini", recordPath = dir / "record.bin";
  const std::string ini = "[FormatKeys]\nPointKey=" + std::string(112, '7') + "\n";
  test::WriteFile(settings, ini);
  ASSERT_EQ(test::Run(test::Quote(kv::test::BinDir() + "/signkit") + " record --blowfish --out " +
                      test::Quote(recordPath) + " --format-keys " + test::Quote(settings)),
            0);
  std::vector<std::string> problems;
  // The same ini text is parsed into the session's keys, with no problems reported.
  const FormatKeySettings keys = FormatKeySettings::FromIni(IniFile::Parse(ini), problems);
  ASSERT_TRUE(problems.empty());
  SignatureView view = View(test::ReadFile(recordPath));

  struct Case {
    const char* what;
    const FormatKeySettings* keys;
    bool drawn;
  };
  // With the session keys, the drawing and graphs get points and no message is shown. With nullptr
  // the built-in keys are used, no points decode, and a message is shown instead.
  for (const Case& c : {Case{"session keys", &keys, true}, Case{"built-in keys", nullptr, false}}) {
    SCOPED_TRACE(c.what);
    messages.clear();
    view.formatKeys = c.keys;
    ViewingSetup setup = Setup();
    setup.makeDrawing = nullptr;
    auto d = Open(view, setup);
    auto* drawing = qobject_cast<SignatureDrawingWidget*>(d->Control(1003));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->model().picture().points.empty(), !c.drawn);
    EXPECT_EQ(messages.empty(), c.drawn);
    // Opens the document graph window directly, without pressing a button.
    d->ShowGraphWindow(GraphWindowMode::Document);
    CGraphDlg* graphs = d->GraphWindow(GraphWindowMode::Document);
    ASSERT_NE(graphs, nullptr);
    EXPECT_EQ(graphs->upperPlot().rawData.UsablePoints() > 0, c.drawn);

    // Beside a reference (not enciphered, so decoded either way): the
    // document's figures and its comparison graph need the same keys.
    SignatureView compared = View(view.record, true);
    compared.formatKeys = c.keys;
    auto beside = Open(compared, setup);
    auto* strokes = beside->findChild<QLabel*>("figureDocument1");
    ASSERT_NE(strokes, nullptr);
    // An en dash marks a figure that could not be worked out. The document's figure depends on the
    // keys, while the reference always has its figures.
    EXPECT_EQ(strokes->text() != QString::fromUtf8("\u2013"), c.drawn) << strokes->text().toStdString();
    EXPECT_NE(beside->findChild<QLabel*>("figureReference1")->text(), QString::fromUtf8("\u2013"));
    beside->ShowGraphWindow(GraphWindowMode::Comparison);
    CGraphDlg* both = beside->GraphWindow(GraphWindowMode::Comparison);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->upperPlot().rawData.UsablePoints() > 0, c.drawn);
    EXPECT_GT(both->lowerPlot().rawData.UsablePoints(), 0);
  }
}

TEST_F(Viewing, SavesAndCopiesTheShownSignature) {
  test::TempDir dir;
  ViewingSetup setup = Setup();
  std::string path;
  // The picker returns whatever path holds when the button is clicked, since path is captured by
  // reference. One dialog thus serves all three saves.
  setup.pickImagePath = [&path](QWidget*) { return std::optional<std::string>(path); };
  auto d = Open(View(Record()), setup);
  auto* save = d->findChild<QAbstractButton*>("saveImageButton");
  ASSERT_NE(save, nullptr);

  path = dir / "signature.png";
  QTest::mouseClick(save, Qt::LeftButton);
  QImage png(QString::fromStdString(path), "PNG");
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(1000, 500));  // the pad's proportions, 2000 by 1000
  int ink = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) ink += png.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(ink, 1000);

  path = dir / "signature.svg";
  QTest::mouseClick(save, Qt::LeftButton);
  // xmllint --noout exits with 0 only for a well-formed XML file.
  EXPECT_EQ(test::Run("xmllint --noout " + path), 0);

  // A folder that is not there: the operator is told, nothing else happens.
  path = dir / "missing/signature.png";
  QTest::mouseClick(save, Qt::LeftButton);
  // Only the failed save left a message; the PNG and SVG saves gave none.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The image could not be saved as " + path + ".");
  EXPECT_EQ(messages[0].caption, "Valdrone Keldra Vista");

  // Cleared first, so an image left on the clipboard by anything else cannot pass the checks.
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(d->findChild<QAbstractButton*>("copyImageButton"), Qt::LeftButton);
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasImage());
  // The copy puts both a bitmap and SVG text (image/svg+xml) on the clipboard.
  EXPECT_TRUE(copied->data("image/svg+xml").startsWith("<?xml"));
}

void Click(const Dialog& d, int id) { QTest::mouseClick(static_cast<QAbstractButton*>(d.Control(id)), Qt::LeftButton); }

TEST_F(Viewing, GraphButtonOpensOneWindowThatGivesTheButtonBackWhenClosed) {
  ViewingSetup setup = Setup();
  setup.padConfigured = true;
  auto d = Open(View(Record()), setup);
  Click(*d, 1017);
  // A QPointer turns null once its object is deleted, which lets the test see the deferred
  // deletion below.
  QPointer<CGraphDlg> window = d->GraphWindow(GraphWindowMode::Document);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->formId(), 134);
  EXPECT_EQ(window->name1, "Signatur 1");
  // Three usable points, the three points of Record().
  EXPECT_EQ(window->upperPlot().rawData.UsablePoints(), 3u);
  // While it is open its buttons rest; asking again brings the same window.
  EXPECT_FALSE(Enabled(*d, 1017));
  EXPECT_FALSE(Enabled(*d, 1016));
  d->ShowGraphWindow(GraphWindowMode::Document);
  EXPECT_EQ(d->GraphWindow(GraphWindowMode::Document), window.data());
  EXPECT_EQ(d->findChildren<CGraphDlg*>().size(), 1);

  // Rejecting makes the dialog forget the window and re-enable both buttons at once. The object
  // itself goes only once deferred deletes run.
  window->reject();
  EXPECT_EQ(d->GraphWindow(GraphWindowMode::Document), nullptr);
  EXPECT_TRUE(Enabled(*d, 1017));
  EXPECT_TRUE(Enabled(*d, 1016));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window, nullptr);
  Click(*d, 1017);
  EXPECT_NE(d->GraphWindow(GraphWindowMode::Document), nullptr);
}

TEST_F(Viewing, ComparisonGraphButtonsOpenTheirOwnWindows) {
  auto d = Open(View(Record(), true), Setup());
  Click(*d, 1022);
  Click(*d, 1021);
  CGraphDlg* reference = d->GraphWindow(GraphWindowMode::Reference);
  CGraphDlg* both = d->GraphWindow(GraphWindowMode::Comparison);
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(reference->name1, "Vergleichsunterschrift");
  EXPECT_EQ(reference->padType1(), 21);  // the reference signature's pad
  EXPECT_EQ(both->formId(), 133);
  EXPECT_EQ(both->name1, "Unterschrift 1");
  EXPECT_EQ(both->name2, "Vergleichsunterschrift");
  EXPECT_EQ(both->padType1(), 58);
  EXPECT_EQ(both->padType2(), 21);
  EXPECT_FALSE(Enabled(*d, 1022));
  EXPECT_FALSE(Enabled(*d, 1021));
  // The document graph button stays enabled, since each kind of window is tracked separately.
  EXPECT_TRUE(Enabled(*d, 1017));
  EXPECT_EQ(d->GraphWindow(GraphWindowMode::Document), nullptr);

  // The windows still open go with the dialog.
  QPointer<CGraphDlg> left(reference), right(both);
  // Destroying the dialog deletes the graph windows still open with it straight away, so both
  // pointers are already null.
  d.reset();
  EXPECT_EQ(left, nullptr);
  EXPECT_EQ(right, nullptr);
}

}  // namespace
}  // namespace kv
