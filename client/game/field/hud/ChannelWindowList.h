#pragma once
// The rows of the field's channel window, from the server table and the groups' status
// documents: the channels of the own group, or, when the own group is the last one (its
// channels stand for the other groups), one row per other group.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ChannelWindowRow {
  std::string text;
  int32_t count = 0;   // users; negative: no bar
  int32_t state = -1;  // -2 green bar (the channel of the day, or the last-group form), -1 red
  int32_t slot = 0;    // the own group's channel the row enters; 0 none
};

// The text at a status address (empty when it cannot be fetched).
using StatusFetch = std::function<std::string(const char* address)>;

// The rows for own group index `ownGroup` on day `dayOfMonth` of the month.
std::vector<ChannelWindowRow> BuildChannelWindowRows(int ownGroup, int dayOfMonth, const StatusFetch& fetch);
