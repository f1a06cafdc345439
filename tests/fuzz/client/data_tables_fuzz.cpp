// The binary data tables of the game folder, which share one set-up: the first byte picks
// the table, the rest is its file. Tables used only at their exact size (the item list,
// the string table, the skill table, the attribute map) get shorter inputs repeated to
// that size.
#include <cstddef>
#include <cstdint>

#include "RepeatedFile.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemListEntry.h"
#include "game/core/data/SkillDataEntry.h"
#include "game/core/data/StartupData.h"

namespace {

struct Table {
  const char* name;
  std::size_t exactSize;  // 0: read at any size
  void (*load)();
};

constexpr Table kTables[] = {
    {"ItemList.bin", std::size_t{kItemCount} * kItemListRecordSize, [] { LoadItemList(); }},
    {"UI\\strdef.bin", sizeof g_StrDef + 4, [] { LoadStrDef(); }},
    {"Itemname.bin", 0, LoadItemNames},
    {"serverlist.bin", 0, [] { LoadServerList(); }},
    {"SkillData.bin", std::size_t{kSkillCount} * kSkillRecordSize, [] { LoadSkillData(); }},
    {"ItemPrice.bin", 0, LoadItemPrices},
    {"itemicon.bin", 0, LoadItemIcons},
    {"Env\\AttributeMap.dat", sizeof g_AttributeMap, LoadAttributeMap},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Table& table = kTables[data[0] % std::size(kTables)];
  fuzz::ClearGameFolder();
  fuzz::WriteRepeatedGameFile(table.name, data + 1, size - 1, table.exactSize);
  table.load();
  return 0;
}
