#pragma once
// The pad capture components the main window keeps, and the pad types they
// serve: a pad type selects one component (and, on the multi-model
// component, a model or, on the shared one, a mode); prompt, capture and the
// readings then go to that component.
#include <array>
#include <memory>
#include <string>

#include "app/messenger.h"
#include "base/bytes.h"
#include "base/status.h"
#include "components/pad_capture_component.h"
#include "components/pad_family.h"

namespace kv {

// Components #1 to #7 in slots 0 to 6; a component that could not be made
// stays empty and its pad types cannot be selected.
using PadComponents = std::array<std::unique_ptr<PadCaptureComponent>, kPadComponentCount>;

inline constexpr Status kNoActivePad = static_cast<Status>(0x80004002u);  // E_NOINTERFACE
// What a capture answers after the user was told that no pad (or no driver) is there.
inline constexpr Status kPadMissingReported = -3;
// The setting value the components of pad types 20, 4, 2, 3 and 21 get at creation.
inline constexpr std::int32_t kPadComponentSetting = 5;

class PadCapture {
 public:
  PadCapture(PadComponents components, Messenger messenger);
  ~PadCapture();
  PadCapture(const PadCapture&) = delete;
  PadCapture& operator=(const PadCapture&) = delete;

  // False for a pad type outside the table or without its component (the
  // active type is then none). `model` serves pad type 30.
  bool Select(int padType, int model);
  Status SetPrompt(const std::string& text);
  // Negative when no signature was captured.
  Status Capture();
  // The pad's information text; empty unless the active component has one.
  Status ReadInfo(std::string& text);
  // The captured BiometricRecord. kInvalidArg without an output.
  Status ReadSignData(Bytes* record);

  int activeType() const { return activeType_; }
  bool HasComponents() const;
  PadCaptureComponent* component(int slot) const { return components_[slot].get(); }

 private:
  // The component of the active type, or null.
  PadCaptureComponent* Active() const;
  void SwitchMode() const;

  PadComponents components_;
  Messenger messenger_;
  int activeType_ = -1;
};

}  // namespace kv
