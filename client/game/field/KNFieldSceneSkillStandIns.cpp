// Stand-ins until the skill bar's keys are bound: a digit selects its slot of the first bar
// (casting it waits for the skill rules), a shifted digit and the space bar are taken and
// do nothing.
#include <cstring>

#include "game/core/TimerManager.h"
#include "game/field/KNFieldScene.h"

namespace {

bool IsShiftedDigit(int character) { return character > 0 && std::strchr(")!@#$%^&*(", character) != nullptr; }

}  // namespace

int KNFieldScene::AssignSkillHotkey(int character) { return IsShiftedDigit(character) ? 1 : 0; }

int KNFieldScene::OnSkillSlotKey(int character) {
  const bool digit = character >= '0' && character <= '9';
  if (!digit && !IsShiftedDigit(character)) return 0;
  // The digit a numpad motion key also typed selects nothing.
  if (swallowNextDigit != 0) {
    swallowNextDigit = 0;
    return 1;
  }
  if (digit && SelectSkillBarSlot(character) == 1)
    CastSelectedSkill(g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0);
  return 1;
}

int KNFieldScene::OnSpaceAttack() { return 1; }

int GetCombinedWeaponDamage() { return 0; }
