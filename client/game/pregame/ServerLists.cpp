/*
 * Derives what the server and channel lists show from the loaded server tables. In g_ServerList,
 * slot 0 of a group decides whether the group exists, and the slots from 1 up are its channels.
 * HighestGroupEntry finds the entry from which BuildGroupRows walks down, and the other functions
 * work out texts, days and badges. Nothing is cached here, so the tables must be loaded before the
 * calls.
 */
#include "game/pregame/ServerLists.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "game/core/data/GameTables.h"

bool ServerGroupExists(int groupIndex) {
  return groupIndex >= 0 && groupIndex < kServerGroups && g_ServerList[groupIndex][0][0] != '\0';
}

int CountChannels(int groupIndex) {
  if (groupIndex < 0 || groupIndex >= kServerGroups) return 0;
  int count = 0;
  for (int slot = 1; slot < kServerSlots; ++slot)
    if (g_ServerList[groupIndex][slot][0] != '\0') ++count;
  return count;
}

// The result runs from 1 to the channel count: with 4 channels, day 10 gives 2 and day 8 gives 4,
// because a remainder of 0 stands for the last channel.
int ChannelOfTheDay(int channels, int dayOfMonth) {
  if (channels <= 0) return 0;
  const int value = dayOfMonth % channels;
  return value == 0 ? channels : value;
}

// The first missing group sets the base, so with groups 0 to 2 present and 3 missing it is 2. The
// previous value survives only if no group is missing. A larger group number in the table can then
// raise the result, and an existing group 9 sets it to 9.
int HighestGroupEntry(int previous) {
  int highest = previous;
  for (int group = 0; group < kServerGroups; ++group) {
    if (!ServerGroupExists(group)) {
      highest = group - 1;
      break;
    }
  }
  for (int32_t number : g_ServerGroupNumbers)
    if (number > highest && number <= kServerGroups) highest = number;
  if (ServerGroupExists(9)) highest = 9;
  return highest;
}

std::vector<GroupRow> BuildGroupRows(int highestEntry) {
  std::vector<GroupRow> rows;
  for (int entry = highestEntry; entry >= 0; --entry) {
    const int32_t number = g_ServerGroupNumbers[entry];
    if (number < 1 || number > kServerGroups || !ServerGroupExists(number - 1)) continue;
    // The length is bounded because a name that fills its field may have no terminator.
    std::string text(g_ServerGroupNames[entry], strnlen(g_ServerGroupNames[entry], kServerGroupNameSize));
    // An unnamed entry borrows the name on the next line, and if that is empty too it gets a
    // numbered text.
    if (text.empty() && entry + 1 < kServerGroupLines)
      text.assign(g_ServerGroupNames[entry + 1], strnlen(g_ServerGroupNames[entry + 1], kServerGroupNameSize));
    if (text.empty()) text = FillNumbers(StrDef(66), {number - 1});
    rows.push_back({text, number});
  }
  return rows;
}

int StatusDay(int32_t documentDay, int today) {
  return documentDay >= 1 && documentDay <= 31 ? documentDay : today;
}

bool ChannelBadge(int channel, int mode, int day, int64_t utcSeconds) {
  // Odd channels get the badge in odd weeks of the month and even channels in even weeks: day 10
  // is in week 9 / 7 + 1 = 2, so channels 2, 4 and so on have it.
  if (mode == 1) return (channel & 1) == ((day - 1) / 7 + 1) % 2;
  const int64_t days = utcSeconds / 86400;
  // Day 0 of the count is a Thursday, so day 3 is a Sunday, and outside mode 1 a badge appears
  // only on Sundays in UTC.
  if ((days - 3) % 7 != 0) return false;
  const int64_t week = (days - 3) / 7;
  return (channel - 1) % 2 != (week & 2);
}

std::string ChannelRowText(int groupNumber, int channel, int32_t users, std::string_view label, FullMark mark) {
  const int entry = groupNumber - 1;
  const char* name = entry >= 0 && entry < kServerGroupLines ? g_ServerGroupNames[entry] : "";
  const std::string groupName(name, strnlen(name, kServerGroupNameSize));
  // A group without a name uses the numbered pattern, which never carries the full mark.
  if (groupName.empty()) return FillNumbers(StrDef(68), {groupNumber, channel});
  std::string text = groupName + "-" + (label.empty() ? std::to_string(channel) : std::string(label));
  if (users <= kChannelFullCount) return text;
  // Cutting to 14 characters first keeps the marked text within 18.
  if (mark == FullMark::kAfterCut) text.resize(std::min<size_t>(text.size(), 14));
  return text + "FULL";
}

std::string ChannelLabel(int groupIndex, int slot) {
  // Indexes outside the table give an empty name, and the label is then the slot number.
  const bool listed = groupIndex >= 0 && groupIndex < kServerGroups && slot >= 1 && slot < kServerSlots;
  const char* name = listed ? g_ChannelNames[groupIndex][slot] : "";
  return name[0] != '\0' ? std::string(name, strnlen(name, kServerGroupNameSize)) : std::to_string(slot);
}

// Fills each "%d" in order without printf, so a pattern cannot ask for arguments that were not
// given: "%d-%d" with 2 and 5 gives "2-5", a surplus "%d" vanishes, and something like "%s" is
// copied as it stands.
std::string FillNumbers(const char* pattern, std::initializer_list<int> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      if (next != numbers.end()) out += std::to_string(*next++);
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}
