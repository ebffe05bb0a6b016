// The viewing dialog's graph windows: one per kind, made on the first press
// of its button, forgotten when the window closes.
#include "graphs/qt/graph_dialog.h"
#include "view/qt/signature_viewing.h"

namespace kv {

// Keeps one graph window per GraphWindowMode, each held in its own QPointer slot, which GraphSlot
// picks by mode. ConnectGraphButtons has to run after a layout has made the three graph buttons,
// because it finds them through Control. Each click calls ShowGraphWindow, which makes the window
// on first use, fills it with the stored signatures and brings it to the front. GraphDialogClosed
// empties the slot, so the next click makes a new window.
void CSignatureViewing::ConnectGraphButtons() {
  const std::pair<int, GraphWindowMode> buttons[] = {{kGraph, GraphWindowMode::Document},
                                                     {kReferenceGraph, GraphWindowMode::Reference},
                                                     {kCompareGraphs, GraphWindowMode::Comparison}};
  for (auto [id, mode] : buttons) {
    // Both layouts make all three graph buttons, hidden where unused, so Control finds a widget
    // for each id here.
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this,
            [this, mode = mode] { ShowGraphWindow(mode); });
  }
}

QPointer<CGraphDlg>& CSignatureViewing::GraphSlot(GraphWindowMode mode) {
  switch (mode) {
    case GraphWindowMode::Reference: return graphReference_;
    case GraphWindowMode::Comparison: return graphCompare_;
    case GraphWindowMode::Document: break;
  }
  // Document mode, and any value outside the enum, uses the single-signature slot.
  return graphSingle_;
}

CGraphDlg* CSignatureViewing::GraphWindow(GraphWindowMode mode) const {
  return const_cast<CSignatureViewing*>(this)->GraphSlot(mode).data();
}

void CSignatureViewing::ShowGraphWindow(GraphWindowMode mode) {
  QPointer<CGraphDlg>& window = GraphSlot(mode);
  if (window == nullptr) {
    window = new CGraphDlg(this, mode, setup_.language, this);
    window->formatKeys = setup_.formatKeys;
  }
  // The plot titles are the graph window's own texts, the same in both languages.
  switch (mode) {
    case GraphWindowMode::Document:
      window->name1 = "Signatur 1";
      window->SetSignature1(signature1_);
      break;
    case GraphWindowMode::Reference:
      window->name1 = "Vergleichsunterschrift";
      window->SetSignature1(signature2_);
      break;
    case GraphWindowMode::Comparison:
      window->name1 = "Unterschrift 1";
      window->name2 = "Vergleichsunterschrift";
      window->SetSignature1(signature1_);
      window->SetSignature2(signature2_);
      break;
  }
  // This runs on every press, not only the first, so a window that is already open gets the
  // signatures again.
  window->ReloadGraphs();
  window->show();
  window->raise();
  window->activateWindow();
}

void CSignatureViewing::GraphDialogClosed(GraphWindowMode mode) {
  // Clearing the slot makes GraphWindow return null and lets ShowGraphWindow build a fresh window.
  GraphSlot(mode) = nullptr;
}

}  // namespace kv
