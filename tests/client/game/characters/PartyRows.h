#pragma once
// A field scene's party list for the tests: made in the scene's UI root, and rows of a
// member id in a given state, named "membro" in a colour of their own (0xFF123456).
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

namespace partyrows {

inline constexpr uint32_t kRowColour = 0xFF123456;

inline SListBox* MakePartyList(KNFieldScene& scene) {
  auto* list = new SListBox(-2, 10, 4, 0, 0, 120, 80, 0, 4, 1, 0);
  scene.ControlContainer->AddControl(list);
  scene.partyList = list;
  return list;
}

inline SListBoxPartyItem* AddPartyRow(SListBox& list, int32_t memberId, int32_t state) {
  auto* item = new SListBoxPartyItem("membro", kRowColour, 0, 0, 114, 20, memberId, 0, 0, 10, 10);
  item->state = state;
  list.AddItem(item);
  return item;
}

}  // namespace partyrows
