// The two layouts of the viewing dialog: 103 shows one signature with its six
// texts, 135 the document's signature beside the reference signature.
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "view/qt/signature_viewing.h"
#include "view/view_texts.h"

namespace kv {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QFormLayout* CSignatureViewing::AddTextBoxes(std::initializer_list<LabelledBox> boxes) {
  auto* form = new QFormLayout;
  // AddTextBox registers each row's line edit in controls_, and the form is returned unparented
  // for the caller to place in its grid.
  for (const LabelledBox& box : boxes) form->addRow(Text(box.label), AddTextBox(box.id));
  return form;
}

QPushButton* CSignatureViewing::AddButton(int id, const std::string& text) {
  auto* button = new QPushButton(Text(text), this);
  // With autoDefault off, focus never makes this button the default, so Return presses only the
  // button marked with setDefault.
  button->setAutoDefault(false);
  // Registering by id lets Control, ConnectGraphButtons and the build functions find the button
  // later; a repeated id replaces the earlier entry.
  controls_[id] = button;
  return button;
}

QLineEdit* CSignatureViewing::AddTextBox(int id) {
  auto* box = new QLineEdit(this);
  box->setReadOnly(true);
  box->setMinimumWidth(180);
  controls_[id] = box;
  return box;
}

DrawingControl CSignatureViewing::AddDrawing(int id, const std::string& name) {
  // The setup's factory chooses the drawing widget; the caller keeps the returned control in
  // drawing1_ or drawing2_.
  DrawingControl control = setup_.makeDrawing(this, setup_.language);
  control.widget->setAccessibleName(Text(name));
  controls_[id] = control.widget;
  return control;
}

QLabel* CSignatureViewing::AddErrorText() {
  auto* label = new QLabel(Text(ViewingTexts(setup_.language).cannotDecrypt), this);
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setMinimumSize(300, 180);
  // Starts hidden and shares the drawing's grid cell, so it can only appear in the drawing's
  // place.
  label->hide();
  controls_[kErrorText] = label;
  return label;
}

// Beyond the classic dialog: the shown signature as a file or on the clipboard.
QWidget* CSignatureViewing::ImageButtons() {
  const ViewingDialogTexts& texts = ViewingTexts(setup_.language);
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  // Zero margins keep this row aligned with the grid column it is put in.
  layout->setContentsMargins(0, 0, 0, 0);
  saveImageButton_ = new QPushButton(Text(texts.saveImage), row);
  saveImageButton_->setObjectName("saveImageButton");
  saveImageButton_->setAutoDefault(false);
  copyImageButton_ = new QPushButton(Text(texts.copyImage), row);
  copyImageButton_->setObjectName("copyImageButton");
  copyImageButton_->setAutoDefault(false);
  connect(saveImageButton_, &QPushButton::clicked, this, &CSignatureViewing::SaveImage);
  connect(copyImageButton_, &QPushButton::clicked, this, &CSignatureViewing::CopyImage);
  layout->addWidget(saveImageButton_);
  layout->addWidget(copyImageButton_);
  layout->addStretch();
  return row;
}

void CSignatureViewing::BuildSingleLayout() {
  const ViewingDialogTexts& texts = ViewingTexts(setup_.language);
  // Giving this as the parent makes the grid the dialog's layout and reparents every widget added
  // to it.
  auto* grid = new QGridLayout(this);

  drawing1_ = AddDrawing(kDrawing, texts.documentSignature);
  grid->addWidget(drawing1_.widget, 0, 0);
  grid->addWidget(AddErrorText(), 0, 0);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(0, 1);

  auto* side = new QVBoxLayout;
  side->addLayout(AddTextBoxes({{texts.version, kVersion},
                                {texts.timestamp, kTimestamp},
                                {texts.padType, kPadType},
                                {texts.user, kUser},
                                {texts.pc, kPc},
                                {texts.padId, kPadId}}));
  side->addStretch();
  side->addWidget(AddButton(kGraph, texts.showGraph));
  side->addWidget(AddButton(kCapture, texts.captureReference));
  grid->addLayout(side, 0, 1);

  // ImageButtons also sets saveImageButton_ and copyImageButton_, so each layout calls it exactly
  // once.
  grid->addWidget(ImageButtons(), 1, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* replay = AddButton(kReplay, texts.replay);
  replay->setAccessibleName(Text(texts.replayName));
  replay->setToolTip(Text(texts.replayName));
  buttons->addWidget(replay);
  QPushButton* next = AddButton(kIdOk, texts.next);
  // Because every button made here has autoDefault off, Next is the one that Return presses.
  next->setDefault(true);
  buttons->addWidget(next);
  buttons->addWidget(AddButton(kIdCancel, texts.cancel));
  grid->addLayout(buttons, 1, 1);

  // Controls of the comparison that this layout has, hidden.
  drawing2_ = AddDrawing(kReferenceDrawing, texts.referenceSignature);
  // The reference drawing and the comparison graph buttons are still made and registered, so
  // Drawing, Control and ConnectGraphButtons find them in this layout too.
  drawing2_.widget->hide();
  AddButton(kReferenceGraph, texts.showGraph)->hide();
  AddButton(kCompareGraphs, texts.compareGraphs)->hide();
  // The capture button stays visible only when a pad is configured, since it ends the dialog with
  // kCaptureRequestedCode.
  if (!setup_.padConfigured) Control(kCapture)->hide();

  ConnectGraphButtons();
  connect(replay, &QPushButton::clicked, this, &CSignatureViewing::Replay);
  connect(next, &QPushButton::clicked, this, &CSignatureViewing::accept);
  connect(static_cast<QPushButton*>(Control(kIdCancel)), &QPushButton::clicked, this, &CSignatureViewing::reject);
  // done(-5) closes the dialog with a code that is neither Accepted nor Rejected, and ResultOf
  // reads it as the capture request.
  connect(static_cast<QPushButton*>(Control(kCapture)), &QPushButton::clicked, this,
          [this] { done(kCaptureRequestedCode); });
}

void CSignatureViewing::BuildCompareLayout() {
  const ViewingDialogTexts& texts = ViewingTexts(setup_.language);
  auto* grid = new QGridLayout(this);

  drawing1_ = AddDrawing(kDrawing, texts.documentSignature);
  grid->addWidget(drawing1_.widget, 0, 0);
  grid->addWidget(AddErrorText(), 0, 0);
  // The document drawing goes on the left and the reference on the right, with equal column
  // stretch so both get the same width.
  drawing2_ = AddDrawing(kReferenceDrawing, texts.referenceSignature);
  grid->addWidget(drawing2_.widget, 0, 1);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  grid->addLayout(
      AddTextBoxes({{texts.version, kVersion}, {texts.timestamp, kTimestamp}, {texts.padType, kPadType}}), 1, 0);
  // Both forms share the same labels but fill different ids, so kVersion and kReferenceVersion
  // reach different boxes through SetText.
  grid->addLayout(AddTextBoxes({{texts.version, kReferenceVersion},
                                {texts.timestamp, kReferenceTimestamp},
                                {texts.padType, kReferencePadType}}),
                  1, 1);

  grid->addWidget(AddButton(kGraph, texts.showGraph), 2, 0);
  grid->addWidget(AddButton(kReferenceGraph, texts.showGraph), 2, 1);
  // Spans both columns; ComparisonFiguresBox reads signature1_ and signature2_, so both must be
  // set before this layout is built.
  grid->addWidget(ComparisonFiguresBox(), 3, 0, 1, 2);
  grid->addWidget(AddButton(kCompareGraphs, texts.compareGraphs), 4, 0, 1, 2, Qt::AlignHCenter);

  // The image buttons take the left cell of the last row and the dialog buttons the right.
  grid->addWidget(ImageButtons(), 5, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = AddButton(kIdOk, texts.ok);
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(AddButton(kIdCancel, texts.cancel));
  grid->addLayout(buttons, 5, 1);

  // Capturing again from the comparison would lead nowhere.
  AddButton(kCapture, texts.captureReference)->hide();

  ConnectGraphButtons();
  connect(ok, &QPushButton::clicked, this, &CSignatureViewing::accept);
  // This layout has no Replay button, and kCapture exists only as a hidden button, so
  // Control(kCapture) still returns a widget.
  connect(static_cast<QPushButton*>(Control(kIdCancel)), &QPushButton::clicked, this, &CSignatureViewing::reject);
}

}  // namespace kv
