#pragma once
// The modeless window "Graphical representations" with the biometric graphs
// of a signature: the single form (134) shows one signature and prints it,
// the comparison form (133) shows the document's signature above the
// reference signature on a common value scale. Seven radio buttons choose
// the graph. Closing the window tells its owner and deletes the window.
#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/string_table.h"
#include "base/bytes.h"
#include "biometric/raw_data.h"
#include "crypto/format_keys.h"
#include "graphs/cgraph.h"
#include "graphs/qt/graph_dialog_owner.h"
#include "graphs/qt/widget_plot_parent.h"

class QRadioButton;
class QPushButton;

namespace kv {

class PrintDialogs;

class CGraphDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kComparisonForm = 133;
  static constexpr int kSingleForm = 134;
  enum ControlId { kIdOk = 1, kUpperFrame = 1015, kLowerFrame = 1018, kPrint = 1029 };
  static constexpr int kSingleMinimumWidth = 660, kSingleMinimumHeight = 380;
  static constexpr int kComparisonMinimumWidth = 580, kComparisonMinimumHeight = 500;

  // Document and Reference make the single form, Comparison the other.
  // `owner` (may be null) must outlive the window; it is normally its parent.
  CGraphDlg(GraphDialogOwner* owner, GraphWindowMode mode, Language language, QWidget* parent = nullptr);
  ~CGraphDlg() override;

  // Titles of the upper and the lower plot.
  std::string name1;
  std::string name2;
  // The session's format keys for the point payloads (they outlive the
  // window); null: the built-in keys.
  const FormatKeySettings* formatKeys = nullptr;

  // Decode a signature's record for the upper (lower) plot; the points go
  // into the plot on the next ReloadGraphs.
  void SetSignature1(ByteSpan record);
  void SetSignature2(ByteSpan record);
  // Loads the decoded points into the plots and shows the present graph again.
  void ReloadGraphs();

  // What a graph button does: the graph of `kind` in every plot shown.
  void ShowGraph(int kind);

  // Prints the upper plot (single form); the print job's result.
  int PrintUpperPlot();
  // The shown graph by the file's extension: .png, .svg, .pdf, or .csv for
  // the series. False when the file could not be written.
  bool SaveShownGraph(const QString& path);

  // Tests answer the dialogs.
  void SetPrintDialogs(PrintDialogs* dialogs) { printDialogs_ = dialogs; }
  void SetSavePathPicker(std::function<std::optional<QString>(QWidget*)> picker) { pickSavePath_ = std::move(picker); }

  bool single() const { return mode_ != GraphWindowMode::Comparison; }
  int formId() const { return single() ? kSingleForm : kComparisonForm; }
  GraphWindowMode mode() const { return mode_; }
  CGraph& upperPlot() { return *upper_; }
  CGraph& lowerPlot() { return *lower_; }
  const GraphSettings& settings1() const { return settings1_; }
  const GraphSettings& settings2() const { return settings2_; }
  int padType1() const { return padType1_; }
  int padType2() const { return padType2_; }
  int selectedButton() const { return selectedButton_; }
  // The control of `id` (frames, buttons), or null.
  QWidget* Control(int id) const;

 public slots:
  void done(int result) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildControls();
  void LayoutToSize(int clientWidth, int clientHeight);
  std::array<int, 4> ButtonColumns(int left) const;
  QSize MinimumClientSize() const;
  void NarrowTimeAxes(int kind);
  void DescribeGraphs();
  void SetOwnerButtons(bool enabled);
  void AskAndSave();
  std::vector<CGraph*> ShownPlots();

  GraphDialogOwner* owner_;
  GraphWindowMode mode_;
  Language language_;
  WidgetPlotParent plotParent_;
  std::unique_ptr<CGraph> upper_;
  std::unique_ptr<CGraph> lower_;
  GraphSettings settings1_;
  GraphSettings settings2_;
  int selectedButton_ = 0;
  int padType1_ = -1;
  int padType2_ = -1;
  // Decoded points waiting for ReloadGraphs; an empty array clears the plot.
  std::optional<std::vector<BiometricPoint>> pending1_;
  std::optional<std::vector<BiometricPoint>> pending2_;
  std::map<int, QWidget*> controls_;
  std::map<int, QRadioButton*> graphButtons_;
  PrintDialogs* printDialogs_ = nullptr;
  std::function<std::optional<QString>(QWidget*)> pickSavePath_;
  bool closed_ = false;
};

}  // namespace kv
