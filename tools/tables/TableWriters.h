#pragma once
// Writers of the client's data-table formats, for test fixtures, benchmarks and the demo
// game folder. Each returns the whole file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tables {

struct ItemSpec {
  int index = 0;
  std::string name;
  int16_t mesh = -1, texture = -1;  // -1: no value (written as the filler marker)
  int16_t level = 0, req22 = 0, req23 = 0, req24 = 0, req25 = 0;
  std::vector<std::pair<int16_t, int16_t>> effects;  // at most 12 {code, value}
  int32_t price = 0;
  int16_t itemClass = 0;
  uint32_t positionMask = 0;
  int16_t look = 0;
};

// 32-bit words of a skill record by offset / 4 (26 words), the four effect bytes included.
using SkillWords = std::map<int, int32_t>;

struct HelpSpec {
  int index = 0;
  std::vector<std::pair<uint32_t, std::string>> lines;  // {0xRRGGBB, text}
};

struct MixSpec {
  std::string name;
  int index = 0, value = 0;
  std::vector<std::pair<uint16_t, std::string>> lines;  // up to 9 {code, text}
};

// A recipe of "Mixlist.bin" at its index 0..99.
struct MixRecipeSpec {
  int index = 0;
  int32_t keys[3] = {};
  int16_t result = 0;
  std::vector<std::pair<uint8_t, uint8_t>> resultEffects;  // at most 3 {code, value}
  uint16_t packetType = 0;
  std::vector<std::pair<int32_t, int32_t>> ingredients;     // at most 8 {kind, value}
  uint32_t price = 0;
};

// A category of "Mixlist.bin" at its index 0..99.
struct MixCategorySpec {
  int index = 0;
  uint32_t nameEntry = 0, amount = 0;
  int16_t templateIndex = 0;
  std::vector<std::pair<uint8_t, uint8_t>> templateRules;  // at most 3 {code, value}
  uint32_t ranges[3][2] = {};
  uint32_t ability112[2] = {};
  uint32_t slotMask[2] = {};
};

struct ServerSpec {
  int group = 0, slot = 0;
  std::string address;
};

// "ItemList.bin": the listed items, every other record filler, all masked.
std::vector<uint8_t> WriteItemList(const std::vector<ItemSpec>& items);
// "UI\strdef.bin": texts by number, masked, followed by the check value.
std::vector<uint8_t> WriteStrDef(const std::map<int, std::string>& texts);
// "Itemname.bin": {index, name} records in order (indices are written as given).
std::vector<uint8_t> WriteItemNames(const std::vector<std::pair<int32_t, std::string>>& names);
// "serverlist.bin" (scrambled) and "serverlist.txt".
std::vector<uint8_t> WriteServerListBin(const std::vector<ServerSpec>& servers);
std::string WriteServerListText(const std::vector<ServerSpec>& servers);
// "SkillData.bin": 248 masked records and the unused trailing word.
std::vector<uint8_t> WriteSkillData(const std::map<int, SkillWords>& skills);
// "ItemPrice.bin": {index, price} records, and "itemicon.bin": 6500 icon numbers.
std::vector<uint8_t> WriteItemPrices(const std::vector<std::pair<int32_t, int32_t>>& prices);
std::vector<uint8_t> WriteItemIcons(const std::map<int, uint32_t>& icons);
// "Mixlist.bin": 100 recipes of 2656 bytes, then 100 categories of 64; unlisted ones zero.
std::vector<uint8_t> WriteMixList(const std::vector<MixRecipeSpec>& recipes,
                                  const std::vector<MixCategorySpec>& categories);
// "itemhelp.dat" and "Mixhelp.dat" texts.
std::string WriteItemHelp(const std::vector<HelpSpec>& items);
std::string WriteMixHelp(const std::vector<MixSpec>& records);

// "Env\AttributeMap.dat": 1024 x 1024 bytes, one per 4 x 4 world cells; each area sets
// its bits on the cells from (x0, z0) to (x1, z1) inclusive (world cells).
struct AttributeArea {
  int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  uint8_t bits = 0;
};
std::vector<uint8_t> WriteAttributeMap(const std::vector<AttributeArea>& areas);

bool SaveFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool SaveFile(const std::string& path, const std::string& text);

}  // namespace tables
