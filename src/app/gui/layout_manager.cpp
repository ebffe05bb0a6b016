/*
 * Moves registered controls to fit a new client size. Attach records the owner's size, and
 * Register stores each control's current rectangle together with its edge modes. Relayout computes
 * every rectangle afresh from the registered rectangle and the recorded size, never from the last
 * result, so repeated resizes do not drift.
 */
#include "app/gui/layout_manager.h"

namespace kv::gui {
namespace {

// One axis: the near edge (left or top) and the far edge (right or bottom).
void PlaceAxis(int nearMode, int farMode, int size, int newSize, int& nearEdge, int& farEdge) {
  const int extent = farEdge - nearEdge;
  const double scale = size > 0 ? double(newSize) / size : 1.0;
  switch (nearMode) {
    case kEdgeFollow: nearEdge += newSize - size; break;
    case kEdgeKeep:
      // When both edges keep, the control shifts by half the growth to stay centred: going from
      // 200 to 300 wide moves it 50 pixels.
      if (farMode == kEdgeKeep) nearEdge += (newSize - size) / 2;
      break;
    case kEdgeScale: nearEdge = static_cast<int>(nearEdge * scale); break;
    default: break;
  }
  switch (farMode) {
    case kEdgeFollow: farEdge += newSize - size; break;
    case kEdgeKeep: farEdge = nearEdge + extent; break;
    case kEdgeScale: farEdge = static_cast<int>(farEdge * scale); break;
    default: break;
  }
  // A far edge that scales with a near edge that keeps preserves the width. For example, 100..150
  // in a width of 200, resized to 400, gives a far edge of 300 and a near edge of 250.
  if (farMode == kEdgeScale && nearMode == kEdgeKeep) nearEdge = farEdge - extent;
}

}  // namespace

EdgeRect ConstrainedRect(const XConstraint& c, int width, int height, int cx, int cy) {
  EdgeRect r = c.rect;
  PlaceAxis(c.left, c.right, width, cx, r.left, r.right);
  PlaceAxis(c.top, c.bottom, height, cy, r.top, r.bottom);
  return r;
}

void LayoutManager::Attach(QWidget* owner) {
  owner_ = owner;
  width_ = owner->width();
  height_ = owner->height();
}

void LayoutManager::Register(int id, QWidget* control) {
  XConstraint constraint;
  auto known = constraints_.find(id);
  if (known != constraints_.end()) {
    // Registering a known id again keeps its first rectangle and replaces only the control and the
    // modes.
    constraint.rect = known->second.rect;
  } else {
    const QRect g = control->geometry();  // already in the owner's client coordinates
    constraint.rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  constraint.control = control;
  constraint.left = kEdgeKeep;
  constraint.right = kEdgeScale;
  // The value 1 matches no edge mode, so the default branches leave top and bottom where they are.
  constraint.top = 1;
  constraint.bottom = 1;
  constraints_[id] = constraint;
}

void LayoutManager::Relayout(int cx, int cy) {
  if (cx == -1) {
    cx = width_;
    cy = height_;
  }
  // A zero width or height leaves every control where it is.
  if (cx == 0 || cy == 0) return;
  for (auto& [id, constraint] : constraints_) {
    const EdgeRect r = ConstrainedRect(constraint, width_, height_, cx, cy);
    constraint.control->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    constraint.control->update();
  }
}

}  // namespace kv::gui
