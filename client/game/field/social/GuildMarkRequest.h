#pragma once
// The record an owner of a guild mark (a ground item of a guild, a character's name tag)
// embeds and hands to the field scene's mark request: the panel that shows the mark and
// the guild's key. The owner keeps it alive as long as itself.
#include <cstdint>

class SPanel;

struct GuildMarkRequest {
  SPanel* target = nullptr;  // the owner's mark panel; its sprite receives the cache slot
  int32_t requested = 0;     // 1 once the request was made (hit or miss)
  int32_t keyHigh = 0;       // the guild's server number
  int32_t keyLow = -1;       // the guild's number; -1: no guild, nothing is requested
  char fileName[32] = {};    // the mark's file on the mark server, built by the request
  int32_t slot = -1;         // the cache slot given to the request
  uint16_t kind = 0;         // the owner's mark kind, which picks the frame around the mark
};
