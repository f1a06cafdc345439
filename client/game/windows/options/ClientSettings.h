#pragma once
// The record of every player option, `g_Settings`, and its two files in the game folder:
// "Config.bin" (words shared with the launcher) and "client_settings.ini" (the rest).
// docs/formats-options.md describes both files and the rule every writer follows.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "game/windows/options/GraphicsValues.h"

// 25 words in this order; four of them hold four flag bytes each, word 21 one.
struct ClientSettings {
  int32_t res_index = 7;     // 1..19 into the resolution table
  int32_t display_mode = 1;  // 0 full screen, 1 window, 2 borderless
  int32_t sfx_volume = 50;   // percent
  int32_t music_volume = 50;
  int32_t brightness = 57;   // 50 = neutral gamma
  uint8_t hardware_cursor = 1, invert_camera = 0, camera_lock = 0, dxt_textures = 1;
  int32_t key_type = 0;      // 0 the game's keys, 1 the alternative layout
  int32_t view_distance = 1; // 0 short .. 3 very long
  uint8_t hide_scenery = 0, hide_effects = 0, hide_skill_effects = 0, show_fps = 0;
  int32_t ui_scale = 100;    // percent, 75..200 in steps of 5
  int32_t gfx_preset = kPresetAuto;
  GraphicsValues custom;     // words 11..19: the Custom preset's values, -1 = not set
  int32_t phone_fps = 60;    // frame limit of the touch layout; 0 = none
  uint8_t joystick_floating = 1, unusedFlags[3] = {};
  int32_t touch_hud = 100;   // percent, 80..130 in steps of 10
  int32_t touch_move = 0;    // 0 joystick and tap, 1 joystick, 2 tap
  uint8_t chat_reino = 1, chat_cidadao = 1, chat_pvt = 1, chat_guilda = 1;

  // A copy with every word pulled into its range (flag bytes are left as they are).
  static ClientSettings Sanitize(const ClientSettings& settings);

  // Makes this record the stored options: `g_Settings` becomes it (sanitised) whatever
  // happens, then both files are written. True only when both were written; false, with
  // neither touched, when one exists but cannot be read.
  bool Save() const;
  // Copies the options into the running client (volumes, gamma, cursor, camera, hiding,
  // graphics levels, frame cap) and reports changed chat channels. Nothing without the
  // application object. MSAA and vertical sync wait for a device reset.
  int Apply() const;
  // In the field scene of a server that takes chat-channel toggles: sends one toggle for
  // each channel whose flag differs from what the server was last told.
  void SyncChatChannels() const;
};
static_assert(sizeof(ClientSettings) == 25 * 4 && std::is_trivially_copyable_v<ClientSettings>);

inline constexpr const char* kConfigBinFile = "Config.bin";
inline constexpr const char* kClientSettingsIniFile = "client_settings.ini";

extern ClientSettings g_Settings;
// 1 once the options were read; callers that need them read them first when it is 0.
extern uint8_t g_SettingsLoaded;
// The bytes of "Config.bin" as last loaded (empty without the file).
extern std::vector<uint8_t> g_ConfigBinBytes;

// Fills `g_Settings` from both files (defaults for what they lack); true when Config.bin
// could be read. Leaves `g_SettingsLoaded` to the caller.
bool LoadClientSettings();
// Loads the options when they are not loaded yet, and marks them loaded.
void EnsureClientSettingsLoaded();
