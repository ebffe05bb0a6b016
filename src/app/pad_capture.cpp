/*
 * Routes prompt, capture and readings to one owned component chosen through kPadTypes. Select maps
 * a pad type to a slot, may choose a model there, and stores the row's active type. Later calls
 * find the component again with RowOf(activeType_), so they answer kNoActivePad until a Select has
 * succeeded. Pad type 30 becomes active type 1, and the row of pad type 1 then gives the same slot
 * 0.
 */
#include "app/pad_capture.h"

#include "components/component_status.h"

namespace kv {
namespace {

constexpr int kNoModel = -1;
// Marks a row whose model comes from Select's `model` argument.
constexpr int kModelFromCaller = -2;

struct PadTypeRow {
  int padType;
  int slot;
  int model;       // selected on the multi-model component, or kNoModel
  int activeType;  // the type the capture then runs as
  bool readsInfo;
};

// Several pad types share one slot: 0, 1, 6 and 30 use slot 0, and 2 and 3 use slot 4.
constexpr PadTypeRow kPadTypes[] = {
    {0, 0, 16, 0, true},
    {1, 0, 2, 1, true},
    {6, 0, 10, 6, true},
    {30, 0, kModelFromCaller, 1, true},
    {10, 1, kNoModel, 10, true},
    {20, 2, kNoModel, 20, false},
    {4, 3, kNoModel, 4, false},
    {2, 4, kNoModel, 2, true},
    {3, 4, kNoModel, 3, true},
    {5, 5, kNoModel, 5, false},
    {21, 6, kNoModel, 21, true},
};

const PadTypeRow* RowOf(int padType) {
  for (const PadTypeRow& row : kPadTypes)
    if (row.padType == padType) return &row;
  return nullptr;
}

// The active types that the multi-model component and the type-21
// component serve: their failed captures may say that the pad is missing.
bool ReportsByErrorText(int activeType) { return activeType == 0 || activeType == 1 || activeType == 6; }
constexpr int kDriverCodeType = 21;
bool SharedComponentType(int activeType) { return activeType == 2 || activeType == 3; }

}  // namespace

PadCapture::PadCapture(PadComponents components, Messenger messenger)
    : components_(std::move(components)), messenger_(messenger) {
  // These are the slots of pad types 20, 4, 2 and 3, and 21. Empty slots are skipped.
  for (int slot : {2, 3, 4, 6})
    if (components_[slot]) components_[slot]->ApplySetting(kPadComponentSetting);
}

PadCapture::~PadCapture() {
  for (auto& component : components_) component.reset();
  activeType_ = -1;
}

bool PadCapture::HasComponents() const {
  for (const auto& component : components_)
    if (component) return true;
  return false;
}

PadCaptureComponent* PadCapture::Active() const {
  const PadTypeRow* row = RowOf(activeType_);
  return row ? components_[row->slot].get() : nullptr;
}

bool PadCapture::Select(int padType, int model) {
  activeType_ = -1;
  const PadTypeRow* row = RowOf(padType);
  if (!row || !components_[row->slot]) return false;
  // For example, pad type 0 selects model 16 on slot 0, and pad type 30 with `model` 12 selects
  // model 12.
  if (row->model != kNoModel) components_[row->slot]->SelectModel(row->model == kModelFromCaller ? model : row->model);
  activeType_ = row->activeType;
  return true;
}

void PadCapture::SwitchMode() const {
  // Slot 4 serves both types 2 and 3, so the mode is set again before each prompt and capture: 1
  // for type 3, 0 for type 2.
  if (SharedComponentType(activeType_)) Active()->SetMode(activeType_ == 3 ? 1 : 0);
}

Status PadCapture::SetPrompt(const std::string& text) {
  PadCaptureComponent* pad = Active();
  if (!pad) return kNoActivePad;
  SwitchMode();
  return pad->SetPrompt(text);
}

Status PadCapture::Capture() {
  PadCaptureComponent* pad = Active();
  if (!pad) return kNoActivePad;
  SwitchMode();
  Status result = pad->Capture();
  if (Succeeded(result)) return result;
  // The answer becomes kPadMissingReported, which is negative, so the caller can tell that the
  // user has already been told.
  if (ReportsByErrorText(activeType_) && pad->LastErrorText() == kPadDeviceError) {
    messenger_.Tell(MessageId::NoPadFound, BoxIcon::Stop);
    return kPadMissingReported;
  }
  if (activeType_ == kDriverCodeType && (result == kPadDriverMissing || result == kPadNotFound)) {
    messenger_.Tell(result == kPadDriverMissing ? MessageId::PadDriverNotInstalled : MessageId::NoPadFound, BoxIcon::Stop);
    return kPadMissingReported;
  }
  return result;
}

Status PadCapture::ReadInfo(std::string& text) {
  text.clear();
  const PadTypeRow* row = RowOf(activeType_);
  PadCaptureComponent* pad = Active();
  // Active uses the same RowOf lookup, so `row` is non-null whenever `pad` is, and the check on
  // `pad` runs first.
  if (!pad || !row->readsInfo) return kFail;
  return pad->ReadPadInfo(text);
}

Status PadCapture::ReadSignData(Bytes* record) {
  PadCaptureComponent* pad = Active();
  if (!pad) return kNoActivePad;
  if (!record) return kInvalidArg;
  return pad->ReadSignData(*record);
}

}  // namespace kv
