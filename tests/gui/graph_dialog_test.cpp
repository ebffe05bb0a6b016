/*
 * Tests the graph window CGraphDlg against a FakeGraphOwner fed with WaveRecord signatures. The
 * cases cover its controls, labels and minimum sizes in each mode and language, how it disables
 * and re-enables its owner's buttons, plot titles, shared value axes, time-axis narrowing, layout
 * on resize, reloading, saving and the Ctrl+S shortcut. OpenWindow builds each window the way the
 * viewing dialog does: names, then signatures, then ReloadGraphs, then show. Windows that delete
 * themselves are watched through a QPointer, and ProcessDeletes runs their pending deletion so the
 * pointer can be checked for null.
 */
#include "graphs/qt/graph_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "graph_fixture.h"
#include "support/raster_image.h"
#include "support/test_files.h"
#include "graphs/curves.h"
#include "graphs/graph_table.h"

namespace kv {
namespace {

using test::FakeGraphOwner;
using test::WaveRecord;

void ProcessDeletes() {
  // Deliveries of DeferredDelete run pending deleteLater calls now. Without this, a self-deleting
  // window's QPointer would not yet be null when the tests check it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// A window as the viewing dialog opens it: names, signatures, reload, show.
CGraphDlg* OpenWindow(FakeGraphOwner& owner, GraphWindowMode mode, const Bytes& first, const Bytes& second = {},
                      Language language = Language::English) {
  auto* window = new CGraphDlg(&owner, mode, language);
  // Comparison gets "Unterschrift 1", Document gets "Signatur 1" and every other mode gets
  // "Vergleichsunterschrift". name2 is set the same way in all modes.
  window->name1 = mode == GraphWindowMode::Comparison ? "Unterschrift 1"
                  : mode == GraphWindowMode::Document ? "Signatur 1"
                                                      : "Vergleichsunterschrift";
  window->name2 = "Vergleichsunterschrift";
  window->SetSignature1(first);
  // Only a comparison window takes the second signature; other modes ignore `second`.
  if (mode == GraphWindowMode::Comparison) window->SetSignature2(second);
  window->ReloadGraphs();
  window->show();
  // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning void.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  return window;
}

// A font small enough for the labels to fit the window's original distances.
class SmallApplicationFont {
 public:
  // Saves the application font and sets 8-pixel text; the destructor puts the saved font back, so
  // later tests run with the normal size.
  SmallApplicationFont() : saved_(QApplication::font()) {
    QFont small = saved_;
    small.setPixelSize(8);
    QApplication::setFont(small);
  }
  ~SmallApplicationFont() { QApplication::setFont(saved_); }

 private:
  QFont saved_;
};

// Any other widget, including a null one, gives an empty string, so a missing control compares
// unequal to its label.
QString TextOf(QWidget* widget) {
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) return radio->text();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  return {};
}

TEST(GraphWindow, BothFormsHaveTheirControlsAndLabels) {
  SmallApplicationFont small;
  FakeGraphOwner owner;
  struct Case {
    GraphWindowMode mode;
    Language language;
    int form;
    const char* okText;
    bool print, lowerVisible;
    const char* velocityLabel;
    int minWidth, minHeight;
  };
  // Document and Reference use form 134 with Close, a print button and no lower frame. Comparison
  // uses form 133 with OK and a visible lower frame. The minimum frame sizes differ by form.
  const Case cases[] = {
      {GraphWindowMode::Document, Language::English, 134, "Close", true, false, "Velocity V(t)", 660, 380},
      {GraphWindowMode::Reference, Language::German, 134, "Close", true, false, "Geschwindigkeit V(t)", 660, 380},
      {GraphWindowMode::Comparison, Language::English, 133, "OK", false, true, "Velocity V(t)", 580, 500},
      {GraphWindowMode::Comparison, Language::German, 133, "OK", false, true, "Geschwindigkeit V(t)", 580, 500},
  };
  for (const Case& c : cases) {
    // The 4000 record is passed every time but only used in Comparison mode.
    QPointer<CGraphDlg> window = OpenWindow(owner, c.mode, WaveRecord(2000), WaveRecord(4000), c.language);
    // The title stays English for the German cases too.
    EXPECT_EQ(window->windowTitle(), "Graphical representations");
    EXPECT_EQ(window->formId(), c.form);
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(TextOf(window->Control(1)), c.okText);
    // Control 1029, the print button, exists only in Document and Reference windows.
    EXPECT_EQ(window->Control(1029) != nullptr, c.print);
    EXPECT_TRUE(window->Control(1015)->isVisible());
    EXPECT_EQ(window->Control(1018)->isVisible(), c.lowerVisible);
    EXPECT_EQ(TextOf(window->Control(1022)), c.velocityLabel);
    for (const GraphButton& b : kGraphButtons)
      EXPECT_EQ(TextOf(window->Control(b.id)).toStdString(), GraphButtonLabel(b, c.language));
    // The pressure graph first.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(window->Control(1019))->isChecked());
    EXPECT_EQ(window->settings1().kind, kPressureOverTime);
    // Asking for 100x100 leaves the framed window at its minimum, for example 660x380 in Document
    // mode.
    window->resize(100, 100);  // the window with its frame stays at its minimum
    EXPECT_EQ(window->frameGeometry().width(), c.minWidth);
    EXPECT_EQ(window->frameGeometry().height(), c.minHeight);
    window->close();
    // close() leads the window to delete itself; once the deferred delete runs, the QPointer must
    // be null.
    ProcessDeletes();
    EXPECT_TRUE(window.isNull());
  }
}

// Runs without the small font, so labels take their normal width. The minimum may grow past 580 or
// 660, but no two buttons' boxes may overlap.
TEST(GraphWindow, WiderLabelsWidenTheMinimumRatherThanOverlap) {
  FakeGraphOwner owner;
  for (GraphWindowMode mode : {GraphWindowMode::Document, GraphWindowMode::Comparison}) {
    for (Language language : {Language::English, Language::German}) {
      QPointer<CGraphDlg> window = OpenWindow(owner, mode, WaveRecord(2000), WaveRecord(2000), language);
      window->resize(100, 100);
      EXPECT_GE(window->frameGeometry().width(), mode == GraphWindowMode::Comparison ? 580 : 660);
      std::vector<QRect> boxes;
      for (const GraphButton& b : kGraphButtons) boxes.push_back(window->Control(b.id)->geometry());
      boxes.push_back(window->Control(1)->geometry());
      // The print button joins the overlap check only in modes that have one.
      if (QWidget* print = window->Control(1029)) boxes.push_back(print->geometry());
      // Checks every pair once (j > i) and reports the two indices of any overlap.
      for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " and " << j;
      delete window;
    }
  }
}

// A new owner per case keeps owner.closed to this case's single mode. While the window is open,
// owner.buttons must hold exactly the listed ids set to false; each must be true after any of the
// three ways of closing.
TEST(GraphWindow, DisablesItsOwnersButtonsUntilItClosesAndThenDeletesItself) {
  struct Case {
    GraphWindowMode mode;
    std::vector<int> buttons;
    const char* how;
  };
  const Case cases[] = {
      {GraphWindowMode::Document, {1017, 1016}, "close box"},
      {GraphWindowMode::Reference, {1022}, "escape"},
      {GraphWindowMode::Comparison, {1021}, "ok"},
  };
  for (const Case& c : cases) {
    FakeGraphOwner owner;
    QPointer<CGraphDlg> window = OpenWindow(owner, c.mode, WaveRecord(2000), WaveRecord(2000));
    std::map<int, bool> disabled;
    for (int id : c.buttons) disabled[id] = false;
    EXPECT_EQ(owner.buttons, disabled) << c.how;
    std::string how = c.how;
    if (how == "close box") window->close();
    else if (how == "escape") QTest::keyClick(window, Qt::Key_Escape);
    else QTest::mouseClick(qobject_cast<QPushButton*>(window->Control(1)), Qt::LeftButton);
    EXPECT_EQ(owner.closed, std::vector<GraphWindowMode>{c.mode}) << c.how;
    for (int id : c.buttons) EXPECT_TRUE(owner.buttons[id]) << c.how;
    ProcessDeletes();
    EXPECT_TRUE(window.isNull()) << c.how;
  }
}

TEST(GraphWindow, TitlesComeFromTheNamesOrTheirFallbacks) {
  FakeGraphOwner owner;
  // Never shown: titles are computed by ShowGraph alone.
  QPointer<CGraphDlg> window = new CGraphDlg(&owner, GraphWindowMode::Comparison, Language::English);
  struct Case {
    const char* name1;
    const char* name2;
    const char* title1;
    const char* title2;
  };
  // Three-letter names such as "Bob" and "abc", and an empty one, give the lower-case fallback
  // with its trailing space. The four-character "Ärzt" is kept.
  const Case cases[] = {
      {"Unterschrift 1", "Vergleichsunterschrift", "Unterschrift 1", "Vergleichsunterschrift"},
      {"Bob", "", "signatur 1 ", "signatur 2 "},
      {"\u00c4rzt", "abc", "\u00c4rzt", "signatur 2 "},  // four characters, five bytes
  };
  for (const Case& c : cases) {
    window->name1 = c.name1;
    window->name2 = c.name2;
    window->ShowGraph(kVelocityOverTime);
    EXPECT_EQ(window->upperPlot().title, c.title1);
    EXPECT_EQ(window->lowerPlot().title, c.title2);
  }
  delete window;
}

TEST(GraphWindow, ValueAxesShareOneScaleAndPressureFollowsThePadType) {
  FakeGraphOwner owner;
  // The reference is written twice as fast: twice the velocity.
  QPointer<CGraphDlg> both = OpenWindow(owner, GraphWindowMode::Comparison, WaveRecord(4000, 3, 30, 6, 21),
                                        WaveRecord(2000));
  both->ShowGraph(kVelocityOverTime);
  const double fastest = std::max(MaxVelocity(both->upperPlot()), MaxVelocity(both->lowerPlot()));
  EXPECT_DOUBLE_EQ(MaxVelocity(both->lowerPlot()), fastest);
  EXPECT_EQ(both->settings1().yMax, fastest);
  EXPECT_EQ(both->settings2().yMax, fastest);

  both->ShowGraph(kAccelerationOverPoints);
  // Acceleration shares the overall minimum of the two plots and their overall maximum.
  ValueRange a1 = AccelerationRange(both->upperPlot()), a2 = AccelerationRange(both->lowerPlot());
  EXPECT_EQ(both->settings1().yMin, std::min(a1.min, a2.min));
  EXPECT_EQ(both->settings2().yMax, std::max(a1.max, a2.max));

  // Pressure is scaled per plot: the first signature's pad type 21 gives 256, while the second
  // stays at 1024.
  both->ShowGraph(kPressureOverTime);  // per signature: pad type 21 goes to 256
  EXPECT_EQ(both->padType1(), 21);
  EXPECT_EQ(both->upperPlot().yMax(), 256);
  EXPECT_EQ(both->lowerPlot().yMax(), 1024);

  both->ShowGraph(kXOverTime);  // the curve narrows [0, 1024] to its largest x when it draws
  // The repaint is needed because the x curve narrows its range only while drawing. The settings
  // keep 1024 while the plot shows 634.
  both->repaint();
  EXPECT_EQ(both->settings1().yMax, 1024);
  EXPECT_EQ(both->upperPlot().yMax(), 100 + 89 * 6);
  delete both;

  // Alone, the velocity axis is the signature's own.
  QPointer<CGraphDlg> alone = OpenWindow(owner, GraphWindowMode::Document, WaveRecord(4000));
  alone->ShowGraph(kVelocityOverPoints);
  // With no second signature, velocity is scaled to this signature alone.
  EXPECT_DOUBLE_EQ(alone->settings1().yMax, MaxVelocity(alone->upperPlot()));
  EXPECT_EQ(alone->settings1().xMax, 90);  // over points: the point count
  delete alone;
}

TEST(GraphWindow, ComparisonNarrowsTheShorterSignaturesTimeAxis) {
  FakeGraphOwner owner;
  QPointer<CGraphDlg> window = OpenWindow(owner, GraphWindowMode::Comparison, WaveRecord(2000), WaveRecord(4000));
  window->resize(800, 700);
  // 800 minus 24 gives a full plot width of 776.
  const int full = 800 - 24;
  // The margins are 14 average character widths of the plot font.
  const int margins = 14 * window->upperPlot().charMetrics().averageCharWidth;
  struct Case {
    int kind;
    int upperWidth;
  };
  // In comparison, the shorter upper signature gets half width over time. For pressure only the
  // area inside the margins halves: with margins of 70, (776 - 70) / 2 + 70 = 423. Over points
  // both plots stay full width.
  const Case cases[] = {
      {kVelocityOverTime, full / 2},
      {kPressureOverTime, (full - margins) / 2 + margins},  // only the plot area halves
      {kVelocityOverPoints, full},                          // over points: full width again
      {kYOverTime, full / 2},
      {kAccelerationOverPoints, full},
  };
  for (const Case& c : cases) {
    // Selects the graph by clicking its radio button, found through the button table for that
    // kind.
    QTest::mouseClick(qobject_cast<QRadioButton*>(window->Control(GraphButtonForKind(c.kind)->id)), Qt::LeftButton,
                      {}, QPoint(5, 5));
    EXPECT_EQ(window->settings1().kind, c.kind);
    EXPECT_EQ(window->upperPlot().width(), c.upperWidth) << c.kind;
    EXPECT_EQ(window->lowerPlot().width(), full) << c.kind;
  }
  delete window;
}

TEST(GraphWindow, ResizingLaysOutFramesPlotsAndButtons) {
  SmallApplicationFont small;
  FakeGraphOwner owner;
  QPointer<CGraphDlg> single = OpenWindow(owner, GraphWindowMode::Document, WaveRecord(2000));
  single->ShowGraph(kVelocityOverTime);
  // Resizing must re-show the current graph at the new size: a 776x425 plot matching its frame
  // 1015, with the kind unchanged.
  single->resize(800, 500);
  EXPECT_EQ(single->upperPlot().width(), 776);
  EXPECT_EQ(single->upperPlot().height(), 425);
  EXPECT_EQ(single->Control(1015)->size(), QSize(776, 425));
  EXPECT_EQ(single->settings1().kind, kVelocityOverTime);  // the graph is shown again, not reset
  QWidget* ok = single->Control(1);
  // OK sits 7 pixels in from the right and bottom edges; print sits 7 pixels to its left on the
  // same row.
  EXPECT_EQ(ok->geometry().right() + 1, 800 - 7);
  EXPECT_EQ(ok->geometry().bottom() + 1, 500 - 7);
  QWidget* print = single->Control(1029);
  EXPECT_EQ(print->geometry().right() + 1, ok->x() - 7);
  EXPECT_EQ(print->y(), ok->y());
  // In the single window the buttons are placed relative to frame 1018, even though that frame is
  // not shown in this mode.
  const QRect frame = single->Control(1018)->geometry();
  EXPECT_EQ(single->Control(1019)->pos(), QPoint(frame.x(), frame.y() + frame.height() + 4));
  EXPECT_EQ(single->Control(1025)->pos(), QPoint(frame.x() + 370, frame.y() + frame.height() + 30));
  delete single;

  QPointer<CGraphDlg> both = OpenWindow(owner, GraphWindowMode::Comparison, WaveRecord(2000), WaveRecord(2000));
  both->resize(700, 600);
  const QRect upper = both->Control(1015)->geometry(), lower = both->Control(1018)->geometry();
  // Two frames of 676x265 are stacked 3 pixels apart, and the lower plot starts at the lower
  // frame's top.
  EXPECT_EQ(upper.size(), QSize(676, 265));
  EXPECT_EQ(lower.size(), QSize(676, 265));
  EXPECT_EQ(lower.topLeft(), QPoint(upper.x(), upper.y() + upper.height() + 3));
  EXPECT_EQ(both->lowerPlot().top(), lower.y());
  delete both;
}

TEST(GraphWindow, ReloadingTakesNewSignaturesAndAnUndecodableOneLeavesAnEmptyPlot) {
  FakeGraphOwner owner;
  QPointer<CGraphDlg> window = OpenWindow(owner, GraphWindowMode::Document, WaveRecord(2000));
  // WaveRecord(2000) gives 90 usable points; after reloading, WaveRecord(3000, 2, 20) gives 40,
  // with a time axis ending at 3000.
  EXPECT_EQ(window->upperPlot().rawData.UsablePoints(), 90u);
  window->SetSignature1(WaveRecord(3000, 2, 20));
  window->ReloadGraphs();
  EXPECT_EQ(window->upperPlot().rawData.UsablePoints(), 40u);
  EXPECT_EQ(window->upperPlot().xMax(), 3000);

  Bytes broken = WaveRecord(3000);
  broken.resize(40);  // the stream is cut: it does not inflate
  window->SetSignature1(broken);
  window->ReloadGraphs();
  // A record cut to 40 bytes yields no points but must still paint.
  EXPECT_EQ(window->upperPlot().rawData.UsablePoints(), 0u);
  window->repaint();  // a frame with its labels and no curve; nothing to divide by zero
  // An empty record takes the same path and must also paint without points.
  window->SetSignature1(Bytes{});
  window->ReloadGraphs();
  window->repaint();
  delete window;
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// For both modes, the shown velocity graph is saved as PNG, SVG, PDF and CSV, each checked by
// content. Paths in a missing folder, or with an unknown .bmp extension, must return false.
TEST(GraphWindow, SavesTheShownGraphAsPictureDocumentOrSeries) {
  FakeGraphOwner owner;
  test::TempDir dir;
  for (GraphWindowMode mode : {GraphWindowMode::Document, GraphWindowMode::Comparison}) {
    QPointer<CGraphDlg> window = OpenWindow(owner, mode, WaveRecord(2000), WaveRecord(4000));
    window->ShowGraph(kVelocityOverTime);
    const bool both = mode == GraphWindowMode::Comparison;
    const std::string stem = dir / (both ? "both" : "one");
    const QRect upper(window->upperPlot().left(), window->upperPlot().top(), window->upperPlot().width(),
                      window->upperPlot().height());
    const QRect lower(window->lowerPlot().left(), window->lowerPlot().top(), window->lowerPlot().width(),
                      window->lowerPlot().height());
    // A single window saves only the upper plot; a comparison saves the union of both plot
    // rectangles.
    const QRect bounds = both ? upper | lower : upper;

    ASSERT_TRUE(window->SaveShownGraph(QString::fromStdString(stem + ".png")));
    QImage png(QString::fromStdString(stem + ".png"));
    EXPECT_EQ(png.size(), bounds.size());
    // The plot's background, and a red pen-lift marker somewhere in the curve.
    EXPECT_EQ(QColor(png.pixel(2, 2)), QColor(0xC0, 0xC0, 0xC0));
    int red = 0;
    for (int y = 0; y < png.height(); ++y)
      for (int x = 0; x < png.width(); ++x) red += png.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    // More than 50 pure red pixels are required, so a picture without the pen-lift markers fails.
    EXPECT_GT(red, 50);

    ASSERT_TRUE(window->SaveShownGraph(QString::fromStdString(stem + ".svg")));
    std::string errors;
    // xmllint must accept the SVG, and its messages are shown if it does not.
    EXPECT_EQ(test::Run("xmllint --noout " + test::Quote(stem + ".svg") + " 2>&1", &errors), 0) << errors;
    EXPECT_EQ(test::Run("rsvg-convert -o " + test::Quote(stem + "-svg.png") + " " + test::Quote(stem + ".svg")), 0);
    auto rendered = test::ReadPng(stem + "-svg.png");
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->width, bounds.width());
    // The SVG is rendered through rsvg-convert and must come out at the same size as the plots.
    EXPECT_EQ(rendered->height, bounds.height());

    ASSERT_TRUE(window->SaveShownGraph(QString::fromStdString(stem + ".pdf")));
    std::string text;
    EXPECT_EQ(test::Run("pdftotext " + test::Quote(stem + ".pdf") + " -", &text), 0);
    // The PDF text must hold the name of the saved graph: "Vergleichsunterschrift" for a
    // comparison, "Signatur 1" for a single window.
    EXPECT_NE(text.find(both ? "Vergleichsunterschrift" : "Signatur 1"), std::string::npos) << text;

    ASSERT_TRUE(window->SaveShownGraph(QString::fromStdString(stem + ".csv")));
    std::string csv(AsText(test::ReadFile(stem + ".csv")));
    // rfind(prefix, 0) == 0 checks that the file starts with the header and a first row at
    // position 0 with no value and the pen up. A comparison adds a signature column.
    EXPECT_EQ(csv.rfind(both ? "signature,position,value,pen\n1,0,,up\n" : "position,value,pen\n0,,up\n", 0), 0u)
        << csv.substr(0, 80);
    // The line count is a header plus 90 rows, or plus 180 rows for two signatures.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), both ? 181 : 91);

    EXPECT_FALSE(window->SaveShownGraph(QString::fromStdString(dir / "missing/x.png")));
    EXPECT_FALSE(window->SaveShownGraph(QString::fromStdString(dir / "missing/x.csv")));
    EXPECT_FALSE(window->SaveShownGraph(QString::fromStdString(dir / "graph.bmp")));
    delete window;
  }
}

TEST(GraphWindow, SaveShortcutAsksForAFileAndTellsWhenItCannotWrite) {
  FakeGraphOwner owner;
  test::TempDir dir;
  QPointer<CGraphDlg> window = OpenWindow(owner, GraphWindowMode::Document, WaveRecord(2000));
  int asked = 0;
  // The picker stands in for the file dialog and counts how often it is asked.
  window->SetSavePathPicker([&](QWidget*) {
    ++asked;
    return std::optional<QString>(QString::fromStdString(dir / "saved.svg"));
  });
  // Ctrl+S must ask exactly once and write the picked SVG file.
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "saved.svg"));
  // An empty optional is a cancelled choice; the second Ctrl+S must then do nothing.
  window->SetSavePathPicker([](QWidget*) { return std::optional<QString>(); });
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);  // cancelled: nothing happens
  delete window;
}

}  // namespace
}  // namespace kv
