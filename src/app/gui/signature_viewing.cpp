/*
 * Builds a viewing dialog that shows a signature's six info texts read-only, with Next and Cancel
 * ending it through done() with kViewNext or kViewCancel. MakeSignatureViewing returns it unshown
 * and set to delete itself when closed; the caller connects finished() and opens it.
 */
#include "app/gui/signature_viewing.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gui/window_texts.h"

namespace kv::gui {
namespace {

// The signature's six texts with Next and Cancel, until the viewing dialog
// with the drawing and the graphs takes its place.
class SignatureTextsDialog : public QDialog {
 public:
  SignatureTextsDialog(QWidget* owner, const SignatureView& view, Language language) : QDialog(owner) {
    setWindowTitle(Text(UiText::ViewingTitle, language));
    auto* form = new QFormLayout;
    // The pointers point into view and are read only while the constructor runs.
    const std::pair<UiText, const std::string*> rows[] = {
        {UiText::VersionLabel, &view.info.version}, {UiText::TimestampLabel, &view.info.timestamp},
        {UiText::PadTypeLabel, &view.info.padType}, {UiText::UserLabel, &view.info.user},
        {UiText::PcLabel, &view.info.pc},           {UiText::PadIdLabel, &view.info.padId},
    };
    for (const auto& [label, text] : rows) {
      auto* edit = new QLineEdit(QString::fromStdString(*text), this);
      edit->setReadOnly(true);
      form->addRow(Text(label, language), edit);
    }
    auto* layout = new QVBoxLayout(this);
    // An empty record adds the not-decrypted notice above the fields.
    if (view.record.empty()) layout->addWidget(new QLabel(Text(UiText::NotDecrypted, language), this));
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    // With ActionRole the button box neither accepts nor rejects; the click handler below ends the
    // dialog with kViewNext.
    QPushButton* next = buttons->addButton(Text(UiText::NextButton, language), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(Text(UiText::CancelButton, language), QDialogButtonBox::RejectRole);
    next->setDefault(true);
    layout->addWidget(buttons);
    // At least 50 average characters wide; height 0 lets sizeHint decide.
    resize(QSize(fontMetrics().averageCharWidth() * 50, 0).expandedTo(sizeHint()));
    connect(next, &QPushButton::clicked, this, [this] { done(kViewNext); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kViewCancel); });
  }

  // The close box and Escape end the walk, as Cancel does.
  void reject() override { done(kViewCancel); }
};

}  // namespace

QDialog* MakeSignatureViewing(QWidget* owner, const SignatureView& view, Language language) {
  // WA_DeleteOnClose frees the dialog once it has finished.
  auto* dialog = new SignatureTextsDialog(owner, view, language);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  return dialog;
}

}  // namespace kv::gui
