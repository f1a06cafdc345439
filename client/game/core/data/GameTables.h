#pragma once
// The game's definition tables, filled once at start-up from the files of the game folder
// and only read afterwards. Every index that comes from a file or the server is checked
// against these sizes before a table is touched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/data/ClearableTable.h"
#include "game/core/data/ItemListEntry.h"
#include "game/core/data/SkillDataEntry.h"

inline constexpr int kItemCount = 6500;       // item indices 0..6499; 0 is no item
inline constexpr int kStrDefCount = 2000;
inline constexpr int kStrDefEntrySize = 128;
inline constexpr int kServerGroups = 10;
inline constexpr int kServerSlots = 11;       // slot 0: status address; 1..10: channels
inline constexpr int kServerSlotSize = 64;
inline constexpr int kHelpLines = 9;
inline constexpr int kHelpTextSize = 128;
inline constexpr int kMixHelpCount = 11500;
inline constexpr int kUIStringCount = 500;
inline constexpr int kUIStringSize = 64;
inline constexpr int kEffectNameCount = 50;   // entries 1..49 used
inline constexpr int kEffectSubNameCount = 10;
inline constexpr int kEffectNameSize = 24;
inline constexpr int kServerGroupLines = 11;
inline constexpr int kServerGroupNameSize = 16;
inline constexpr int kAttributeMapSide = 1024;

struct ItemHelpEntry {
  uint32_t Colors[kHelpLines] = {};  // 0xRRGGBB
  char Texts[kHelpLines][kHelpTextSize] = {};
};

struct MixHelpRecord {
  uint16_t LineCodes[kHelpLines] = {};
  uint16_t Value = 0;
  char Lines[kHelpLines][kHelpTextSize] = {};
  char Name[kHelpTextSize] = {};
};

extern std::array<ItemListEntry, kItemCount> g_ItemList;
extern char g_StrDef[kStrDefCount][kStrDefEntrySize];
extern char g_ServerList[kServerGroups][kServerSlots][kServerSlotSize];
// The channels' names of their own: a word after the address of a channel line of
// "serverlist.txt" (at most 15 characters); empty for a channel known by its number.
extern char g_ChannelNames[kServerGroups][kServerSlots][kServerGroupNameSize];
extern ClearableTable<ItemHelpEntry, kItemCount> g_ItemHelp;
extern ClearableTable<MixHelpRecord, kMixHelpCount> g_MixHelp;
extern std::array<SkillDataEntry, kSkillCount> g_SkillData;
extern uint8_t g_AttributeMap[kAttributeMapSide][kAttributeMapSide];
extern uint32_t g_ItemIcons[kItemCount];
extern char g_UIStrings[kUIStringCount][kUIStringSize];
extern char g_EffectNames[kEffectNameCount][kEffectNameSize];
extern char g_EffectSubNames[kEffectSubNameCount][kEffectNameSize];
extern int32_t g_ServerGroupNumbers[kServerGroupLines];
extern char g_ServerGroupNames[kServerGroupLines][kServerGroupNameSize];
extern int32_t g_Language;

// The item table's row of an item index, or null ("no item") outside 1..6499: values from
// files and the server reach the table only through here.
const ItemListEntry* FindItemRow(int index);
// String-table entry n, or an empty text for a number outside the table.
const char* StrDef(int n);
// The entry of "UI\\UIString.txt" an index names (empty outside the table), as a copy.
std::string UIString(int32_t index);
