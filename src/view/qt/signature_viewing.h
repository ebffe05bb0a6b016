#pragma once
// The dialog that shows one decrypted signature with its six texts, or the
// document's signature beside a reference signature from a pad. It runs with
// exec(), or with open() and the finished(int) signal; its result codes are
// 1 (Next/OK), 2 (Cancel) and -5 (capture a reference signature), which
// ResultOf reads as the port's ViewResult.
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ui_port.h"
#include "graphs/qt/graph_dialog_owner.h"
#include "view/qt/drawing_control.h"

namespace kv {

class CGraphDlg;

struct ViewingSetup {
  Language language = Language::English;
  // A pad is configured, so the single layout offers the reference capture.
  bool padConfigured = false;
  // The session's format keys for the point payloads (they outlive the
  // dialog); null: the built-in keys.
  const FormatKeySettings* formatKeys = nullptr;
  // Null: the signature drawing widget.
  DrawingControlFactory makeDrawing;
  // Null: a message box over the dialog.
  std::function<void(QWidget* parent, const UiMessage& message)> showMessage;
  // The file to save the image in, or nothing on Cancel. Null: a file dialog.
  std::function<std::optional<std::string>(QWidget* parent)> pickImagePath;
};

class CSignatureViewing : public QDialog, public GraphDialogOwner {
  Q_OBJECT

 public:
  static constexpr int kSingleLayout = 103;
  static constexpr int kCompareLayout = 135;

  enum ControlId {
    kIdOk = 1,  // "Next" in the single layout, "OK" in the comparison layout
    kIdCancel = 2,
    kDrawing = 1003,
    kReferenceDrawing = 1004,
    kVersion = 1012,
    kTimestamp = 1013,
    kPadType = 1014,
    kReferenceVersion = 1015,
    kCapture = 1016,
    kGraph = 1017,
    kReferenceTimestamp = 1019,
    kReferencePadType = 1020,
    kCompareGraphs = 1021,
    kReferenceGraph = 1022,
    kUser = 1023,
    kPc = 1024,
    kPadId = 1025,
    kErrorText = 1026,
    kReplay = 1028,
  };

  // Layout 103. An empty `signature` is one that could not be decrypted.
  CSignatureViewing(Bytes signature, int secondMode, bool showStats, ViewingSetup setup = {},
                    QWidget* parent = nullptr);
  // Layout 135: `signature` on the left, `reference` on the right.
  CSignatureViewing(Bytes signature, Bytes reference, int secondMode, bool showStats,
                    ViewingSetup setup = {}, QWidget* parent = nullptr);
  ~CSignatureViewing() override;

  // The dialog for what the port was asked to show, with its texts set:
  // the comparison layout when `view.compare`; the capture button when
  // `view.padConfigured` (or the setup's flag) says a pad is there.
  static std::unique_ptr<CSignatureViewing> ForView(const SignatureView& view, ViewingSetup setup,
                                                    QWidget* parent = nullptr);

  // The dialog's result code for a ViewResult and back. A code the dialog
  // does not give (QDialog::Rejected) reads as Cancel.
  static constexpr int kCaptureRequestedCode = -5;
  static int DialogCode(ViewResult result);
  static ViewResult ResultOf(int dialogCode);

  void SetVersion(const std::string& text) { SetText(kVersion, text); }
  void SetTimestamp(const std::string& text) { SetText(kTimestamp, text); }
  void SetPadType(const std::string& text) { SetText(kPadType, text); }
  void SetUser(const std::string& text) { SetText(kUser, text); }
  void SetPc(const std::string& text) { SetText(kPc, text); }
  void SetPadId(const std::string& text) { SetText(kPadId, text); }
  void SetInfo(const SignatureInfo& info);

  int layoutId() const { return compareMode_ ? kCompareLayout : kSingleLayout; }
  // The control of `id`, or null where the layout has none.
  QWidget* Control(int id) const;
  SignatureDrawing* Drawing(int id) const;

  // What the graph buttons do: opens the graph window of `mode` on first use,
  // then loads it with the signatures again and brings it to the front.
  void ShowGraphWindow(GraphWindowMode mode);
  // The open graph window of `mode`, or null.
  CGraphDlg* GraphWindow(GraphWindowMode mode) const;

  void SetGraphButtonEnabled(int buttonId, bool enabled) override;
  void GraphDialogClosed(GraphWindowMode mode) override;

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CSignatureViewing(Bytes signature, Bytes reference, bool compareMode, int secondMode, bool showStats,
                    ViewingSetup setup, QWidget* parent);

  // Layouts, in signature_viewing_layout.cpp.
  void BuildSingleLayout();
  void BuildCompareLayout();
  QPushButton* AddButton(int id, const std::string& text);
  QLineEdit* AddTextBox(int id);
  struct LabelledBox {
    const std::string& label;
    int id;
  };
  // Read-only boxes with their labels as buddies.
  QFormLayout* AddTextBoxes(std::initializer_list<LabelledBox> boxes);
  DrawingControl AddDrawing(int id, const std::string& name);
  QLabel* AddErrorText();
  QWidget* ImageButtons();
  // The figures of both signatures, in signature_viewing_figures.cpp.
  QWidget* ComparisonFiguresBox();
  void ConnectGraphButtons();

  void StartUp();
  bool ConfigureDrawings();
  void ShowError(MessageId messageId);
  void CloseDrawings();
  void Replay();
  void SaveImage();
  void CopyImage();
  void SetText(int id, const std::string& text);
  QPointer<CGraphDlg>& GraphSlot(GraphWindowMode mode);

  Bytes signature1_;
  Bytes signature2_;
  int secondMode_ = 0;
  bool showStats_ = false;
  bool compareMode_ = false;
  ViewingSetup setup_;
  bool startedUp_ = false;

  std::map<int, QWidget*> controls_;
  DrawingControl drawing1_;
  DrawingControl drawing2_;
  QPushButton* saveImageButton_ = nullptr;
  QPushButton* copyImageButton_ = nullptr;
  // The graph windows, made on first use; each tells when it closes.
  QPointer<CGraphDlg> graphSingle_;
  QPointer<CGraphDlg> graphReference_;
  QPointer<CGraphDlg> graphCompare_;
};

}  // namespace kv
