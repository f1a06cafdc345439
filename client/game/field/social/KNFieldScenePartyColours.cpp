// The frame step's party name colours: a member in view that the player chose to attack
// shows red; the others take their row state's colour back (2 out of the party's reach,
// 0 plain; other states keep theirs).
#include "game/characters/KNHuman.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

namespace {

constexpr uint32_t kTargetedName = 0xFFFF0000, kStateTwoName = 0xFFAAAAFF, kPlainName = 0xFFFFFFFF;

}  // namespace

void KNFieldScene::StepPartyNameColours() {
  if (partyList == nullptr) return;
  for (int32_t i = 0; i < partyList->rowCount; ++i) {
    auto* row = dynamic_cast<SListBoxPartyItem*>(partyList->GetItem(i));
    if (row == nullptr) continue;
    const KNHuman* member = FindFieldHuman(row->memberId);
    if (member == nullptr) continue;
    uint32_t colour = 0;
    if (selectedTargetId != 0 && selectedTargetId == member->Id) colour = kTargetedName;
    else if (row->state == 2) colour = kStateTwoName;
    else if (row->state == 0) colour = kPlainName;
    if (colour != 0 && row->TextColor() != colour) row->SetTextColor(colour);
  }
}
