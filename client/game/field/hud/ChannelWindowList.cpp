#include "game/field/hud/ChannelWindowList.h"

#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/pregame/ServerLists.h"
#include "game/pregame/ServerStatus.h"

namespace {

constexpr int32_t kGreenBar = -2, kRedBar = -1;
constexpr int32_t kLastGroupFullCount = 500;
constexpr int kClosedGroupEntry = 70;

std::string GroupName(int group) {
  return std::string(g_ServerGroupNames[group], strnlen(g_ServerGroupNames[group], kServerGroupNameSize));
}

// Groups are listed up to the first without a name.
int NamedGroups() {
  int groups = 0;
  while (groups < kServerGroups && g_ServerGroupNames[groups][0] != '\0') ++groups;
  return groups;
}

bool HasChannel(int group, int slot) {
  return group >= 0 && group < kServerGroups && slot >= 1 && slot < kServerSlots && g_ServerList[group][slot][0] != '\0';
}

std::vector<ChannelWindowRow> OwnGroupRows(int own, int day, const StatusFetch& fetch) {
  // A group without channels has no channel of the day (0 matches no slot).
  const int ofTheDay = ChannelOfTheDay(CountChannels(own), day);
  const std::string document = fetch(g_ServerList[own][0]);
  const ServerStatus status = ReadServerStatus(document);
  std::vector<ChannelWindowRow> rows;
  for (int slot = 1; slot < kServerSlots; ++slot) {
    if (!HasChannel(own, slot)) continue;
    const int32_t count = document.empty() ? 0 : StatusNumber(status, slot - 1);
    rows.push_back({ChannelRowText(own + 1, slot, count, ChannelLabel(own, slot), FullMark::kAfterWholeText), count,
                    slot == ofTheDay ? kGreenBar : kRedBar, slot});
  }
  return rows;
}

// Channel g + 1 of the last group stands for group g; each row shows that group's count
// at its channel of the day.
std::vector<ChannelWindowRow> LastGroupRows(int own, int day, const StatusFetch& fetch) {
  std::vector<ChannelWindowRow> rows;
  for (int group = 0; group < own; ++group) {
    const int ofTheDay = ChannelOfTheDay(CountChannels(group), day);
    ChannelWindowRow row;
    row.text = GroupName(group);
    row.count = -1;
    if (ofTheDay > 0) {
      row.text += '-';
      row.text += ChannelLabel(group, ofTheDay);
      const std::string document = fetch(g_ServerList[group][0]);
      if (!document.empty()) row.count = StatusNumber(ReadServerStatus(document), ofTheDay);
    }
    if (row.count > kLastGroupFullCount) row.text += "FULL";
    row.state = kGreenBar;
    row.slot = HasChannel(own, group + 1) ? group + 1 : 0;
    rows.push_back(row);
  }
  // The groups past the own one are closed to it.
  for (int group = own + 1; group < kServerGroups; ++group)
    if (g_ServerList[group][0][0] != '\0') rows.push_back({StrDef(kClosedGroupEntry), -1, kRedBar, 0});
  return rows;
}

}  // namespace

std::vector<ChannelWindowRow> BuildChannelWindowRows(int ownGroup, int dayOfMonth, const StatusFetch& fetch) {
  if (ownGroup < 0 || ownGroup >= kServerGroups) return {};
  const int groups = NamedGroups();
  if (groups > 1 && ownGroup == groups - 1) return LastGroupRows(ownGroup, dayOfMonth, fetch);
  return OwnGroupRows(ownGroup, dayOfMonth, fetch);
}
