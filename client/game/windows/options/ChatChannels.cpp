/*
 * Tells the server which chat channels the player wants, by sending commands such as "partychat
 * off" as ordinary chat lines. SyncChatChannels compares the options with the last state sent and
 * passes each difference through SendChatChannelToggle to SendSaidLine, which builds the packet.
 */
#include "game/windows/options/ChatChannels.h"

#include <algorithm>
#include <cstring>

#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/windows/options/ClientSettings.h"

uint8_t g_ChatSyncEnabled = 0;
// Starting at 1 means a first sync with all channels at 1 sends nothing.
uint8_t g_ChatChannelsSent[4] = {1, 1, 1, 1};
uint8_t g_ChatSyncPending = 0;

namespace {

constexpr const char* kChannelCommands[4] = {"kingdomchat", "partychat", "whisper", "guildchat"};

// The chat packet: header, four zero bytes, then the NUL-terminated text.
constexpr size_t kChatTextOffset = 16;
constexpr size_t kChatTextMax = 255;
constexpr size_t kChatPacketMax = kChatTextOffset + kChatTextMax + 1;

}  // namespace

bool IsInFieldScene() {
  return g_ObjectManager != nullptr && g_CurrentScene != nullptr &&
         g_CurrentScene->Kind == kKindField;
}

std::string ChatChannelToggleCommand(int channel, bool on) {
  const std::string word = channel >= 0 && channel < 4 ? kChannelCommands[channel] : "";
  return word + (on ? " on" : " off");
}

// Both sizes leave room for the NUL: 16 + 127 + 1 = 144 and 16 + 255 + 1 = 272.
int ChatPacketSize(size_t textLength) { return textLength < 128 ? 144 : 272; }

void SendSaidLine(std::string_view text) {
  // The zero fill supplies the four zero bytes and the terminating NUL.
  uint8_t packet[kChatPacketMax] = {};
  PacketHeader header;
  header.Type = PacketType::Whisper;
  header.ID = static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0);
  header.Write(packet);
  const size_t length = std::min(text.size(), kChatTextMax);
  std::memcpy(packet + kChatTextOffset, text.data(), length);
  SendPacketThrottled(packet, ChatPacketSize(length));
}

void SendChatChannelToggle(int channel, int on) { SendSaidLine(ChatChannelToggleCommand(channel, on != 0)); }

void ClientSettings::SyncChatChannels() const {
  const uint8_t wanted[4] = {chat_reino, chat_cidadao, chat_pvt, chat_guilda};
  // Leaving before anything is recorded keeps the differences for a later call.
  if (!g_ChatSyncEnabled || !IsInFieldScene()) return;
  g_ChatSyncPending = 0;
  bool changed[4] = {};
  for (int channel = 0; channel < 4; ++channel) {
    if (wanted[channel] == g_ChatChannelsSent[channel]) continue;
    // The new state is recorded for all four channels before the first command goes out.
    g_ChatChannelsSent[channel] = wanted[channel];
    changed[channel] = true;
  }
  for (int channel = 0; channel < 4; ++channel)
    if (changed[channel]) SendChatChannelToggle(channel, wanted[channel]);
}
