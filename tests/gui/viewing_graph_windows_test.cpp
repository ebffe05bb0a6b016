// The viewing dialog's graph buttons and the graph windows they open.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "graph_fixture.h"
#include "gui/fake_drawing.h"
#include "graphs/qt/graph_dialog.h"
#include "view/qt/signature_viewing.h"

namespace kv {
namespace {

using test::WaveRecord;

// Opens the viewing dialog on fake drawing controls, with messages dropped. The two constructor
// overloads take the document record alone, or the document and reference records.
class ViewingGraphs : public ::testing::Test {
 protected:
  std::unique_ptr<CSignatureViewing> Open(bool compare) {
    ViewingSetup setup;
    setup.makeDrawing = fakes.Factory();
    setup.showMessage = [](QWidget*, const UiMessage&) {};
    // The first WaveRecord argument comes back as the plot's duration, 2000 and 4000, and the
    // reference's 21 comes back as its pad type.
    auto dialog = compare ? std::make_unique<CSignatureViewing>(WaveRecord(2000), WaveRecord(4000, 2, 20, 6, 21), 0,
                                                                false, setup)
                          : std::make_unique<CSignatureViewing>(WaveRecord(2000), 0, false, setup);
    dialog->open();
    return dialog;
  }
  static void Press(CSignatureViewing& d, int id) {
    // qobject_cast gives null for a control that is not a QPushButton, so the id must name a push
    // button.
    QTest::mouseClick(qobject_cast<QPushButton*>(d.Control(id)), Qt::LeftButton);
  }
  // The control must exist; the pointer is used without a check.
  static bool Enabled(CSignatureViewing& d, int id) { return d.Control(id)->isEnabled(); }
  // Closed graph windows are deleted later; this runs those pending deletions now.
  static void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  test::FakeDrawings fakes;
};

TEST_F(ViewingGraphs, TheGraphButtonOpensOneWindowThatClosingForgets) {
  auto d = Open(false);
  ASSERT_TRUE(Enabled(*d, 1017));
  Press(*d, 1017);
  QPointer<CGraphDlg> window = d->GraphWindow(GraphWindowMode::Document);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->isVisible());
  // The window is a child of the dialog, which is why it goes with the dialog.
  EXPECT_EQ(window->parent(), d.get());
  EXPECT_EQ(window->formId(), CGraphDlg::kSingleForm);
  EXPECT_EQ(window->upperPlot().title, "Signatur 1");
  EXPECT_EQ(window->upperPlot().rawData.UsablePoints(), 90u);
  EXPECT_FALSE(Enabled(*d, 1017));  // while its window is open

  // Another request of the same kind reuses the window.
  window->ShowGraph(kVelocityOverTime);
  // Opening by the button's id takes the same path as pressing it, and it reuses the open window.
  d->OpenGraphWindow(1017);
  EXPECT_EQ(d->GraphWindow(GraphWindowMode::Document), window.data());
  EXPECT_EQ(d->findChildren<CGraphDlg*>().size(), 1);
  EXPECT_EQ(window->settings1().kind, kVelocityOverTime);  // reloaded, on the graph it showed

  // After close and the pending deletes, the pointer is null, the dialog's slot is empty and the
  // button is enabled again.
  window->close();
  ProcessDeletes();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(d->GraphWindow(GraphWindowMode::Document), nullptr);
  EXPECT_TRUE(Enabled(*d, 1017));

  Press(*d, 1017);  // a new one
  EXPECT_NE(d->GraphWindow(GraphWindowMode::Document), nullptr);
  // Still only one graph window exists, the new one.
  EXPECT_EQ(d->findChildren<CGraphDlg*>().size(), 1);
}

TEST_F(ViewingGraphs, TheComparisonOpensAWindowPerKindAndTheyGoWithTheDialog) {
  auto d = Open(true);
  // All three kinds open at once, each in its own child window.
  Press(*d, 1022);
  Press(*d, 1021);
  Press(*d, 1017);
  CGraphDlg* reference = d->GraphWindow(GraphWindowMode::Reference);
  CGraphDlg* both = d->GraphWindow(GraphWindowMode::Comparison);
  CGraphDlg* document = d->GraphWindow(GraphWindowMode::Document);
  ASSERT_TRUE(reference && both && document);
  EXPECT_EQ(d->findChildren<CGraphDlg*>().size(), 3);

  EXPECT_EQ(reference->upperPlot().title, "Vergleichsunterschrift");
  EXPECT_EQ(reference->upperPlot().rawData.UsablePoints(), 40u);  // the reference signature
  EXPECT_EQ(reference->padType1(), 21);
  EXPECT_EQ(both->formId(), CGraphDlg::kComparisonForm);
  EXPECT_EQ(both->upperPlot().title, "Unterschrift 1");
  EXPECT_EQ(both->lowerPlot().title, "Vergleichsunterschrift");
  EXPECT_EQ(both->upperPlot().rawData.duration, 2000u);
  EXPECT_EQ(both->lowerPlot().rawData.duration, 4000u);
  for (int id : {1017, 1021, 1022}) EXPECT_FALSE(Enabled(*d, id)) << id;

  // Escape closes the comparison window only: its button comes back while the reference's stays
  // disabled.
  QTest::keyClick(both, Qt::Key_Escape);
  EXPECT_EQ(d->GraphWindow(GraphWindowMode::Comparison), nullptr);
  EXPECT_TRUE(Enabled(*d, 1021));
  EXPECT_FALSE(Enabled(*d, 1022));

  QPointer<CGraphDlg> left = reference;
  // The reference window is deleted along with the dialog. ProcessDeletes then runs any deletions
  // still pending from the closed comparison window.
  d.reset();  // the viewing dialog goes, and the windows still open with it
  EXPECT_TRUE(left.isNull());
  ProcessDeletes();
}

}  // namespace
}  // namespace kv
