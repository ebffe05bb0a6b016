#pragma once
// Keeps controls in place when their window is resized. Each control is
// registered with the rectangle it has in the window's first size and a mode
// for each edge: follow the window's edge, keep the width (or centre), or
// scale with the window.
#include <QRect>
#include <QWidget>

#include <unordered_map>

namespace kv::gui {

enum EdgeMode : int {
  kEdgeFollow = 2,  // moves with the window's edge
  kEdgeKeep = 4,    // keeps the size (centres when both edges keep)
  kEdgeScale = 8,   // scales with the window
};

// A control's rectangle in client pixels, right and bottom exclusive.
struct EdgeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

struct XConstraint {
  QWidget* control = nullptr;
  EdgeRect rect;  // at registration
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Where the constraint puts its control in a client area of cx by cy that
// was width by height at registration.
EdgeRect ConstrainedRect(const XConstraint& constraint, int width, int height, int cx, int cy);

class LayoutManager {
 public:
  // Records the owner and its client size now.
  void Attach(QWidget* owner);
  // Keeps `control` (known as `id`) at its place now: left keep, right scale,
  // top and bottom as they are, so it keeps its size and moves in proportion
  // to the window's width.
  void Register(int id, QWidget* control);
  // Moves every registered control for a client area of cx by cy; -1 means
  // the recorded size, 0 leaves everything as it is.
  void Relayout(int cx, int cy);

 private:
  QWidget* owner_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::unordered_map<int, XConstraint> constraints_ = std::unordered_map<int, XConstraint>(17);
};

}  // namespace kv::gui
