#pragma once
// Stand-in for the options record until the game windows land: the fields, globals and
// operations the start-up and the scene tree use, with the options' names. Defaults only:
// nothing is read from or written to "Config.bin" or "client_settings.ini" yet.
#include <cstdint>
#include <vector>

struct ClientSettings {
  int32_t res_index = 7;
  int32_t display_mode = 1;  // 0 full screen, 1 window, 2 borderless
  int32_t sfx_volume = 50;
  int32_t music_volume = 50;
  int32_t brightness = 57;
  uint8_t hardware_cursor = 1, invert_camera = 0, camera_lock = 0, dxt_textures = 1;
  int32_t key_type = 0;
  int32_t view_distance = 1;
  uint8_t hide_scenery = 0, hide_effects = 0, hide_skill_effects = 0, show_fps = 0;
  int32_t ui_scale = 100;
  int32_t vsync = -1;    // 1 = present on vertical sync
  int32_t fps_cap = -1;  // frames per second; -1 = not set
  uint8_t chat_reino = 1, chat_cidadao = 1, chat_pvt = 1, chat_guilda = 1;

  // Stores the settings as the current options; true when they could be kept.
  static bool Save(const ClientSettings& settings);
  // Applies the options to the running client.
  static void Apply(const ClientSettings& settings);
  // Sends a channel toggle for each chat switch that differs from the last state sent.
  static void SyncChatChannels();
};

extern ClientSettings g_Settings;
extern uint8_t g_SettingsLoaded;
// The bytes of "Config.bin" as last read (empty without the file).
extern std::vector<uint8_t> g_ConfigBinBytes;

// Sends one chat-channel toggle (channel 0..3: kingdom, party, whisper, guild).
void SendChatChannelToggle(int channel, int on);

// Reads the options into g_Settings; callers set g_SettingsLoaded.
bool LoadClientSettings();

// The chat-channel synchronisation the field scene arms when a character enters the
// world; the next field scene sends what differs.
extern int32_t g_ChatSyncArmed, g_ChatSyncPending;
// The switch states last sent, in channel order (kingdom, party, whisper, guild).
extern uint8_t g_ChatChannelsSent[4];

// Reads the options when they are not loaded yet (and marks them loaded).
void EnsureClientSettingsLoaded();
