/*
 * Holds the current options in g_Settings, hands volumes, cursor and frame cap to g_App, and
 * reports chat switches to the server as text commands. SyncChatChannels compares g_Settings with
 * g_ChatChannelsSent, so options must be stored with Save before a sync can see them.
 */
#include "game/windows/ClientSettings.h"

#include <cstdio>

#include "game/core/app/GameCursor.h"
#include "game/core/app/NewApp.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"

ClientSettings g_Settings;
uint8_t g_SettingsLoaded = 0;
std::vector<uint8_t> g_ConfigBinBytes;
int32_t g_ChatSyncArmed = 0, g_ChatSyncPending = 0;
// Starts with all channels on, matching the option defaults, so a first sync with untouched
// options sends nothing.
uint8_t g_ChatChannelsSent[4] = {1, 1, 1, 1};

bool LoadClientSettings() {
  g_Settings = ClientSettings{};
  return true;
}

bool ClientSettings::Save(const ClientSettings& settings) {
  g_Settings = settings;
  // Marking the options as loaded keeps a later EnsureClientSettingsLoaded from replacing them
  // with defaults.
  g_SettingsLoaded = 1;
  return true;
}

void ClientSettings::Apply(const ClientSettings& settings) {
  if (g_App == nullptr) return;
  g_App->SoundVolume = settings.sfx_volume;
  g_App->MusicVolume = settings.music_volume;
  g_App->InitializeSound();
  const int hardwareCursor = settings.hardware_cursor != 0 ? 1 : 0;
  // g_CursorMode is compared with 0 or 2 while SetGameCursor takes 0 or 1, hence the doubling; an
  // unchanged choice leaves the cursor alone.
  if (hardwareCursor * 2 != g_CursorMode) SetGameCursor(hardwareCursor);
  // Until the graphics options land, the frame rate is capped at 60 unless a cap is set.
  g_App->FrameRateCap = settings.fps_cap > 0 ? settings.fps_cap : 60;
}

void SendChatChannelToggle(int channel, int on) {
  static const char* const kNames[4] = {"kingdomchat", "partychat", "whisper", "guildchat"};
  uint8_t packet[12 + 64] = {};
  // The type 0x0333 and the low 16 bits of the own id are stored low byte first; without an object
  // manager the id is 0.
  packet[4] = 0x33, packet[5] = 0x03;
  const int32_t id = g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0;
  packet[6] = static_cast<uint8_t>(id), packet[7] = static_cast<uint8_t>(id >> 8);
  // The mask keeps the index inside the four names: channel 5 would read entry 1.
  std::snprintf(reinterpret_cast<char*>(packet + 12), 64, "%s %s", kNames[channel & 3],
                on ? "on" : "off");
  SendPacketThrottled(packet, sizeof packet);
}

void ClientSettings::SyncChatChannels() {
  const uint8_t wanted[4] = {g_Settings.chat_reino, g_Settings.chat_cidadao, g_Settings.chat_pvt,
                             g_Settings.chat_guilda};
  for (int channel = 0; channel < 4; ++channel) {
    if (wanted[channel] == g_ChatChannelsSent[channel]) continue;
    SendChatChannelToggle(channel, wanted[channel]);
    g_ChatChannelsSent[channel] = wanted[channel];
  }
}

void EnsureClientSettingsLoaded() {
  if (g_SettingsLoaded) return;
  LoadClientSettings();
  g_SettingsLoaded = 1;
}
