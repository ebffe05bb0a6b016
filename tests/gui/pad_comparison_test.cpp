// The comparison from end to end: the viewing dialog asks for a reference,
// the pad captures it (the scripted pad of the settings, or the on-screen
// pad drawn with the mouse), the comparison layout shows both signatures
// with their figures, and its graph window puts them on one scale.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/reference_capture.h"
#include "app/show_signature_dialog.h"
#include "components/qt/pad_capture_window.h"
#include "graphs/curves.h"
#include "graphs/graph_table.h"
#include "graphs/qt/graph_dialog.h"
#include "gui/pad_strokes.h"
#include "support/kit_documents.h"
#include "view/comparison_figures.h"
#include "view/qt/signature_viewing.h"

namespace kv {
namespace {

// A port that shows the real viewing dialog and lets the test act on it
// while it is open; the on-screen pad is the real capture window.
class DialogPort : public test::ScriptedPort {
 public:
  std::function<void(CSignatureViewing&)> onView;
  std::function<void(PadCaptureWindow&)> onPad;

  ViewResult ShowSignature(const SignatureView& view) override {
    views.push_back(view);
    std::unique_ptr<CSignatureViewing> dialog = CSignatureViewing::ForView(view, ViewingSetup{});
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    onView(*dialog);
    return CSignatureViewing::ResultOf(dialog->result());
  }

  PadCaptureAnswer CaptureOnScreenPad(const PadCaptureRequest& request) override {
    padRequests.push_back(request);
    PadCaptureAnswer answer{PadCaptureAnswer::Result::NoDriver, {}, {}};
    PadCaptureWindow* window = OpenPadCaptureWindow(nullptr, request, Language::English,
                                                    [&answer](PadCaptureAnswer given) { answer = std::move(given); });
    if (window) onPad(*window);
    return answer;
  }
};

QString Figure(const CSignatureViewing& dialog, const char* column, int row) {
  auto* label = dialog.findChild<QLabel*>(QString("figure%1%2").arg(column).arg(row));
  return label ? label->text() : "(none)";
}

// Checks the comparison layout and its graphs, then closes it with OK.
void CompareAndClose(CSignatureViewing& dialog, const Bytes& document, const Bytes& reference) {
  EXPECT_EQ(dialog.layoutId(), CSignatureViewing::kCompareLayout);
  EXPECT_TRUE(dialog.Control(CSignatureViewing::kReferenceDrawing)->isVisible());
  const SignatureFigures left = ComputeFigures(document), right = ComputeFigures(reference);
  const std::vector<FigureRow> rows = ComparisonRows(left, right, ComparisonFigureTexts(Language::English));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    EXPECT_EQ(Figure(dialog, "Document", i).toStdString(), rows[i].document) << i;
    EXPECT_EQ(Figure(dialog, "Reference", i).toStdString(), rows[i].reference) << i;
    EXPECT_NE(rows[i].reference, "\u2013") << i;
  }

  static_cast<QPushButton*>(dialog.Control(CSignatureViewing::kCompareGraphs))->click();
  CGraphDlg* graphs = dialog.GraphWindow(GraphWindowMode::Comparison);
  ASSERT_NE(graphs, nullptr);
  EXPECT_EQ(graphs->formId(), CGraphDlg::kComparisonForm);
  graphs->resize(800, 700);
  graphs->ShowGraph(kVelocityOverTime);
  // One value scale for both, the larger of the two signatures' velocities.
  const double fastest = std::max(MaxVelocity(graphs->upperPlot()), MaxVelocity(graphs->lowerPlot()));
  EXPECT_GT(fastest, 0);
  EXPECT_EQ(graphs->settings1().yMax, fastest);
  EXPECT_EQ(graphs->settings2().yMax, fastest);
  // The shorter signature's time axis is narrowed to its share of the longer one.
  const bool documentShorter = left.durationMs < right.durationMs;
  EXPECT_LT((documentShorter ? graphs->upperPlot() : graphs->lowerPlot()).width(),
            (documentShorter ? graphs->lowerPlot() : graphs->upperPlot()).width());
  static_cast<QPushButton*>(dialog.Control(CSignatureViewing::kIdOk))->click();
}

class Comparison : public ::testing::Test {
 protected:
  void SetUp() override {
    document = test::KitRecord(kit, R"({"format": 10, "hwType": 58, "strokes": 3, "points": 150, "seed": 3})");
    ASSERT_FALSE(document.empty());
  }
  SignatureView View() const {
    SignatureView view;
    view.info = {"Adobe.PPKLite", "15.04.2013 09:30:05", "Valdrone Basalt Pad", "Anna Berg", "FRONTDESK-07", "54000123"};
    view.record = document;
    return view;
  }
  // A session with its settings and the pad options in `dir`.
  std::unique_ptr<Session> MakeSession(UiPort& port) const {
    SessionComponents components = StandardComponents();
    components.padOptionsFile = dir / "options.ini";
    return std::make_unique<Session>(port, std::move(components),
                                     SessionOptions{dir / "s.ini", false, Language::English});
  }

  test::TempDir kit;
  test::TempDir dir;
  Bytes document;
};

TEST_F(Comparison, WithTheScriptedPadOfTheSettings) {
  // The reference is written in half the time: the graphs narrow its time axis.
  const Bytes reference = test::KitRecord(
      kit, R"({"format": 10, "hwType": 111, "strokes": 2, "points": 60, "sampleInterval": 2, "seed": 8})");
  test::WriteFile(dir / "reference.sdb", reference);
  test::WriteFile(dir / "s.ini", "[Pad]\nScriptedRecord=" + dir / "reference.sdb" + "\n");
  test::WriteFile(dir / "options.ini", "[Options]\nPadType=8\n");
  DialogPort port;
  port.screenPad = false;
  int shown = 0;
  port.onView = [&](CSignatureViewing& dialog) {
    if (shown++ == 0) {
      EXPECT_EQ(dialog.layoutId(), CSignatureViewing::kSingleLayout);
      QWidget* capture = dialog.Control(CSignatureViewing::kCapture);
      ASSERT_TRUE(capture->isVisible());
      static_cast<QPushButton*>(capture)->click();
      return;
    }
    CompareAndClose(dialog, document, reference);
  };
  std::unique_ptr<Session> owned = MakeSession(port);
  Session& session = *owned;

  EXPECT_EQ(ShowSignatureDialog(session, View()), ViewResult::Next);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(session.referenceSignature, reference);
  EXPECT_EQ(session.configuredPadType, 111);
  ASSERT_EQ(port.views.size(), 2u);
  EXPECT_TRUE(port.views[1].compare);
  EXPECT_EQ(port.views[1].info.user, "Anna Berg");
}

TEST_F(Comparison, WithTheOnScreenPadDrawnWithTheMouse) {
  DialogPort port;
  int shown = 0;
  Bytes captured;
  port.onPad = [&](PadCaptureWindow& window) {
    EXPECT_EQ(window.windowTitle(), "Please sign it");
    test::DrawWithMouse(*window.signingArea(), {{0.1, 0.5}, {0.2, 0.3}, {0.3, 0.6}, {0.4, 0.4}}, 20);
    test::DrawWithMouse(*window.signingArea(), {{0.5, 0.5}, {0.7, 0.4}}, 20);
    window.okButton()->click();
  };
  port.onView = [&](CSignatureViewing& dialog) {
    if (shown++ == 0) {
      static_cast<QPushButton*>(dialog.Control(CSignatureViewing::kCapture))->click();
      return;
    }
    captured = port.views.back().reference;
    CompareAndClose(dialog, document, captured);
    // The reference's pad type comes from its record: the default pad.
    EXPECT_EQ(static_cast<QLineEdit*>(dialog.Control(CSignatureViewing::kReferencePadType))->text(),
              "Valdrone Lumen Pad");
  };
  std::unique_ptr<Session> owned = MakeSession(port);
  Session& session = *owned;

  EXPECT_EQ(ShowSignatureDialog(session, View()), ViewResult::Next);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(port.messages.empty());
  EXPECT_EQ(session.configuredPadType, 101);
  EXPECT_EQ(session.referencePadInfo, "Valdrone Lumen Pad, mouse");
  EXPECT_FALSE(captured.empty());
}

TEST_F(Comparison, ACancelledCaptureEndsTheWalkAndSaysWhy) {
  DialogPort port;
  port.onPad = [](PadCaptureWindow& window) { window.cancelButton()->click(); };
  port.onView = [](CSignatureViewing& dialog) {
    static_cast<QPushButton*>(dialog.Control(CSignatureViewing::kCapture))->click();
  };
  std::unique_ptr<Session> owned = MakeSession(port);
  Session& session = *owned;
  EXPECT_EQ(ShowSignatureDialog(session, View()), ViewResult::Cancel);
  EXPECT_EQ(port.MessageIds(), std::vector<int>{2020});
  EXPECT_EQ(port.views.size(), 1u);
}

}  // namespace
}  // namespace kv
