// The reference capture from the main window: the show command's viewing
// dialog offers the capture, the on-screen pad opens over the window while
// the command waits, and the comparison layout follows with both signatures.
#include <QLabel>
#include <QPushButton>

#include "components/qt/pad_capture_window.h"
#include "gui/pad_strokes.h"
#include "gui/window_harness.h"
#include "view/qt/signature_viewing.h"

namespace kv::test {
namespace {

// The show command opens each dialog in turn and the callback answers it, so `seen` records the
// order in which they appeared: the single layout first, then the pad, then the comparison.
TEST(MainWindowPad, CaptureFromTheViewingDialogLeadsToTheComparison) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  const std::string tiff = KitTiff(h.dir, "scan.tif", R"({"pages": [{"signatures": [
      {"kind": "plain-record", "rect": [60, 640, 300, 760], "user": "Lena Roth"}]}]})");
  h.OpenDocument(tiff);

  std::vector<std::string> seen;
  // Click hands every dialog the command opens to this callback and returns the message boxes it
  // met. The key dialog is answered with the kit key before anything else.
  std::vector<SeenBox> boxes = h.Click(gui::kIdShow, [&](QDialog* d) {
    if (qobject_cast<gui::CPrivateKeyAndPassword*>(d)) return AcceptKitKey(d);
    if (auto* pad = qobject_cast<PadCaptureWindow*>(d)) {
      seen.push_back("pad " + pad->windowTitle().toStdString());
      // The window stays responsive while the command waits for the signer.
      EXPECT_TRUE(h.window->commandRunning());
      // Three points with 10 ms between events make one stroke, and that stroke is enough for OK
      // to accept the capture.
      DrawWithMouse(*pad->signingArea(), {{0.1, 0.4}, {0.3, 0.6}, {0.5, 0.3}}, 10);
      pad->okButton()->click();
      return;
    }
    auto* viewing = qobject_cast<CSignatureViewing*>(d);
    ASSERT_NE(viewing, nullptr) << d->metaObject()->className();
    // Only the first viewing has the single layout. Clicking its capture button is what opens the
    // pad, and any later viewing must be the comparison.
    if (viewing->layoutId() == CSignatureViewing::kSingleLayout) {
      seen.push_back("single");
      QWidget* capture = viewing->Control(CSignatureViewing::kCapture);
      ASSERT_TRUE(capture->isVisible());
      static_cast<QPushButton*>(capture)->click();
      return;
    }
    seen.push_back("comparison");
    EXPECT_TRUE(viewing->Control(CSignatureViewing::kReferenceDrawing)->isVisible());
    // Row 1 of the reference column must read 1, and exactly one stroke was drawn on the pad.
    auto* strokes = viewing->findChild<QLabel*>("figureReference1");
    ASSERT_NE(strokes, nullptr);
    EXPECT_EQ(strokes->text(), "1");
    viewing->accept();
  });
  EXPECT_TRUE(boxes.empty()) << Texts(boxes).front();
  EXPECT_EQ(seen, (std::vector<std::string>{"single", "pad Please sign it", "comparison"}));
  // Both values match the default test pad request: hwType 101 and the pad name. The info ends
  // with the input used, here the mouse.
  EXPECT_EQ(h.window->session().configuredPadType, 101);
  EXPECT_EQ(h.window->session().referencePadInfo, "Valdrone Lumen Pad, mouse");
}

// The file holds two signatures but only one is viewed. Cancelling the pad ends the walk there,
// and the walk ends with a single critical message box.
TEST(MainWindowPad, CancelOnThePadStopsTheWalkWithTheCaptureMessage) {
  ASSERT_TRUE(SharedKeys::Get().ok());
  WindowHarness h;
  h.Start();
  const std::string tiff = KitTiff(h.dir, "scan.tif", R"({"pages": [{"signatures": [
      {"kind": "plain-record", "rect": [60, 640, 300, 760]}, {"kind": "plain-record", "rect": [60, 100, 300, 200]}]}]})");
  h.OpenDocument(tiff);
  int views = 0;
  std::vector<SeenBox> boxes = h.Click(gui::kIdShow, [&](QDialog* d) {
    if (qobject_cast<gui::CPrivateKeyAndPassword*>(d)) return AcceptKitKey(d);
    if (auto* pad = qobject_cast<PadCaptureWindow*>(d)) return pad->cancelButton()->click();
    ++views;
    // Every other dialog is taken to be the viewing dialog, and its capture button is clicked
    // without checking the layout. The walk never gets as far as a second viewing.
    static_cast<QPushButton*>(static_cast<CSignatureViewing*>(d)->Control(CSignatureViewing::kCapture))->click();
  });
  EXPECT_EQ(views, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The capture of the signature failed.");
  EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
}

}  // namespace
}  // namespace kv::test
