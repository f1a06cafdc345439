#pragma once
// The chat channels the player can switch off (kingdom, citizen, whisper, guild) and the
// toggles that tell the game server, sent as chat command lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The server takes channel toggles (from the enter-world data); 0 before.
extern uint8_t g_ChatSyncEnabled;
// The channel states the server is believed to have, in channel order.
extern uint8_t g_ChatChannelsSent[4];
// Set on entering the world; the first comparison in the field scene clears it.
extern uint8_t g_ChatSyncPending;

// The game is in the field scene with its objects: the only place channels are toggled.
bool IsInFieldScene();
// The toggle's text: "kingdomchat", "partychat", "whisper" or "guildchat" (nothing for
// another channel) followed by " on" or " off".
std::string ChatChannelToggleCommand(int channel, bool on);
// The chat packet's size for a text of that length: 144 below 128 characters, else 272.
int ChatPacketSize(size_t textLength);
// Sends a said line (0x333, text at 16, at most 255 characters) from the player's own
// object through the send gate, sized by ChatPacketSize.
void SendSaidLine(std::string_view text);
// Sends one toggle as a chat packet from the player's own object.
void SendChatChannelToggle(int channel, int on);
