#pragma once
// What a graph window needs from the signature viewing dialog that opened it:
// it disables that dialog's graph buttons while it is open, and tells it when
// it closes so that the dialog forgets it and enables them again.
namespace kv {

// Which graph window: the document's signature, the reference signature, or both.
enum class GraphWindowMode { Document = 1, Reference = 2, Comparison = 3 };

class GraphDialogOwner {
 public:
  virtual ~GraphDialogOwner() = default;
  // `buttonId`: 1016 capture, 1017 graph, 1022 reference graph, 1021 compare.
  virtual void SetGraphButtonEnabled(int buttonId, bool enabled) = 0;
  // The window of `mode` is closing and will delete itself.
  virtual void GraphDialogClosed(GraphWindowMode mode) = 0;
};

}  // namespace kv
