/*
 * Loads, repairs and saves the shared option record. Loading goes from defaults through the
 * Config.bin words to the ini lines, with a range repair after each file. Saving first makes sure
 * a load has happened, replaces the shared record, and then builds both files from that record and
 * their old contents.
 */
#include "game/windows/options/ClientSettings.h"

#include <algorithm>
#include <string_view>

#include "game/core/Log.h"
#include "game/windows/FileIo.h"
#include "game/windows/options/ClientSettingsIni.h"
#include "game/windows/options/ConfigBin.h"
#include "platform/Files.h"

ClientSettings g_Settings;
uint8_t g_SettingsLoaded = 0;
std::vector<uint8_t> g_ConfigBinBytes;

namespace {

int32_t UiScale(int32_t v) {
  // In 64 bits: the largest stored values must not wrap around into the small ones.
  const int64_t stepped = (int64_t{v} + 2) / 5 * 5;
  return static_cast<int32_t>(std::clamp<int64_t>(stepped, 75, 200));
}

int32_t PhoneFps(int32_t v) {
  // Snaps to 30, 60 or 120: 44 gives 30, 89 gives 60, 90 gives 120. Zero stays zero, and a
  // negative value falls back to 60.
  if (v < 0) return 60;
  if (v == 0) return 0;
  if (v < 45) return 30;
  if (v < 90) return 60;
  return 120;
}

// Reads a file a save is about to replace. A missing file reads as empty; false when the
// file is there but cannot be read, since replacing it would lose what it holds.
bool ReadFileToReplace(const char* name, std::vector<uint8_t>& bytes) {
  if (ReadWholeFile(name, bytes)) return true;
  if (!platform::FileExists(name)) return true;
  LogPrintf("Options not saved: %s cannot be read\r\n", name);
  return false;
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

ClientSettings ClientSettings::Sanitize(const ClientSettings& in) {
  ClientSettings s = in;
  if (s.res_index < 1 || s.res_index > 19) s.res_index = 2;
  if (s.display_mode != 0 && s.display_mode != 2) s.display_mode = 1;
  s.sfx_volume = std::clamp(s.sfx_volume, 0, 100);
  s.music_volume = std::clamp(s.music_volume, 0, 100);
  s.brightness = std::clamp(s.brightness, 0, 100);
  if (s.key_type != 1) s.key_type = 0;
  s.view_distance = std::clamp(s.view_distance, 0, 3);
  s.ui_scale = UiScale(s.ui_scale);
  if (s.gfx_preset < kPresetAuto || s.gfx_preset > kPresetCustom) s.gfx_preset = kPresetAuto;
  // Custom values survive only under the Custom preset; saving with another preset resets them.
  s.custom = s.gfx_preset == kPresetCustom ? NormalizeGraphicsValues(s.custom) : GraphicsValues{};
  s.phone_fps = PhoneFps(s.phone_fps);
  // Rounds to the nearest 10 after clamping, so 84 gives 80 and 85 gives 90; the upper end stays
  // at 130.
  s.touch_hud = (std::clamp(s.touch_hud, 80, 130) + 5) / 10 * 10;
  s.touch_move = std::clamp(s.touch_move, 0, 2);
  return s;
}

bool LoadClientSettings() {
  const bool read = ReadWholeFile(kConfigBinFile, g_ConfigBinBytes);
  ClientSettings settings;
  ReadConfigBinWords(g_ConfigBinBytes, settings);
  // The record must be in place before the ini is parsed, because the parser writes straight into
  // g_Settings and keeps the fields its lines don't set.
  g_Settings = ClientSettings::Sanitize(settings);
  std::vector<uint8_t> ini;
  if (ReadWholeFile(kClientSettingsIniFile, ini)) ParseClientSettingsIni(AsText(ini));
  // The ini parser stores numbers unchecked, so the ranges are enforced again here.
  g_Settings = ClientSettings::Sanitize(g_Settings);
  return read;
}

void EnsureClientSettingsLoaded() {
  if (g_SettingsLoaded) return;
  LoadClientSettings();
  g_SettingsLoaded = 1;
}

bool ClientSettings::Save() const {
  const ClientSettings record = *this;  // loading may overwrite g_Settings, which may be *this
  // Loading has to come before the assignment below; a first load afterwards would overwrite the
  // options being saved.
  EnsureClientSettingsLoaded();
  g_Settings = Sanitize(record);

  std::vector<uint8_t> oldConfig, oldIni;
  // Both old files are read before either is written, so an unreadable one stops the save with
  // both still intact.
  if (!ReadFileToReplace(kConfigBinFile, oldConfig) ||
      !ReadFileToReplace(kClientSettingsIniFile, oldIni))
    return false;
  const std::vector<uint8_t> config = BuildConfigBin(oldConfig);
  const std::string ini = FormatClientSettingsIni(Sanitize(g_Settings)) + ForeignIniLines(AsText(oldIni));

  // The second write is tried even when the first fails; the two results are joined only
  // afterwards.
  const bool configWritten = WriteFileAtomic(kConfigBinFile, config.data(), config.size());
  const bool iniWritten = WriteFileAtomic(kClientSettingsIniFile, ini.data(), ini.size());
  return configWritten && iniWritten;
}
