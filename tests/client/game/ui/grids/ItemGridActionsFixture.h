#pragma once
// The field scene with its layout's grids (inventory pages, storage pages, equipment
// slots, skill bars, the shop), a small item table and string table set in place, the key
// state, and helpers that put items into grids and press, release and drop on cells the
// way the pointer does.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../field/TestField.h"
#include "Found.h"
#include "../../core/scene/SceneFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/SendPacket.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/SGridControl.h"

namespace gridactions {

enum : int16_t {
  kPotion = 100,   // use kind 1, stacks
  kStone = 101,    // use kind 4: applied to an equipped item
  kBigStone = 102, // use kind 4, a 2 x 2 block
  kSword = 200,    // first hand (mask 64), one cell wide, two high
  kShield = 201,   // second hand (mask 128)
  kAxe = 202,      // either hand (mask 192)
  kHelmet = 203,   // place 2 (mask 4)
  kScroll = 300,   // use kind 14: asks first
  kTeleport = 301, // use kind 11: used when the quit countdown ends
  kSpecialCell = 4998,
};

constexpr uint8_t kAmount = 61;  // the '=' pair: a stack's amount

// A grid of its own with the given id and kind, added to the container.
inline SGridControl* AddGrid(KNFieldScene* field, uint32_t id, int32_t kind, int32_t columns = 1, int32_t rows = 1) {
  auto* grid = new SGridControl(-1, rows, columns, 600, 10, 32.0f * static_cast<float>(columns),
                                32.0f * static_cast<float>(rows), 0);
  grid->SetControlID(id);
  grid->gridKind = kind;
  field->GetControlContainer()->AddControl(grid);
  return grid;
}

class GridActions : public SceneFixture {
protected:
  GridActions() : savedItems(std::make_unique<std::array<ItemListEntry, kItemCount>>(g_ItemList)),
                  savedSkills(std::make_unique<std::array<SkillDataEntry, kSkillCount>>(g_SkillData)) {
    std::memcpy(savedStrings, g_StrDef, sizeof savedStrings);
    Define(kPotion, "Potion", 0, {{38, 1}});
    Define(kStone, "Stone", 0, {{38, 4}});
    Define(kBigStone, "Big stone", 0, {{38, 4}, {33, 3}});
    Define(kSword, "Sword", 64, {{33, 1}, {18, 0xFF}, {38, 0}});
    Define(kShield, "Shield", 128, {{18, 0xFF}});
    Define(kAxe, "Axe", 192, {{18, 0xFF}});
    Define(kHelmet, "Helmet", 4, {{18, 0xFF}});
    Define(kScroll, "Scroll", 0, {{38, 14}});
    Define(kTeleport, "Teleport", 0, {{38, 11}});
    Define(kSpecialCell, "Store", 0, {});
    SetString(1, "No room in the inventory");
    SetString(342, "Sell %s?");
    SetString(343, "It cannot be bought back");
    SetString(47, "Learn %s?");
    SetString(408, "How many?");
    SetString(285, "Not while mounted");
    SetString(286, "Not here");
    SetString(303, "That stone does not fit");
    SetString(30, "Not enough mana");
    field = EnterTestField(*objects, folder.Path().string());
    objects->OwnCharacter.Status.Hp = objects->OwnCharacter.Status.MaxHp = 100;  // entering resets the record
    g_EventTranslator = &keys;
    ForgetLastItemRequest();
    g_LastSentType = 0;  // an attack of an earlier test would hold the casts back
    socket.Queued.clear();
    clock.Advance(100000);
  }
  ~GridActions() override {
    g_EventTranslator = nullptr;
    g_PendingMoveItem = g_PendingGridItem = nullptr;
    g_ItemList = *savedItems;
    g_SkillData = *savedSkills;
    std::memcpy(g_StrDef, savedStrings, sizeof savedStrings);
  }

  static void Define(int16_t index, const char* name, uint32_t mask, std::vector<std::pair<int16_t, int16_t>> effects) {
    ItemListEntry& row = g_ItemList[static_cast<size_t>(index)];
    row = ItemListEntry{};
    std::snprintf(row.Name, sizeof row.Name, "%s", name);
    row.PositionMask = mask;
    for (size_t i = 0; i < effects.size(); ++i) row.Effects[i] = {effects[i].first, effects[i].second};
  }
  static void SetString(int n, const char* text) { std::snprintf(g_StrDef[n], sizeof g_StrDef[n], "%s", text); }
  static ItemData Data(int16_t index, uint8_t amount = 0) {
    ItemData data;
    data.ItemIndex = index;
    if (amount != 0) data.Effects[0] = {kAmount, amount};
    return data;
  }
  // Puts a copy of `data` at the cell, and into the own record when the grid is a page.
  SGridControlItem* Put(SGridControl* grid, ItemData data, int32_t column, int32_t row) {
    auto* item = new SGridControlItem(0, 0, new ItemData(data));
    grid->PlaceItem(item, column, row);
    if (IsInventoryPageId(grid->controlID))
      objects->OwnCharacter.Inventory[CellSlot(grid, column, row, true)] = data;
    return item;
  }
  SGridControl* Page(int n) const { return testsupport::Found(field->inventoryGrids[n]); }
  SGridControl* Storage(int n) const { return testsupport::Found(field->storageGrids[n]); }
  SGridControl* Equipment(int slot) const {
    SGridControl* found = nullptr;
    for (SGridControl* grid : field->equipmentGrids)
      if (grid != nullptr && EquipSlotBitToIndex(grid->equipSlotBit) == slot) {
        found = grid;
        break;
      }
    return testsupport::Found(found);
  }
  // The point of a cell's middle, in the grid's parent's pixels.
  static void CellPoint(const SGridControl* grid, int32_t column, int32_t row, int& px, int& py) {
    const int w = static_cast<int>(grid->width / static_cast<float>(grid->columns));
    const int h = static_cast<int>(grid->height / static_cast<float>(grid->rows));
    px = static_cast<int>(grid->x) + column * w + w / 2;
    py = static_cast<int>(grid->y) + row * h + h / 2;
  }
  int Mouse(SGridControl* grid, uint32_t message, int32_t column, int32_t row) {
    int px = 0, py = 0;
    CellPoint(grid, column, row, px, py);
    return grid->OnMouseEvent(message, 0, px, py);
  }
  // Picks the item at a cell up (a release with an empty cursor).
  void PickUp(SGridControl* grid, int32_t column, int32_t row) {
    Mouse(grid, 514, column, row);
    ASSERT_NE(nullptr, cursor()->carried) << "picked up";
  }
  SCursor* cursor() const { return field->GetControlContainer()->cursor; }
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& p : socket.Queued)
      if (p.size() >= 12 && ReadU16(p.data() + 4) == type) found.push_back(p);
    return found;
  }
  SMessageBox* box() const { return field->QuestionBox; }

  std::unique_ptr<std::array<ItemListEntry, kItemCount>> savedItems;
  std::unique_ptr<std::array<SkillDataEntry, kSkillCount>> savedSkills;
  char savedStrings[kStrDefCount][kStrDefEntrySize];
  EventTranslator keys{nullptr};
  KNFieldScene* field = nullptr;
};

}  // namespace gridactions
