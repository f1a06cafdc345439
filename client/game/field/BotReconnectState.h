#pragma once
// Stand-in for the automatic-hunting reconnect record ("bot_reconnect.ini") and the
// route recorder until the field scene lands. Nothing is read or written yet.
#include <cstdint>

struct BotReconnectState {
  bool Load() { return loaded = 1, true; }
  bool Save() { return ++saves, true; }

  uint8_t loaded = 0, armed = 0, pending = 0, start_farm = 0;
  uint16_t counter = 0;
  int32_t word = 0;
  int32_t farm_x = 0, farm_y = 0;
  int32_t flee_hp = 30, loot = 1, flee = 1, support = 0;
  int32_t saves = 0;
};

struct BotPathRecorder {
  bool SaveToFile() { return ++saves, true; }

  uint8_t pendingSave = 0;
  int32_t saves = 0;
};

extern BotReconnectState g_BotReconnect;
extern BotPathRecorder g_BotPathRecorder;
