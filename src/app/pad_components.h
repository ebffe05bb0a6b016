#pragma once
// The pad capture components of the program: one per pad family, each taking
// the signature from the port's on-screen pad, or from a record file when the
// user settings name one (group [Pad], ScriptedRecord) for tests and demos.
#include <string>

#include "app/pad_capture.h"
#include "app/ui_port.h"

namespace kv {

inline constexpr char kPadSettingsGroup[] = "Pad";
inline constexpr char kScriptedRecordSetting[] = "ScriptedRecord";

// The record file the settings at `settingsPath` name for the scripted pad;
// empty when they name none.
std::string ScriptedPadRecord(const std::string& settingsPath);

PadComponents StandardPadComponents(UiPort& port, const std::string& scriptedRecord);

}  // namespace kv
