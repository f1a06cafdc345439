// The commands the window makes of Ctrl keys. They act only while the keyboard types into
// the chat line (key type 1), where the single-letter hotkeys are off; the second group
// needs a living character.
#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/field/KNFieldScene.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int kAssignFirst = 40074, kAssignLast = 40083;
constexpr int kSlotFirst = 40064, kSlotLast = 40073;
constexpr int kMotionFirst = 40104, kMotionLast = 40113;
constexpr int kNumpad0 = 96;
constexpr uint32_t kNKeyCheck = 307;

}  // namespace

int KNFieldScene::OnCommand(int command) {
  if (g_FocusEditOnly != 1) return 1;
  if (command >= kAssignFirst && command <= kAssignLast) return AssignSkillHotkey(")!@#$%^&*("[command - kAssignFirst]);
  switch (command) {
    case 40047: CycleChatSize('+'); return 1;
    case 40048: StepAutoAttackLevel(); return 1;
    case 40085:
    case 40091: return OnInventoryKey('i');
    case 40086: return OnCharacterKey('c');
    case 40090: return ToggleHelpWindow('h');
    case 40092: TogglePkMode(); return 1;
    case 40093: CycleMinimapMode(); return 1;
    case 40094:
      if (g_ArenaBoxFlag == 1) return 0;
      OptionFlag = 1 - OptionFlag;  // the N key's option
      ShowSwitch(kNKeyCheck, OptionFlag == 0);
      return 1;
    case 40095: return OnPanelKey('p');
    case 40097: return OnDisplayToggleKey('r');
    case 40098: return OnSkillWindowKey('s');
    case 40099: return OnInspectKey('y');
    case 40100: return FeedMount();
    default: break;
  }
  const CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr || record->Status.Hp <= 0) return 0;
  if (command >= kSlotFirst && command <= kSlotLast) return OnSkillSlotKey('0' + command - kSlotFirst);
  if (command >= kMotionFirst && command <= kMotionLast) {
    const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
    return OnNumpadMotionKey(kNumpad0 + command - kMotionFirst, now);
  }
  switch (command) {
    case 40028: return ToggleAutoRun(']');
    case 40029: return OnQuoteKey('\'');
    case 40102: return OnQuestKey('x');
    case 40103: return OnSkillBarSwitchKey('z');
    default: return 0;  // 40027 and every other command
  }
}
