// A kill in view (0x338): the experience and CP of a kill by the player or the party, a
// glow on the killer, the victim's death, and for a player who carries the kill-log item
// a time-stamped line naming the killer.
#include <algorithm>
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/effects/bursts/KNEffectCharge.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "platform/Clock.h"

namespace {

constexpr int16_t kKillLogItem = 3463;

bool HoldsItem(const SGridControl* grid, int16_t index) {
  if (grid == nullptr) return false;
  return std::any_of(grid->items.begin(), grid->items.end(), [&](SGridControlItem* item) {
    const ItemData* data = item != nullptr ? item->GetItemData() : nullptr;
    return data != nullptr && data->ItemIndex == index;
  });
}

}  // namespace

std::string KillLogLine(const platform::LocalTime& when, const char* killerName) {
  char line[64];
  std::snprintf(line, sizeof line, "[%02d:%02d:%02d] Killer[%.15s] ", when.hour, when.minute, when.second,
                killerName != nullptr ? killerName : "");
  return line;
}

int KNFieldScene::OnKillLog(const uint8_t* packet) {
  KNHuman* killer = FindFieldHuman(ReadU16(packet + 18));
  if (killer != nullptr) {
    if (killer->PartyMember != 0 || killer == Player)
      ShowExpCpChange(ReadU32(packet + 24), ReadU32(packet + 28), ReadI32(packet + 12));
    if (autoAttackOn == 1 && killer == Player) autoAttackTarget = 0;
    auto* glow = new KNEffectCharge(killer);
    glow->life = 1000;
    if (!LinkEffect(glow)) delete glow;
  }
  KNHuman* victim = FindFieldHuman(ReadU16(packet + 16));
  if (victim == nullptr) return 1;
  victim->Status.Hp = 0;
  victim->Die();
  if (victim != Player || messageLogList == nullptr ||
      std::none_of(std::begin(inventoryGrids), std::end(inventoryGrids),
                   [](const SGridControl* g) { return HoldsItem(g, kKillLogItem); }))
    return 1;
  const platform::LocalTime local = platform::GetLocalTime();
  // A killer out of view has no name to show: the line keeps its empty brackets.
  const std::string line = KillLogLine(local, killer != nullptr ? killer->Name : "");
  messageLogList->AddItem(new SListBoxItem(line.c_str(), 0xFFFFFFFF, 0, 0, 300, 16, 0x77777777, 1));
  if (messageLogNotice != nullptr) messageLogNotice->SetVisible(0);
  return 1;
}
