#pragma once
// A pad capture component of one pad family: it offers what the family
// offers (model choice, mode switch, information text), takes the signature
// from its input (the on-screen pad or a record file) and reports a missing
// pad the family's way.
#include <cstdint>
#include <string>

#include "components/pad_capture_component.h"
#include "components/pad_family.h"
#include "components/pad_input.h"

namespace kv {

class FamilyPadComponent : public PadCaptureComponent {
 public:
  FamilyPadComponent(const PadFamily& family, PadInput input);

  Status ApplySetting(std::int32_t value) override;
  Status SelectModel(std::int32_t model) override;
  Status SetMode(std::int32_t mode) override;
  Status SetPrompt(const std::string& text) override;
  Status Capture() override;
  std::string LastErrorText() const override { return lastError_; }
  Status ReadPadInfo(std::string& info) override;
  Status ReadSignData(Bytes& record) override;

  // What the capture asks of the input: prompt, hardware type and surface.
  PadCaptureRequest Request() const;
  std::int32_t setting() const { return setting_; }

 private:
  // The selected model's name on the multi-model pad, else the family's.
  std::string PadName() const;
  Status Fail(Status code, std::string text);
  Status NoPad(PadCaptureAnswer::Result result);

  const PadFamily& family_;
  PadInput input_;
  std::int32_t setting_ = 0;
  std::string modelName_;
  std::int32_t mode_ = 0;
  std::string prompt_;
  PadArea area_;
  std::string lastError_;
  Bytes record_;
  std::string inputInfo_;
};

}  // namespace kv
