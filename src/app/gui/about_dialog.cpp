/*
 * Builds the About dialog in the chosen language. The icon sits in the left column across three
 * rows, beside the maker, the version banner and the library versions, with the OK button below
 * all of them. The banner label is kept so that callers can reach it through banner().
 */
#include "app/gui/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <poppler-version.h>
#include <tiffvers.h>

#include "app/gui/dialog_units.h"
#include "app/gui/window_texts.h"
#include "app/version_banner.h"

namespace kv::gui {
namespace {

// Static text 1008: what the program is built on, for a support request.
QString LibraryVersions() {
  // The first arg call fills %1 and %2 together; the three libtiff numbers then fill %3, %4 and %5
  // in that order.
  return QStringLiteral("Qt %1, poppler %2, libtiff %3.%4.%5")
      .arg(QString::fromLatin1(qVersion()), Poppler::Version::string())
      .arg(TIFFLIB_MAJOR_VERSION)
      .arg(TIFFLIB_MINOR_VERSION)
      .arg(TIFFLIB_MICRO_VERSION);
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* owner, Language language) : QDialog(owner) {
  setWindowTitle(Text(UiText::AboutTitle, language));
  const DialogUnits units(font());

  auto* icon = new QLabel(this);
  QIcon appIcon = QApplication::windowIcon();
  // When the application has no window icon, the style's information icon is shown instead.
  if (appIcon.isNull()) appIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  // The icon is 20 vertical dialog units square, so it grows with the dialog font.
  icon->setPixmap(appIcon.pixmap(units.Y(20), units.Y(20)));
  icon->setAccessibleName(Text(UiText::AboutTitle, language));

  banner_ = new QLabel(QString::fromStdString(BuildVersionBanner()), this);
  banner_->setObjectName(QStringLiteral("versionBanner"));
  // The banner can be selected with the mouse, so it can be copied into a support request.
  banner_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* maker = new QLabel(Text(UiText::AboutMaker, language), this);
  maker->setObjectName(QStringLiteral("maker"));
  auto* libraries = new QLabel(LibraryVersions(), this);
  libraries->setObjectName(QStringLiteral("libraries"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Text(UiText::OkButton, language), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  layout->addWidget(maker, 0, 1);
  layout->addWidget(banner_, 1, 1);
  layout->addWidget(libraries, 2, 1);
  layout->addWidget(buttons, 3, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  // Starts at the template size of 242 by 77 dialog units, grown to the size hint where the
  // contents need more room.
  resize(units.Size(242, 77).expandedTo(sizeHint()));
}

}  // namespace kv::gui
