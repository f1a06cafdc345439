#pragma once
// The automatic hunt's reconnect record ("bot_reconnect.ini"), beside the route recorder.
// The record remembers where and how a hunt ran when the connection is lost; the scene
// base loads it on the first lost connection of the process and saves it on each one.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/field/hunt/BotPathRecorder.h"

inline constexpr const char* kBotReconnectFile = "bot_reconnect.ini";

struct BotReconnectState {
  // Reads the file into the record, then clears the three once-per-process flags and
  // writes the record back; false (the record as it was, but marked loaded and the flags
  // cleared) when the file cannot be opened.
  bool Load();
  // Replaces the file with the record's nine lines; false when it cannot be written (the
  // file on disk is then left as it was).
  bool Save();

  uint8_t loaded = 0, armed = 0, pending = 0, start_farm = 0;
  uint16_t counter = 0;  // cleared with every save after a lost connection
  int32_t word = 0;
  int32_t farm_x = 0, farm_y = 0;
  int32_t flee_hp = 30, loot = 1, flee = 1, support = 0;
};

// Applies the file's key=value lines to the record (keys without regard to case; the
// switches become 1 for any value but 0; other lines are ignored).
void ParseBotReconnect(std::string_view text, BotReconnectState& record);
// The file's nine lines for the record.
std::string FormatBotReconnect(const BotReconnectState& record);

extern BotReconnectState g_BotReconnect;
