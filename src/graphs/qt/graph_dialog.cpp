/*
 * Runs a non-modal Qt dialog that shows one signature plot, or two stacked for comparison. A radio
 * button per curve kind selects the graph, and there are OK/Close buttons, plus Print in single
 * mode. SetSignature1 and SetSignature2 decode records into pending points, and ReloadGraphs loads
 * these into the plots. ShowGraph builds and applies the settings for a kind, LayoutToSize fits
 * frames, plots and buttons to the window and re-shows the graph, and paintEvent draws the plots
 * through a QPainterCanvas. Closing notifies the owner, gives back its buttons and deletes the
 * dialog.
 */
#include "graphs/qt/graph_dialog.h"

#include <QContextMenuEvent>
#include <array>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "base/output_file.h"
#include "biometric/point_decoder.h"
#include "canvas/qt/qpainter_canvas.h"
#include "graphs/graph_export.h"
#include "graphs/graph_table.h"
#include "graphs/qt/graph_image_file.h"
#include "printing/graph_print.h"

namespace kv {
namespace {

constexpr const char* kTitle = "Graphical representations";
constexpr const char* kPlotFont = "Comic Sans MS";
constexpr int kPlotPoints = 8;
constexpr const char* kFallbackTitle1 = "signatur 1 ";
constexpr const char* kFallbackTitle2 = "signatur 2 ";

// The window's size and its frames in dialog units, which follow the dialog's font.
struct DialogUnits {
  int baseX, baseY;
  QRect Rect(int x, int y, int width, int height) const {
    // x is counted in quarters of the average character width and y in eighths of the font height.
    // With baseX 6 and baseY 16, Rect(7, 7, 424, 179) gives (10, 14, 636, 358).
    return QRect(x * baseX / 4, y * baseY / 8, width * baseX / 4, height * baseY / 8);
  }
};

QString Text(const char* english, const char* german, Language language) {
  return QString::fromUtf8(language == Language::German ? german : english);
}

QRect FrameRect(const QWidget* frame) { return frame->geometry(); }

void PlaceOnFrame(CGraph& plot, const QWidget* frame) {
  QRect r = FrameRect(frame);
  plot.SetGeometry(r.x(), r.y(), r.width(), r.height());
}

// Keeps the decoded points for the next reload; a record that does not
// decode empties the plot then, rather than leave the last signature's curve
// under the new signature's name.
std::vector<BiometricPoint> DecodeFor(CGraph& plot, ByteSpan record, const FormatKeySettings* keys, int& padType) {
  Bytes copy(record.begin(), record.end());
  Status status = kFail;
  std::optional<std::vector<BiometricPoint>> points = DecodePoints(plot.rawData, copy, status, keys);
  // The pad type is taken from the raw data even when decoding fails.
  padType = plot.rawData.hwType;
  // On failure an empty vector is returned, which Load treats as an instruction to clear the plot.
  return points && status == kOk ? std::move(*points) : std::vector<BiometricPoint>{};
}

void Load(CGraph& plot, std::optional<std::vector<BiometricPoint>>& pending) {
  // Without pending points the plot is left untouched; the reset below makes each decode load only
  // once.
  if (!pending) return;
  if (pending->empty()) plot.rawData.Clear();
  else plot.rawData.SetPoints(*pending);
  pending.reset();
}

}  // namespace

CGraphDlg::CGraphDlg(GraphDialogOwner* owner, GraphWindowMode mode, Language language, QWidget* parent)
    : QDialog(parent), owner_(owner), mode_(mode), language_(language), plotParent_(*this) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setModal(false);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // The frames must exist before the plots are placed on them.
  BuildControls();
  // The owner's buttons stay disabled while the window is open; done enables them again.
  SetOwnerButtons(false);

  upper_ = std::make_unique<CGraph>(&plotParent_, 0, 0, 0, 0);
  lower_ = std::make_unique<CGraph>(&plotParent_, 0, 0, 0, 0);
  PlaceOnFrame(*upper_, controls_.at(kUpperFrame));
  PlaceOnFrame(*lower_, controls_.at(kLowerFrame));
  upper_->SetFont(kPlotFont, kPlotPoints);
  lower_->SetFont(kPlotFont, kPlotPoints);
  // This gives settings1_ a valid kind before LayoutToSize re-shows it.
  ShowGraph(kPressureOverTime);

  const DialogUnits units{fontMetrics().averageCharWidth(), fontMetrics().height()};
  // In dialog units the window is 438 by 228 for a single plot, or 438 by 402 for two.
  QSize size = units.Rect(0, 0, 438, single() ? 228 : 402).size();
  const QSize minimum = MinimumClientSize();
  setMinimumSize(minimum);
  size = size.expandedTo(minimum);
  resize(size);
  LayoutToSize(size.width(), size.height());

  // The platform's standard Save key saves the shown graph.
  auto* save = new QShortcut(QKeySequence::Save, this);
  connect(save, &QShortcut::activated, this, &CGraphDlg::AskAndSave);
}

CGraphDlg::~CGraphDlg() = default;

void CGraphDlg::BuildControls() {
  const DialogUnits units{fontMetrics().averageCharWidth(), fontMetrics().height()};
  auto addFrame = [&](int id, const QRect& rect, bool visible) {
    // The frames are plain widgets; their geometry places the plots, and they carry the
    // accessibility texts.
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frame%1").arg(id));
    frame->setGeometry(rect);
    frame->setVisible(visible);
    frame->setFocusPolicy(Qt::NoFocus);
    controls_[id] = frame;
  };
  addFrame(kUpperFrame, units.Rect(7, 7, 424, 179), true);
  // With a single plot, the lower frame copies the upper frame's rectangle and stays hidden.
  addFrame(kLowerFrame, single() ? units.Rect(7, 7, 424, 179) : units.Rect(7, 189, 424, 179), !single());

  for (const GraphButton& b : kGraphButtons) {
    // The label is a view of one of the table's C strings, so .data() is null-terminated.
    auto* radio = new QRadioButton(QString::fromUtf8(GraphButtonLabel(b, language_).data()), this);
    radio->setObjectName(QStringLiteral("button%1").arg(b.id));
    radio->setAutoExclusive(true);
    const int kind = b.kind;
    connect(radio, &QRadioButton::clicked, this, [this, kind] { ShowGraph(kind); });
    controls_[b.id] = radio;
    graphButtons_[b.id] = radio;
  }

  auto addButton = [&](int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAutoDefault(false);
    // Each button is at least 50 by 14 dialog units, but never smaller than its size hint.
    button->resize(units.Rect(0, 0, 50, 14).size().expandedTo(button->sizeHint()));
    controls_[id] = button;
    return button;
  };
  QPushButton* ok = addButton(kIdOk, single() ? QStringLiteral("Close") : QStringLiteral("OK"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  if (single()) {
    QPushButton* print = addButton(kPrint, QStringLiteral("Print..."));
    connect(print, &QPushButton::clicked, this, [this] { PrintUpperPlot(); });
  }
}

// This returns null for an id that was never created, such as the Print button in comparison mode.
QWidget* CGraphDlg::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CGraphDlg::SetOwnerButtons(bool enabled) {
  // Each mode toggles its own owner buttons: two in document mode, one in the other modes.
  if (owner_ == nullptr) return;
  switch (mode_) {
    case GraphWindowMode::Document:
      owner_->SetGraphButtonEnabled(1017, enabled);
      owner_->SetGraphButtonEnabled(1016, enabled);
      break;
    case GraphWindowMode::Reference: owner_->SetGraphButtonEnabled(1022, enabled); break;
    case GraphWindowMode::Comparison: owner_->SetGraphButtonEnabled(1021, enabled); break;
  }
}

// Decoding happens at once, and the pad type is updated at once; the points wait for ReloadGraphs.
void CGraphDlg::SetSignature1(ByteSpan record) { pending1_ = DecodeFor(*upper_, record, formatKeys, padType1_); }

void CGraphDlg::SetSignature2(ByteSpan record) { pending2_ = DecodeFor(*lower_, record, formatKeys, padType2_); }

void CGraphDlg::ReloadGraphs() {
  Load(*upper_, pending1_);
  // A single-plot window never loads pending2_.
  if (!single()) Load(*lower_, pending2_);
  ShowGraph(settings1_.kind);
}

void CGraphDlg::ShowGraph(int kind) {
  const GraphButton* button = GraphButtonForKind(kind);
  if (button == nullptr) return;
  // The table index is kept for DescribeGraphs.
  selectedButton_ = static_cast<int>(button - kGraphButtons.data());
  graphButtons_.at(button->id)->setChecked(true);

  const int frameWidth = controls_.at(kUpperFrame)->width();
  // Both plots get the upper frame's width first, so a plot narrowed for an earlier kind starts
  // again from the full width.
  upper_->SetGeometry(-1, -1, frameWidth, -1);
  lower_->SetGeometry(-1, -1, frameWidth, -1);
  // Both plots' data is passed, so velocity and acceleration share one scale across the two.
  const CRawData* shown[] = {&upper_->rawData, &lower_->rawData};
  settings1_ = MakeGraphSettings(kind, name1, kFallbackTitle1, upper_->rawData,
                                 GraphValueRange(kind, padType1_, shown));
  if (!single()) {
    settings2_ = MakeGraphSettings(kind, name2, kFallbackTitle2, lower_->rawData,
                                   GraphValueRange(kind, padType2_, shown));
  }
  upper_->Apply(settings1_);
  if (!single()) lower_->Apply(settings2_);
  // Only comparison windows with a time axis narrow the shorter signature's plot.
  if (!single() && IsOverTime(kind)) NarrowTimeAxes(kind);
  DescribeGraphs();
  update();
}

void CGraphDlg::NarrowTimeAxes(int kind) {
  const std::uint32_t d1 = upper_->rawData.duration, d2 = lower_->rawData.duration;
  // A zero duration or equal durations leave both widths as they are.
  if (d2 == 0 || d1 == 0 || d1 == d2) return;
  CGraph& shorter = d1 < d2 ? *upper_ : *lower_;
  // 64-bit values keep width * dShort from overflowing. For example, width 600 with durations 2000
  // and 3000 gives 400 for the other kinds. For pressure with 84 pixels of margin, it gives (600 -
  // 84) * 2/3 + 84 = 428.
  const std::uint64_t dShort = std::min(d1, d2), dLong = std::max(d1, d2);
  const int width = shorter.width();
  int narrowed;
  if (kind == kPressureOverTime) {
    // Only the plot area shrinks, so that the margins keep their size.
    const int margins = 14 * shorter.charMetrics().averageCharWidth;
    narrowed = static_cast<int>((width - margins) * (static_cast<double>(dShort) / dLong)) + margins;
  } else {
    narrowed = static_cast<int>(static_cast<std::uint64_t>(width) * dShort / dLong);
  }
  shorter.SetGeometry(-1, -1, narrowed, -1);
  update();
}

void CGraphDlg::DescribeGraphs() {
  const GraphButton* button = &kGraphButtons[selectedButton_];
  auto describe = [&](CGraph& plot, int frameId) {
    QString text = QStringLiteral("%1: %2, x %3 to %4, y %5 to %6")
                       .arg(QString::fromUtf8(GraphButtonLabel(*button, language_).data()),
                            QString::fromStdString(plot.title), QString::fromStdString(TickLabel(plot.xMin())),
                            QString::fromStdString(TickLabel(plot.xMax())), QString::fromStdString(TickLabel(plot.yMin())),
                            QString::fromStdString(TickLabel(plot.yMax())));
    // Screen readers get the plot's title as its name and the kind and axis ranges as its
    // description.
    controls_.at(frameId)->setAccessibleName(QString::fromStdString(plot.title));
    controls_.at(frameId)->setAccessibleDescription(text);
  };
  describe(*upper_, kUpperFrame);
  if (!single()) describe(*lower_, kLowerFrame);
}

void CGraphDlg::LayoutToSize(int cx, int cy) {
  QWidget* upperFrame = Control(kUpperFrame);
  QWidget* lowerFrame = Control(kLowerFrame);
  // This guards against being called before the frames and plots exist.
  if (upperFrame == nullptr || lowerFrame == nullptr || !upper_ || !lower_) return;
  // The frames are 24 pixels narrower than the window.
  const int w = cx - 24;
  if (single()) {
    // A single plot leaves 75 pixels of height below it for the buttons.
    upperFrame->resize(w, cy - 75);
    lowerFrame->setGeometry(upperFrame->geometry());
  } else {
    // Each of the two frames takes half the height minus 35, and the lower one starts 3 pixels
    // below the upper; a height of 600 gives 265 each.
    upperFrame->resize(w, cy / 2 - 35);
    lowerFrame->setGeometry(upperFrame->x(), upperFrame->y() + upperFrame->height() + 3, w, cy / 2 - 35);
    lowerFrame->show();
  }
  PlaceOnFrame(*upper_, upperFrame);
  PlaceOnFrame(*lower_, lowerFrame);

  QWidget* ok = Control(kIdOk);
  // OK sits 7 pixels from the bottom-right corner, with Print 7 pixels to its left.
  ok->move(cx - 7 - ok->width(), cy - 7 - ok->height());
  if (QWidget* print = Control(kPrint)) print->move(ok->x() - 7 - print->width(), ok->y());

  // The radio buttons go below the lower frame, which in single mode has the upper frame's
  // geometry.
  const int left = lowerFrame->x(), bottom = lowerFrame->y() + lowerFrame->height();
  const std::array<int, 4> columns = ButtonColumns(left);
  // Row one sits 4 pixels below the frames and row two 30 pixels below; pressure stands alone in
  // the first column.
  const std::map<int, QPoint> places = {
      {1019, {columns[0], bottom + 4}}, {1020, {columns[1], bottom + 4}}, {1022, {columns[1], bottom + 30}},
      {1021, {columns[2], bottom + 4}}, {1023, {columns[2], bottom + 30}}, {1024, {columns[3], bottom + 4}},
      {1025, {columns[3], bottom + 30}},
  };
  for (const auto& [id, place] : places) {
    QRadioButton* radio = graphButtons_.at(id);
    radio->resize(radio->sizeHint());
    radio->move(place);
  }
  // The frame width may have changed, so the settings are applied again.
  ShowGraph(settings1_.kind);
  update();
}

std::array<int, 4> CGraphDlg::ButtonColumns(int left) const {
  // The columns stand 110, 240 and 370 pixels from the frame's left edge,
  // further where this platform's font sets a column's labels wider.
  constexpr int kGap = 8;
  auto widest = [this](std::initializer_list<int> ids) {
    int width = 0;
    for (int id : ids) width = std::max(width, graphButtons_.at(id)->sizeHint().width());
    return width + kGap;
  };
  std::array<int, 4> columns;
  columns[0] = left;
  // A pressure label with a 130-pixel hint needs 138, so column 1 starts 138 pixels right rather
  // than 110.
  columns[1] = columns[0] + std::max(110, widest({1019}));
  columns[2] = columns[1] + std::max(130, widest({1020, 1022}));
  columns[3] = columns[2] + std::max(130, widest({1021, 1023}));
  return columns;
}

QSize CGraphDlg::MinimumClientSize() const {
  QSize minimum = single() ? QSize(kSingleMinimumWidth, kSingleMinimumHeight)
                           : QSize(kComparisonMinimumWidth, kComparisonMinimumHeight);
  // The window's frame counts; it is known once the window is shown.
  minimum -= frameGeometry().size() - size();
  // The buttons of the last row may not run into the graph buttons.
  int needed = ButtonColumns(Control(kUpperFrame)->x())[3] + std::max(graphButtons_.at(1024)->sizeHint().width(),
                                                                    graphButtons_.at(1025)->sizeHint().width());
  // The OK button needs its width plus a 7-pixel gap on each side.
  needed += 7 + Control(kIdOk)->width() + 7;
  if (QWidget* print = Control(kPrint)) needed += print->width() + 7;
  // The final expandedTo keeps a frame larger than the minimum from making either dimension
  // negative.
  return minimum.expandedTo(QSize(needed, 0)).expandedTo(QSize(0, 0));
}

void CGraphDlg::paintEvent(QPaintEvent*) {
  // A minimized window paints nothing.
  if (isMinimized()) return;
  QPainter painter(this);
  QPainterCanvas canvas(painter);
  upper_->Draw(canvas);
  if (!single()) lower_->Draw(canvas);
}

void CGraphDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A minimized window is not laid out; the next resize lays it out again.
  if (isMinimized()) {
    update();
    return;
  }
  LayoutToSize(width(), height());
}

void CGraphDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once the window is shown its frame size is known, so the minimum is computed again with it.
  setMinimumSize(MinimumClientSize());
}

void CGraphDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* save = menu.addAction(Text("Save graph...", "Grafik speichern...", language_));
  save->setShortcut(QKeySequence::Save);
  // exec returns the chosen action, or null when the menu is dismissed.
  if (menu.exec(event->globalPos()) == save) AskAndSave();
}

std::vector<CGraph*> CGraphDlg::ShownPlots() {
  if (single()) return {upper_.get()};
  return {upper_.get(), lower_.get()};
}

int CGraphDlg::PrintUpperPlot() {
  MyPrintJob job(upper_.get(), this, printDialogs_);
  return job.Print();
}

bool CGraphDlg::SaveShownGraph(const QString& path) {
  // A "csv" suffix, in any letter case, saves the series of the current kind, with a signature
  // column when two plots are shown; any other suffix saves a picture.
  if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
    const std::string csv = single() ? SeriesCsv(upper_->rawData, settings1_.kind)
                                     : SeriesCsv(upper_->rawData, lower_->rawData, settings1_.kind);
    OutputFile file(path.toStdString(), OutputFile::Mode::Replace);
    // This fails if the file does not open, the write fails or the close fails.
    return file.is_open() && file.Write(csv) && file.Close();
  }
  std::vector<CGraph*> plots = ShownPlots();
  return SaveGraphPicture(plots, path);
}

void CGraphDlg::AskAndSave() {
  // A pickSavePath_ callback, when set, replaces the file dialog; an empty result means the user
  // cancelled.
  std::optional<QString> path = pickSavePath_ ? pickSavePath_(this) : AskGraphFilePath(this, language_);
  if (!path) return;
  if (!SaveShownGraph(*path)) {
    QMessageBox::critical(this, QString::fromStdString(LoadString(MessageId::Caption, language_)),
                          Text("The graph could not be saved in\n%1", "Die Grafik konnte nicht gespeichert werden in\n%1",
                               language_)
                              .arg(*path));
  }
}

void CGraphDlg::done(int result) {
  QDialog::done(result);
  // closed_ makes sure the owner is notified only once, even if done runs again.
  if (closed_) return;
  closed_ = true;
  // The owner forgets this window first, then gets its buttons back.
  if (owner_ != nullptr) {
    owner_->GraphDialogClosed(mode_);
    SetOwnerButtons(true);
  }
  // The dialog deletes itself once control returns to the event loop.
  deleteLater();
}

}  // namespace kv
