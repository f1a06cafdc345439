// The roster: the account's 16 slots as four pages, the characters built from them (kept
// when unchanged), the selection with its carousel turn, and the slot memory per account.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/profile/CharacterSlots.h"
#include "game/core/scene/ObjectManager.h"
#include "game/pregame/CharacterRequests.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/SControl.h"

namespace {

// Keeps the roster pages, the characters standing in the scene and the selection in step.
// LoadRoster is the entry for new pages: it rebuilds changed characters, lists the filled slots
// and then selects one. A slot is page * kPageCharacters + card and exists when its name is not
// empty; its position in ListedSlots decides its place on the carousel. SelectSlot also publishes
// the chosen page and card to g_ObjectManager, which the entry and deletion requests read.
constexpr float kTwoPi = 6.28318530718f;
constexpr float kRingCentre = 2052.5f, kStandHeight = 0.1f;
constexpr int kSelectSound = 57;
constexpr int kMaxCharacters = 9, kCreatableSlots = 10, kLegacyLastSlot = 3;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// The slot last entered with this account, or -1.
int RememberedSlot() {
  if (g_ObjectManager == nullptr || g_ObjectManager->AccountTag[0] == '\0') return -1;
  char tag[17] = {};
  // The tag may fill all 16 bytes, so the 17th keeps the copy terminated.
  std::memcpy(tag, g_ObjectManager->AccountTag, 16);
  const uint32_t key = AccountSlotKey(tag);
  LastCharacterSlot entries[kLastSlotEntries];
  const int count = LoadLastCharacterSlots(entries);
  for (int i = 0; i < count; ++i)
    if (entries[i].Key == key) return entries[i].Slot;
  return -1;
}

}  // namespace

void KNSelectCharScene::RequestRoster() {
  SendRequest(CharListAck());
  RosterRequested = 1;
  RosterRequestTime = Now();
}

void KNSelectCharScene::LoadRoster(const RosterPages& pages) {
  const bool first = RosterLoaded == 0;
  // The old pages must be saved before they are overwritten, since BuildCharList compares against
  // them to see which characters can stay.
  PreviousPages = Pages;
  Pages = pages;
  RosterLoaded = 1;
  for (int p = 0; p < kRosterPages; ++p) {
    // CharacterPage holds each page in turn while its characters are built; SelectSlot below puts
    // the selected slot's page back.
    if (g_ObjectManager != nullptr) std::memcpy(g_ObjectManager->CharacterPage, Pages[p].data(), kCharacterPageSize);
    BuildCharList(p, PreviousPages[p].data());
  }
  ListExistingSlots();
  int index = first ? RememberedSlot() : SelectedIndex;
  uint8_t exists[kRosterSlots];
  SlotExistence(exists);
  // A newly created character takes the selection once, as soon as its slot is filled; until then
  // CreatedIndex is kept for a later roster.
  if (CreatedIndex >= 0 && CreatedIndex < kRosterSlots && exists[CreatedIndex] != 0) index = CreatedIndex, CreatedIndex = -1;
  // If the wanted slot is empty, the first listed one is taken: with 5 deleted and 0 and 2 left,
  // slot 0 is selected.
  if (index < 0 || index >= kRosterSlots || exists[index] == 0) index = ListedCount > 0 ? ListedSlots[0] : -1;
  SelectSlot(index, false);
  LogPrintf("Character roster loaded: characters=%d selected=%d legacy=%d\r\n", ListedCount, SelectedIndex, Legacy ? 1 : 0);
}

void KNSelectCharScene::BuildCharList(int p, const uint8_t* previous) {
  const uint8_t* pg = Pages[p].data();
  std::string names[kPageCharacters];
  for (int c = 0; c < kPageCharacters; ++c) names[c] = page::Name(pg, c);
  const auto shown = [&](int c) { return names[c].empty() ? std::string("-") : names[c]; };
  const auto face = [&](int c) { return static_cast<int>(page::Equipment(pg, c, 0).ItemIndex); };
  LogPrintf("BuildCharList names=[%s|%s|%s|%s] face=[%d|%d|%d|%d]\r\n", shown(0).c_str(), shown(1).c_str(),
            shown(2).c_str(), shown(3).c_str(), face(0), face(1), face(2), face(3));
  for (int c = 0; c < kPageCharacters; ++c) {
    const int slot = p * kPageCharacters + c;
    if (names[c].empty()) {
      RemoveCharacter(slot);
      continue;
    }
    // An unchanged character is kept, which saves building its look again; a changed one is
    // removed and made anew.
    if (Characters[slot] != nullptr && page::SameCharacter(pg, previous, c)) continue;
    RemoveCharacter(slot);
    Characters[slot] = MakeRosterCharacter(slot);
  }
}

void KNSelectCharScene::RemoveCharacter(int slot) {
  KNHuman* human = Characters[slot];
  if (human == nullptr) return;
  // A null entry is what the picking, SelectSlot and BuildCharList read as no character in this
  // slot.
  Characters[slot] = nullptr;
  human->BeginRemoval();
  if (g_ObjectManager != nullptr) g_ObjectManager->RemoveNode(human);
}

// A roster character with the page's name, status and look (the record's rules over the
// page's 18 items: the mount from slot 14, the cape from slot 15), standing at the ring's
// centre until the carousel places it.
KNHuman* KNSelectCharScene::MakeRosterCharacter(int slot) {
  const uint8_t* pg = Pages[slot / kPageCharacters].data();
  const int c = slot % kPageCharacters;
  auto* human = new KNHuman(this);
  std::snprintf(human->Name, sizeof human->Name, "%.15s", page::Name(pg, c).c_str());
  human->Status = page::Status(pg, c);
  CharacterRecord record;
  for (int s = 0; s < kPageEquipmentSlots; ++s) record.Equipment[s] = page::Equipment(pg, c, s);
  human->ApplyCharacterRecord(&record);
  human->SetFaceItem(static_cast<int16_t>(RecordItem(record.Equipment[0])));
  human->GuildId = page::Guild(pg, c);
  human->InitObject();
  human->SetWeapons(static_cast<int16_t>(RecordItem(record.Equipment[6])), static_cast<int16_t>(RecordItem(record.Equipment[7])));
  human->SetPositionAlias(kRingCentre, kStandHeight, kRingCentre);
  human->SetAngleAlias(0, StandingFacing(*human), 0);
  // A roster that arrives in the creation view must not put its characters among the showcase
  // figures.
  human->hidden = ViewMode == 0 ? 1 : 0;
  CharacterGroup->AddChild(human);
  return human;
}

void KNSelectCharScene::SlotExistence(uint8_t out[kRosterSlots]) const {
  for (int r = 0; r < kRosterSlots; ++r)
    out[r] = page::Name(Pages[r / kPageCharacters].data(), r % kPageCharacters).empty() ? 0 : 1;
}

void KNSelectCharScene::ListExistingSlots() {
  uint8_t exists[kRosterSlots];
  SlotExistence(exists);
  ListedCount = 0;
  // Slots are listed in ascending order without gaps: filled slots 0, 2 and 5 become positions 0,
  // 1 and 2.
  for (int r = 0; r < kRosterSlots; ++r)
    if (exists[r] != 0) ListedSlots[ListedCount++] = r;
}

int KNSelectCharScene::FirstFreeSlot() const {
  // Ten listed characters are the limit, so creation is refused from there on.
  if (ListedCount > kMaxCharacters) return -1;
  uint8_t exists[kRosterSlots];
  SlotExistence(exists);
  // The first gap among slots 0 to 9 decides. With 0 to 3 filled the gap is 4, which is returned
  // normally but gives -1 in legacy mode, where the one page ends at slot 3.
  for (int r = 0; r < kCreatableSlots; ++r)
    if (exists[r] == 0) return Legacy != 0 && r > kLegacyLastSlot ? -1 : r;
  return -1;
}

void KNSelectCharScene::SelectSlot(int index, bool withSound) {
  uint8_t exists[kRosterSlots];
  SlotExistence(exists);
  if (index < 0 || index >= kRosterSlots || exists[index] == 0) index = -1;
  const bool changed = index != SelectedIndex;
  if (changed) DragRotation = 0;
  SelectedIndex = index;
  for (KNHuman* human : Characters)
    if (human != nullptr) human->Selected = 0;
  const int p = index >= 0 ? index / kPageCharacters : 0;
  if (g_ObjectManager != nullptr) {
    std::memcpy(g_ObjectManager->CharacterPage, Pages[p].data(), kCharacterPageSize);
    g_ObjectManager->SelectedSlotPage = p;
    g_ObjectManager->SelectedSlotIndex = static_cast<uint8_t>(index >= 0 ? index % kPageCharacters : 255);
  }
  g_SelectedFaceItem = index >= 0 ? SelectedFaceValue(page::Equipment(Pages[p].data(), index % kPageCharacters, 0).ItemIndex) : 0;
  if (index >= 0 && Characters[index] != nullptr) Characters[index]->Selected = 1;

  const int position = static_cast<int>(std::find(ListedSlots, ListedSlots + ListedCount, index) - ListedSlots);
  // The ring turns backwards by the character's share of a full circle: position 1 of 4 gives
  // -6.283 / 4 = -1.571. The tests before the division also keep an empty list from dividing by
  // zero.
  const float target = index >= 0 && position < ListedCount ? -kTwoPi * static_cast<float>(position) / static_cast<float>(ListedCount) : 0.0f;
  // A silent selection, as after loading a roster, snaps the ring into place; one with sound turns
  // it, and just when the selection changed.
  if (!withSound) {
    Rotation = RotationStart = RotationTarget = target;
    RotationAnimating = 0;
    for (int r = 0; r < kRosterSlots; ++r) ForwardBlend[r] = r == index ? 1.0f : 0.0f;
  } else if (changed) {
    RotationStart = Rotation;
    // The remainder takes the shorter way round: from -4.712 to a target of 0 it gives -1.571, so
    // the ring goes on a quarter turn to -6.283 and not three quarters back. Rotation may
    // therefore leave the range of one turn.
    RotationTarget = Rotation + std::remainder(target - Rotation, kTwoPi);
    RotationStartTime = Now();
    RotationAnimating = 1;
  }
  FillCharacterInfo();
  RefreshCardList();
  if (ViewMode == 1) {
    if (selectedFrame != nullptr) selectedFrame->SetVisible(index >= 0 ? 1 : 0);
    for (SControl* c : {button4616, control5654, control5655})
      if (c != nullptr) c->SetVisible(0);
  }
  if (withSound && changed) PlaySoundIndex(kSelectSound);
}

// The current account's line first, then up to 31 other accounts in their file order.
void KNSelectCharScene::SaveLastSlot(int index) {
  // Without an account tag there is no key to store the slot under, and RememberedSlot likewise
  // gives up on an empty tag.
  if (index < 0 || index >= kRosterSlots || g_ObjectManager == nullptr || g_ObjectManager->AccountTag[0] == '\0') return;
  char tag[17] = {};
  std::memcpy(tag, g_ObjectManager->AccountTag, 16);
  SaveLastCharacterSlot(tag, index);
}
