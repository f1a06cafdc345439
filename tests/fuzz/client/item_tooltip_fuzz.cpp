// The item tooltip built for items the server hands over (inventory, shop and storage
// records): byte 0 picks the grid's kind (0..28), byte 1 the open shop's currency kind, list
// and token modes, bytes 2..5 the kind-9 price; every further 8 bytes are an `ItemData` put
// alone in the grid and hovered, the clock moving 400 ms between them. The item table has
// rows with abilities, badges, refine kinds and help lines, a stored slot record and skill
// rows, so every row rule of the tooltip runs over values from the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "FieldCharacters.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/grids/SGridControl.h"

namespace {

void FillTables() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  const int16_t codes[] = {18, 1, 2, 3, 26, 40, 42, 45, 56, 57, 64, 80, 81, 83, 84, 87, 112};
  for (int index : {1, 7, 412, 2331, 2365, 3000, 3324, 3443, 3444, 3900, 4174, 5010, 5067, 5104}) {
    ItemListEntry& row = g_ItemList[static_cast<size_t>(index)];
    std::snprintf(row.Name, sizeof row.Name, "item_%d", index);
    row.PositionMask = index % 2 == 0 ? 192 : 64;
    row.Price = 30000 + index;
    row.Class = static_cast<int16_t>(index % 50);
    row.Look = static_cast<int16_t>(index % 27);
    for (int e = 0; e < 12; ++e) row.Effects[e] = {codes[(index + e) % 17], static_cast<int16_t>(index % 300 - 20 + e)};
    g_ItemHelp[static_cast<size_t>(index)].Colors[0] = 0xCC9900;
    std::snprintf(g_ItemHelp[static_cast<size_t>(index)].Texts[0], kHelpTextSize, "help_%d", index);
  }
  for (int skill : {10, 67, 103, 200, 247}) {
    SkillDataEntry& e = g_SkillData[static_cast<size_t>(skill)];
    e.Range = skill, e.ManaCost = 50, e.Word64 = skill - 100, e.Word68 = 70000, e.LearnValue = -skill;
  }
  for (int n = 40; n < 500; ++n) std::snprintf(g_StrDef[n], kStrDefEntrySize, "e%d %%s %%d %%u %%c", n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  FillTables();
  fuzz::FieldFuzzSession session;
  {
    auto objects = std::make_unique<ObjectManager>();
    WriteU32(objects->slotRecords[2] + 12, 0x0102);
    for (int i = 16; i < 56; ++i) objects->slotRecords[2][i] = static_cast<uint8_t>(i * 37);
    objects->OwnCharacter.Status.Hp = 100;
    auto* scene = new KNFieldScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    scene->LoadLayout("UI\\none.txt");
    scene->BuildTooltipSurface();
    auto* grid = new SGridControl(-1, 1, 1, 0, 0, 42, 42, 0);
    scene->ControlContainer->AddControl(grid);
    grid->gridKind = data[0] % 29;
    scene->ShopCurrencyKind = data[1] & 3;
    scene->ShopListActive = (data[1] >> 2) & 1;
    scene->ShopTokenMode = (data[1] >> 3) & 1;
    grid->priceValue = static_cast<int32_t>(ReadU32(data + 2));
    for (std::size_t at = 6; at + 8 <= size; at += 8) {
      delete grid->RemoveItemAt(0, 0);
      grid->PlaceItem(new SGridControlItem(0, 0, new ItemData(DecodeItemData(data + at))), 0, 0);
      grid->BuildItemTooltip(0, 0, true);
      session.clock.Advance(400);
    }
  }
  return 0;
}
