// The comparison layout's figures: the document's signature and the
// reference side by side, one row per figure.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "view/comparison_figures.h"
#include "view/qt/signature_viewing.h"

namespace kv {

QWidget* CSignatureViewing::ComparisonFiguresBox() {
  const ComparisonTexts& texts = ComparisonFigureTexts(setup_.language);
  auto* box = new QGroupBox(QString::fromStdString(texts.heading), this);
  box->setObjectName("comparisonFigures");
  auto* grid = new QGridLayout(box);
  auto addLabel = [&](const std::string& text, int row, int column, const QString& name) {
    auto* label = new QLabel(QString::fromStdString(text), box);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (column > 0) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column + 1);
    return label;
  };
  QFont bold = font();
  bold.setBold(true);
  addLabel(texts.documentColumn, 0, 1, "figureHeadingDocument")->setFont(bold);
  addLabel(texts.referenceColumn, 0, 2, "figureHeadingReference")->setFont(bold);

  const std::vector<FigureRow> rows = ComparisonRows(ComputeFigures(signature1_, setup_.formatKeys),
                                                    ComputeFigures(signature2_, setup_.formatKeys), texts);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    QLabel* label = addLabel(rows[i].label, row, 0, QString("figureLabel%1").arg(i));
    QLabel* document = addLabel(rows[i].document, row, 1, QString("figureDocument%1").arg(i));
    QLabel* reference = addLabel(rows[i].reference, row, 2, QString("figureReference%1").arg(i));
    label->setBuddy(document);
    // A screen reader says which signature a value belongs to.
    document->setAccessibleName(QString::fromStdString(rows[i].label + " " + texts.documentColumn));
    reference->setAccessibleName(QString::fromStdString(rows[i].label + " " + texts.referenceColumn));
  }
  // The table keeps its own width in the middle, so the two values of a
  // figure stand close enough to be read together.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(4, 1);
  grid->setHorizontalSpacing(24);
  return box;
}

}  // namespace kv
