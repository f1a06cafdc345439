/*
 * Holds the storage of the game's definition tables and the range-checked lookups into them. The
 * tables are plain globals that loaders fill and other code reads directly or through these
 * functions. An index outside a table yields null or an empty text, so callers of FindItemRow must
 * test the result.
 */
#include "game/core/data/GameTables.h"

#include <cstring>

std::array<ItemListEntry, kItemCount> g_ItemList;
char g_StrDef[kStrDefCount][kStrDefEntrySize];
char g_ServerList[kServerGroups][kServerSlots][kServerSlotSize];
char g_ChannelNames[kServerGroups][kServerSlots][kServerGroupNameSize];
// Constant-initialised: the tables stay in untouched zero pages until something is written.
constinit ClearableTable<ItemHelpEntry, kItemCount> g_ItemHelp;
constinit ClearableTable<MixHelpRecord, kMixHelpCount> g_MixHelp;
std::array<SkillDataEntry, kSkillCount> g_SkillData;
uint8_t g_AttributeMap[kAttributeMapSide][kAttributeMapSide];
uint32_t g_ItemIcons[kItemCount];
char g_UIStrings[kUIStringCount][kUIStringSize];
char g_EffectNames[kEffectNameCount][kEffectNameSize];
char g_EffectSubNames[kEffectSubNameCount][kEffectNameSize];
int32_t g_ServerGroupNumbers[kServerGroupLines];
char g_ServerGroupNames[kServerGroupLines][kServerGroupNameSize];
int32_t g_Language = 0;

const ItemListEntry* FindItemRow(int index) {
  return index >= 1 && index < kItemCount ? &g_ItemList[static_cast<size_t>(index)] : nullptr;
}

const char* StrDef(int n) {
  // Points into the table, so a later reload shows through.
  return n >= 0 && n < kStrDefCount ? g_StrDef[n] : "";
}

std::string UIString(int32_t index) {
  if (index < 0 || index >= kUIStringCount) return {};
  // The length is bounded because an entry may fill all its bytes without a terminator.
  return std::string(g_UIStrings[index], strnlen(g_UIStrings[index], kUIStringSize));
}
