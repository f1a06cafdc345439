// The skill icons the HUD shows: the skill window's learned skills, the two ten-slot skill
// bars and the lit state of the two toggle skills (103 and 104) while their affects run.
// An icon is a grid item whose item number names the skill's picture; its texture index
// is the icon set (199) or, for a lit or selected icon, the highlighted set (200).
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillRules.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillSlots.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

constexpr int32_t kIconState = 199, kLitState = 200;
constexpr uint32_t kFirstClassSkillGrid = 3000, kClassSkillGrids = 24;
constexpr uint32_t kFirstSpecialSkillGrid = 3024, kSpecialSkillGrids = 12;
constexpr uint32_t kCommonSkillGrid = 65598;
constexpr int kCommonColumns = 6;
constexpr int kBarSlots = 10;
constexpr uint8_t kToggleAffects[2] = {57, 58};  // of skills 103 and 104

SGridControlItem* NewIcon(int32_t icon) {
  auto* data = new ItemData;
  data->ItemIndex = static_cast<int16_t>(icon);
  return new SGridControlItem(0, 0, data);
}

int32_t IconAt(SGridControl& grid, int32_t column, int32_t row) {
  SGridControlItem* item = grid.GetItemByOrigin(column, row);
  return item != nullptr && item->GetItemData() != nullptr ? item->GetItemData()->ItemIndex : 0;
}

// Shows `icon` at a cell (0: none); a cell that already shows it keeps its item, since a
// rebuild deletes and creates controls.
void ShowIcon(SGridControl* grid, int32_t column, int32_t row, int32_t icon) {
  if (grid == nullptr || IconAt(*grid, column, row) == icon) return;
  delete grid->RemoveItemByOrigin(column, row);
  if (icon != 0) grid->PlaceItemAsIcon(NewIcon(icon), column, row);
}

// The icon of a quick-slot byte, or 0 for an empty slot or a skill not learned.
int32_t QuickSlotIcon(uint8_t b) {
  const int skill = SkillOfSlotByte(b);
  return skill != kNoSkill && IsSkillLearned(skill) ? SkillIconItem(skill) : 0;
}

}  // namespace

bool KNFieldScene::IsToggleSkillActive(int32_t skill) const {
  if (Player == nullptr || (skill != 103 && skill != 104)) return false;
  const uint8_t affect = kToggleAffects[skill - 103];
  for (const uint8_t* entry : Player->AffectDetails)
    if (entry[0] == affect && static_cast<int32_t>(ReadU32(entry + 4)) > 0) return true;
  return false;
}

// The skill window's icons, refreshed with the status display: the learned skills of the
// class, the class's special skills and the common skills.
void KNFieldScene::RefreshSkillWindowIcons(const CharacterRecord& record) {
  const int c = record.Class;
  for (uint32_t i = 0; i < kClassSkillGrids; ++i) {
    const bool learned = (record.LearnedSkills >> i & 1) != 0;
    ShowIcon(As<SGridControl>(kFirstClassSkillGrid + i), 0, 0, learned ? 5000 + c * 24 + static_cast<int>(i) : 0);
  }
  for (uint32_t j = 0; j < kSpecialSkillGrids; ++j) {
    bool learned = (record.SkillFlags2 >> j & 1) != 0;
    // The third class's first special skill shows only with skill 104.
    if (c == 3 && j == 0 && (record.SkillFlags2 >> 12 & 1) == 0) learned = false;
    ShowIcon(As<SGridControl>(kFirstSpecialSkillGrid + j), 0, 0, learned ? 5400 + c * 12 + static_cast<int>(j) : 0);
  }
  if (auto* common = As<SGridControl>(kCommonSkillGrid)) {
    for (int i = 0; i <= 6; ++i)
      ShowIcon(common, i % kCommonColumns, i / kCommonColumns, (record.LearnedSkills >> (24 + i) & 1) != 0 ? 5096 + i : 0);
    ShowIcon(common, 1, 1, (record.LearnedSkills >> 31 & 1) != 0 ? 5103 : 0);
    ShowIcon(common, 2, 1, (record.SkillFlags2 >> 12 & 1) != 0 ? 5105 : 0);
  }
  RefreshToggleSkillIcons();
}

void KNFieldScene::RebuildSkillBar() {
  if (g_ObjectManager == nullptr) return;
  const ObjectManager& om = *g_ObjectManager;
  for (int bar = 0; bar < 2; ++bar) {
    SGridControl* grid = skillBarGrids[bar];
    if (grid == nullptr) continue;
    for (int i = 0; i < kBarSlots; ++i) {
      SGridControlItem* old = grid->RemoveItemAt(i, 0);
      const int slot = bar * kBarSlots + i;
      if (const int32_t icon = QuickSlotIcon(om.SkillBar[slot]); icon != 0) {
        SGridControlItem* item = NewIcon(icon);
        grid->PlaceItemAsIcon(item, i, 0);
        if (slot == om.SelectedSkillBarSlot) item->sprite.textureIndex = kLitState;
      }
      delete old;
    }
  }
  RefreshToggleSkillIcons();
}

void KNFieldScene::RefreshToggleSkillIcons() {
  if (Player == nullptr) return;
  if (auto* common = As<SGridControl>(kCommonSkillGrid)) {
    for (int column : {1, 2}) {
      SGridControlItem* item = common->GetItemByOrigin(column, 1);
      if (item == nullptr || item->GetItemData() == nullptr) continue;
      const int32_t skill = SkillOfIconItem(item->GetItemData()->ItemIndex);
      if (skill == 103 || skill == 104) item->sprite.textureIndex = IsToggleSkillActive(skill) ? kLitState : kIconState;
    }
  }
  if (g_ObjectManager == nullptr) return;
  const ObjectManager& om = *g_ObjectManager;
  for (int slot = 0; slot < kQuickSlots; ++slot) {
    const int skill = SkillOfSlotByte(om.SkillBar[slot]);
    SGridControl* grid = skillBarGrids[slot / kBarSlots];
    if ((skill != 103 && skill != 104) || grid == nullptr) continue;
    SGridControlItem* item = grid->GetItemByOrigin(slot % kBarSlots, 0);
    if (item == nullptr) continue;
    const bool lit = IsToggleSkillActive(skill) || slot == om.SelectedSkillBarSlot;
    item->sprite.textureIndex = lit ? kLitState : kIconState;
    item->itemScale = 1.0f;
  }
}
