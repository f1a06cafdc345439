// What the touch HUD's buttons do: attack the target (or the nearest monster), cast or aim
// a quick slot, switch the page, use the hotkey items or potions, and open the windows.
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/combat/SkillSlots.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SWindowPanel.h"
#include "game/ui/touch/TouchHud.h"

namespace {

constexpr int kAttackButton = 0, kPageButton = 6, kHotkeyQ = 7, kHotkeyW = 8;
constexpr int kInventoryButton = 9, kCharacterButton = 10, kSkillButton = 11, kMinimapButton = 12;
constexpr int kChatButton = 13, kExtraButton = 14;

bool OwnCharacterAlive() {
  const CharacterRecord* record = OwnCharacterRecord();
  return record != nullptr && record->Status.Hp > 0;
}

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// The scene's selected target while it is in view and not dying; a lost one ends the
// selection and the attack lock.
KNHuman* LookUpTarget(KNFieldScene& scene) {
  if (scene.selectedTargetId == 0) return nullptr;
  KNHuman* target = FindFieldHuman(scene.selectedTargetId);
  if (target != nullptr && target->Dying != 1) return target;
  scene.selectedTargetId = 0, scene.attackLock = 0;
  return nullptr;
}

}  // namespace

int TouchHud::RefreshTarget() {
  if (scene->IsAttackableTarget(LookUpTarget(*scene))) return 1;
  KNHuman* nearest = scene->FindNearestAttackTarget();
  if (nearest == nullptr) return 0;
  scene->SetSelectedTarget(nearest);  // nothing changes when it is the target already
  return 1;
}

void TouchHud::OnAction(int n) {
  const bool alive = OwnCharacterAlive();
  if (n == kAttackButton && alive) {
    RefreshTarget();
    if (scene->attackLock == 0 && scene->IsAttackableTarget(LookUpTarget(*scene))) scene->OnSpaceAttack(' ');
  } else if (n >= 1 && n <= 5 && alive) {
    UseQuickSlot(n);
  } else if (n == kPageButton) {
    page = page == 0 ? 1 : 0;
    Update();
  } else if (n == kHotkeyQ && alive) {
    if (scene->UseHotkeyItem('q') == 0) scene->UseHpPotion();
  } else if (n == kHotkeyW && alive) {
    if (scene->UseHotkeyItem('w') == 0) scene->UseMpPotion();
  } else if (n == kInventoryButton) {
    scene->ToggleInventoryWindow();
  } else if (n == kCharacterButton) {
    scene->ToggleCharacterWindow();
  } else if (n == kSkillButton) {
    scene->ToggleSkillWindow();
  } else if (n == kMinimapButton) {
    scene->CycleMinimapMode();
  } else if (n == kChatButton) {
    scene->ToggleChatInput('\r');
  } else if (n == kExtraButton) {
    CenterPanelOnScreen(extraWindow);
  }
}

bool TouchHud::CloseOnEscape() {
  for (SControl* shown : {static_cast<SControl*>(statusWindow), static_cast<SControl*>(extraWindow),
                          static_cast<SControl*>(pickerBar)})
    if (shown != nullptr && shown->visible != 0) {
      shown->SetVisible(0);
      return true;
    }
  return false;
}

// Quick-slot button n (1..5) of the page: a skill aimed at the ground starts its aim at
// the player's feet; any other is cast at the target, which is refreshed first.
void TouchHud::UseQuickSlot(int n) {
  const int q = page * 5 + n - 1;
  const int key = q == 9 ? '0' : '1' + q;
  const int32_t skipped = scene->swallowNextDigit;
  const KNHuman* p = scene->Player;
  if (scene->SelectSkillBarSlot(key) != 0 && skipped != 1 && p != nullptr && p->Dying != 1 && OwnCharacterAlive() &&
      g_ObjectManager != nullptr) {
    const uint8_t slot = g_ObjectManager->SelectedSkillBarSlot;
    const int skill = slot < kQuickSlots ? SkillOfSlotByte(g_ObjectManager->SkillBar[slot]) : kNoSkill;
    if (skill != kNoSkill && KNFieldScene::GetSkillAimKind(skill, nullptr) != 0) {
      scene->skillAimState[1] = 0, scene->skillAimState[2] = 0, scene->skillAimState[3] = 0;
      scene->BeginSkillAim(slot);
      scene->UpdateSkillAimDecal();
      scene->skillAimState[1] = 1;  // aim at the player plus the offsets, not under the cursor
      scene->UpdateSkillAimDecal();
      aimButton = n;
      return;
    }
  }
  RefreshTarget();
  const int32_t skippedAgain = scene->swallowNextDigit;
  if (scene->SelectSkillBarSlot(key) != 0 && skippedAgain != 1) scene->CastSelectedSkill(Now());
}
