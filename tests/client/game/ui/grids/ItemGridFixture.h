#pragma once
// A field scene with item tables written by the table writers: a stack, hand items, a
// large item, refined equipment, skill books and a mix item with its icon; and helpers to
// make grid items and read the packets the grids queue.
#include <memory>
#include <string>
#include <vector>

#include "../UIFixture.h"
#include "TableWriters.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/StartupData.h"
#include "game/core/input/EventTranslator.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"

namespace itemgrid {

enum : int16_t {
  kPotion = 100,  // stackable, one cell
  kSword = 200,   // first-hand item (mask 64), one cell wide, two high
  kShield = 201,  // second-hand item (mask 128)
  kAxe = 202,     // either hand (mask 192)
  kBanner = 300,  // a 2 x 4 block
  kRing = 400,    // equipment (mask 2), cell size code 9
  kKnightFace = 11,    // class value 11 (group 1, rank 1), class code 1
  kKnightBlade = 203,  // first hand, for class group 1 only
  kMount = 2340,  // never shows a count
  kSkillBook = 5010,
  kToggleSkill = 5103,
  kMixItem = 7000,  // beyond the item table: its icon comes from the mix help
};

inline tables::ItemSpec Spec(int index, int16_t mesh, uint32_t mask,
                             std::vector<std::pair<int16_t, int16_t>> effects, int16_t look = 0) {
  tables::ItemSpec spec;
  spec.index = index;
  spec.name = "Item " + std::to_string(index);
  spec.mesh = mesh, spec.texture = 0;
  spec.positionMask = mask;
  spec.effects = std::move(effects);
  spec.look = look;
  return spec;
}

inline std::vector<tables::ItemSpec> Items() {
  const std::vector<std::pair<int16_t, int16_t>> anyClass = {{18, 0xFF}};
  return {Spec(kPotion, 11, 0, {}),         Spec(kSword, 12, 64, {{33, 1}, {18, 0xFF}}),
          Spec(kShield, 13, 128, anyClass), Spec(kAxe, 17, 192, anyClass),
          Spec(kBanner, 14, 0, {{33, 7}}),  Spec(kRing, 15, 2, {{33, 9}, {18, 0xFF}}),
          Spec(kMount, 16, 0, {}, 3),       Spec(kSkillBook, 0, 0, {}),
          Spec(kKnightFace, 0, 0, {{18, 1}}), Spec(kKnightBlade, 18, 64, {{18, 2}})};
}

class ItemGridFixture : public UIFixture {
protected:
  ItemGridFixture() {
    Write("ItemList.bin", tables::WriteItemList(Items()));
    Write("itemicon.bin", tables::WriteItemIcons({{kPotion, 5}, {kSword, 6}, {kRing, 1}}));
    tables::MixSpec mix{"Mix", kMixItem, 42, {{1, "a recipe"}}};
    folder.Write("Mixhelp.dat", tables::WriteMixHelp({mix}));
    EXPECT_EQ(1, LoadItemList());
    LoadItemIcons();
    LoadMixHelp();
    field = Install<KNFieldScene>();
    ui = field->GetControlContainer();
    objects->OwnObjectId = 0x1234;
    objects->OwnCharacter.Status.Hp = 100;
    g_EventTranslator = &keys;
    ForgetLastItemRequest();
  }
  ~ItemGridFixture() override { g_EventTranslator = nullptr; }

  void Write(const char* name, const std::vector<uint8_t>& bytes) {
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  static ItemData Data(int16_t index, std::vector<ItemEffect> pairs = {}) {
    ItemData data;
    data.ItemIndex = index;
    for (size_t i = 0; i < pairs.size() && i < 3; ++i) data.Effects[i] = pairs[i];
    return data;
  }
  static SGridControlItem* Make(int16_t index, std::vector<ItemEffect> pairs = {}) {
    return new SGridControlItem(0, 0, new ItemData(Data(index, std::move(pairs))));
  }
  // A grid of the given cells, 42 pixels a cell, added to the container.
  SGridControl* AddGrid(int32_t rows, int32_t columns, int32_t bit = 0, uint32_t id = 0) {
    auto* grid = new SGridControl(-1, rows, columns, 100, 100, 42.0f * static_cast<float>(columns),
                                  42.0f * static_cast<float>(rows), bit);
    grid->SetControlID(id);
    ui->AddControl(grid);
    return grid;
  }
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : socket.Queued)
      if (p.size() >= 12 && (p[4] | (p[5] << 8)) == type) out.push_back(p);
    return out;
  }

  KNFieldScene* field = nullptr;
  EventTranslator keys{nullptr};
};

}  // namespace itemgrid
