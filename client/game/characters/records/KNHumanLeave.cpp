// The leave record (0x165): the local player only dies by it; any other character closes
// the windows that belong to it and then marks, kills or removes itself by its leave kind.
#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/records/HumanRecordHelpers.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/grids/SGridControl.h"

namespace {

constexpr uint32_t kStoreTabs[] = {6193, 6194, 6195, 6196};
constexpr int kArrivalSound = 4;
constexpr uint32_t kOutOfSightName = 0xFF777777;

bool Shown(const SControl* control) { return control != nullptr && control->visible != 0; }

}  // namespace

// The local player dies only with no hit points left and SpecialItemLevel 0, and its windows stay
// open. For others the windows are closed first, while the character is still there to be matched
// against them; the leave kind follows the 12-byte header.
int KNHuman::OnRemovePacket(const uint8_t* packet) {
  if (IsLocalPlayer()) {
    if (Status.Hp <= 0 && SpecialItemLevel == 0) Die();
    return 1;
  }
  CloseWindowsOfLeaving();
  ApplyLeaveKind(ReadI32(packet + 12));
  return 1;
}

// A window is closed only if it is showing and was opened on this character, so another character
// leaving does not disturb it.
void KNHuman::CloseWindowsOfLeaving() {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr) return;
  if (Shown(field->playerMenu) && field->MenuHuman == this) field->playerMenu->SetVisible(0);
  if (field->shopNpcId == Id && Shown(field->shopWindow)) field->ShowShopWindow(false);
  if (field->storeNpcId == Id && Shown(field->storeWindow)) {
    if (Shown(field->textInputBox)) field->CloseTextInputBox();
    // The call is a toggle, so the check is needed: on a hidden inventory it would open the window
    // instead.
    if (Shown(field->inventoryWindow)) field->ToggleInventoryWindow();
    if (g_RenderDevice != nullptr) g_RenderDevice->viewInsetWidth = 0;
    field->storeWindow->SetVisible(0);
    field->storeNpcId = field->storeTab = 0;
    for (SGridControl* page : field->inventoryGrids)
      if (page != nullptr) page->gridKind = 0;
    field->SetInventoryGridMode(true);
    // The cast also skips ids that have no control or whose control is not a button.
    for (uint32_t id : kStoreTabs)
      if (auto* tab = dynamic_cast<SButton*>(CurrentSceneControl(id))) tab->SetSelected(0);
  }
  LeavePartyList(*field);
}

// A party member leaving view: the last one ends the party; with more rows, its row turns
// grey (out of sight: state 2 becomes 4, 0 becomes 3) and its marks go until it is seen again.
void KNHuman::LeavePartyList(KNFieldScene& field) {
  SListBox* list = field.partyList;
  if (list == nullptr) return;
  // The character owns its marker; clearing the pointer keeps a later call from deleting it twice.
  const auto dropMarker = [this] {
    delete MinimapMarker;
    MinimapMarker = nullptr;
  };
  // With fewer than two rows this was the last other member, so the own character's membership
  // ends as well.
  if (list->rowCount < 2 && PartyMember == 1) {
    list->Clear();
    PartyMember = 0;
    dropMarker();
    if (field.Player != nullptr) field.Player->PartyMember = 0;
    return;
  }
  SListBoxPartyItem* row = field.FindPartyRow(Id);
  if (row == nullptr) return;
  PartyMember = 0;
  dropMarker();
  // A row in any other state, such as one already grey, keeps its state and colour.
  if (row->state != 2 && row->state != 0) return;
  row->state = row->state == 2 ? 4 : 3;
  row->SetNameColour(kOutOfSightName);
}

// LeaveKind is the state: -1 until a first leave record is taken, then the kind that was stored.
// The first record decides how the character goes, and a later one finishes or repeats that. The
// order of the tests matters, as kind 0 is taken before skin type 37 is looked at.
void KNHuman::ApplyLeaveKind(int32_t kind) {
  if (LeaveKind == -1 && kind == 0) {
    LeaveKind = 0;  // a first notice: it goes once it stands (or with the next leave record)
    return;
  }
  // Skin type 37 dies on any kind but 0, and the stored kind is the record's own, so kind 2 is
  // kept as 2 here without the flash below.
  if (LeaveKind == -1 && (kind == 1 || skinType == 37)) {
    LeaveKind = kind;
    // A leave time that is already set is kept, so the record does not push it back.
    if (LeaveTime == 0) LeaveTime = ServerNow();
    Status.Hp = 0;
    Die();
    return;
  }
  if (LeaveKind == -1 && kind == 2) {
    LeaveKind = 2;
    if (Concealed == 0) ShowArrivalFlash(x, z);
    if (LeaveTime == 0) LeaveTime = ServerNow() + 1000;
    if (IsFollowedByCamera(this)) PlaySoundIndex(kArrivalSound);
    return;
  }
  if (LeaveKind == -1) {
    const float at[3] = {x, height, z};
    // Any other kind removes the character at once, with portal variant 1 for ids 1 to 999 and 3
    // for the rest.
    if (Concealed == 0) CreateEffect<KNSkillTownPortal>(at, Id >= 1 && Id <= 999 ? 1 : 3);
    BeginRemoval();
    return;
  }
  // A repeated record after kind 1 starts the death again only when no leave time is set. Dying is
  // cleared before Die is called, and the leave time is then set, so further records do nothing
  // while it stays set.
  if (LeaveKind == 1) {
    if (LeaveTime == 0) {
      Dying = 0;
      Die();
      LeaveTime = ServerNow() + 1000;
    }
    return;
  }
  // Reached by a second record when the stored kind is not 1, for example after the first notice
  // of kind 0.
  BeginRemoval();
}

// Classes with the full flash also get a ring placed at the same point, if it could be created. Of
// the others only the listed skin types show the smaller flash, and the rest show nothing.
void KNHuman::ShowArrivalFlash(float px, float pz) {
  KNScene* current = g_CurrentScene;
  if (current == nullptr) return;
  const float at[3] = {px, static_cast<float>(current->GetMoveAttribute(px, pz)) * 0.1f + 0.05f, pz};
  if (HasFullArrivalFlash(ClassCode)) {
    CreateEffect<KNEffectStart>(at, 0, nullptr);
    if (auto* ring = CreateEffect<KNEffectBillBoard2>(1, 2000, 0.5f, 0.5f, 0.5f, 0.002f, 0)) {
      ring->x = at[0], ring->height = at[1], ring->z = at[2];
      ring->colourCurve = 1;
    }
  } else if (OneOf(skinType, {2, 3, 4, 20, 21, 22, 23, 24})) {
    CreateEffect<KNEffectStart>(at, 1, nullptr);
  }
}
