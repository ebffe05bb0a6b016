/*
 * Builds one FamilyPadComponent per slot, all sharing one PadInput. That input takes signatures
 * from the port's on-screen pad, or replays a scripted record when the settings name a record
 * file.
 */
#include "app/pad_components.h"

#include "base/ini_file.h"
#include "components/family_pad_component.h"
#include "components/scripted_pad_input.h"

namespace kv {

std::string ScriptedPadRecord(const std::string& settingsPath) {
  std::optional<IniFile> ini = IniFile::Load(settingsPath);
  // A settings file that is missing or cannot be loaded, or a missing key, gives an empty string,
  // which means on-screen capture.
  if (!ini) return {};
  return ini->Get(kPadSettingsGroup, kScriptedRecordSetting).value_or("");
}

PadComponents StandardPadComponents(UiPort& port, const std::string& scriptedRecord) {
  PadInput input = scriptedRecord.empty()
                       ? PadInput([&port](const PadCaptureRequest& request) { return port.CaptureOnScreenPad(request); })
                       : ScriptedPadInput(scriptedRecord);
  PadComponents components;
  for (int slot = 0; slot < kPadComponentCount; ++slot)
    components[slot] = std::make_unique<FamilyPadComponent>(PadFamilies()[slot], input);
  return components;
}

}  // namespace kv
