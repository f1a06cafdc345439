#pragma once
// The rules behind the server-selection lists: which server groups are listed and in what
// order, the channel of the day, the weekly badge and the channel rows' texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kChannelRowWidth = 133;
inline constexpr int kChannelFullCount = 600;  // the bar's maximum; entering needs fewer

// True when group index 0..9 has a status address (slot 0 of g_ServerList).
bool ServerGroupExists(int groupIndex);
// Non-empty channel slots 1..10 of a group index.
int CountChannels(int groupIndex);
// The channel of the day of a group with `channels` channels: day mod channels, or
// channels when that is 0; 0 for a group without channels.
int ChannelOfTheDay(int channels, int dayOfMonth);

// The highest entry of the group table that may be listed: one below the first group
// index without a status address (else `previous`), raised to every group number of the
// table; 9 whenever group index 9 exists.
int HighestGroupEntry(int previous);

// One row of the group list: its text and the group number (1..10) it stands for. The
// rows run from the highest entry down to entry 0; entries without a group, with a group
// outside 1..10 or with a group that does not exist are skipped.
struct GroupRow {
  std::string text;
  int32_t groupNumber;
};
std::vector<GroupRow> BuildGroupRows(int highestEntry);

// The day of the month the channel rules use: a status document's day when it names one
// (1..31), else today; a missing (-1) or impossible day is today.
int StatusDay(int32_t documentDay, int today);

// The weekly badge of channel k. Mode 1: odd and even channels swap each week of the
// month (`day` of the month). Any other mode: only on one day of the week (UTC, from
// `utcSeconds`), every channel in weeks whose bit 1 is set, else the even ones.
bool ChannelBadge(int channel, int mode, int day, int64_t utcSeconds);

// How "FULL" joins a full channel's text: the server selection's narrow rows cut the text
// to 14 characters first; the field's channel window appends it to the whole text.
enum class FullMark { kAfterCut, kAfterWholeText };

// The text of channel k's row in group `groupNumber`: "<name>-<k>", or "<name>-<label>"
// with a label given, marked "FULL" above 600 users; string-table entry 68 when the group
// has no name.
std::string ChannelRowText(int groupNumber, int channel, int32_t users, std::string_view label = {},
                           FullMark mark = FullMark::kAfterCut);

// What a channel row calls slot `slot` of group index `groupIndex`: the channel's name of
// its own in the server list, else its number.
std::string ChannelLabel(int groupIndex, int slot);

// A string-table pattern with each "%d" filled from `numbers` in turn ("%%" is one '%');
// every other character stands as it is, so a table entry can never act as a format.
std::string FillNumbers(const char* pattern, std::initializer_list<int> numbers);
