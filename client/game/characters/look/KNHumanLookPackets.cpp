// The look and equipment records addressed to a character: one item slot of the own
// character (0x182), a new look (0x36B) and the status, affects and guild (0x336).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/scene/TextLists.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/sequences/FxSequenceDef.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/pregame/CharacterPage.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

// Handles three packets that change how a character looks or what the screen shows of it. The item
// slot packet updates the own record, its grids and then the whole look from that record; the look
// packet applies 16 words and the refine bytes to any character. Both end in FinishLookRecord,
// which rebuilds the models. The update packet stores status, guild and affects, and rebuilds the
// look only when invisibility changes. Each handler returns 0 for a packet below its minimum size,
// before anything is changed.
constexpr int kWeaponClassAbility = 21, kMountValueAbility = 80;
constexpr int kFaceChangeSwitch = 14, kFaceChangeSound = 158, kFaceChangeMotion = 14, kFaceChangeSequence = 12;
constexpr int kMaxSequences = 12;
constexpr int kLevelNoticeLevels = 500;
constexpr float kPi = 3.14159265f;

// The highest slot of each slot kind: equipment, inventory, storage (shown in 120 cells).
constexpr int kLastSlot[3] = {17, 63, 119};

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }


// Empties one grid cell of its item (off the cursor too) and puts a copy of `item` there
// when it holds one.
void ReplaceGridItem(SGridControl* grid, int column, int row, const ItemData& item, bool byOrigin) {
  if (grid == nullptr) return;
  SGridControlItem* old = byOrigin ? grid->RemoveItemByOrigin(column, row) : grid->RemoveItemAt(column, row);
  if (old != nullptr) {
    // The cursor has to let go of the item before the delete, or it would keep a pointer to freed
    // memory.
    ReleaseFromCursor(old);
    delete old;
  }
  if (item.ItemIndex <= 0) return;
  if (!byOrigin) grid->Clear();
  auto* cell = new SGridControlItem(0, 0, new ItemData(item));
  // A placed cell belongs to the grid. When the grid refuses it, it has no owner and is deleted
  // here.
  if (grid->PlaceItem(cell, column, row) == 0) delete cell;
}

void ShowMountText(KNFieldScene* field, int32_t value) {
  if (field == nullptr) return;
  if (field->MountBar != nullptr) field->MountBar->SetValue(value);
  if (field->MountValueText != nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    field->MountValueText->SetText(text);
  }
}

// The face change: particles, a ground mark and a level-up flash, or with the effect
// switch on the face-change sequence.
void PlayFaceChange(KNHuman& human) {
  // The result is dropped on purpose: the call is made while the set-up flag is still 0, and the
  // switch itself is read from the table on the next line.
  if (g_FxSwitchesSetUp == 0) FxIsEffectEnabled(kFaceChangeSwitch);
  const bool sequence = g_FxSwitches[kFaceChangeSwitch] != 0;
  const float at[3] = {human.x, human.height, human.z};
  if (!sequence)
    CreateEffect<KNEffectParticle>(human.x, human.height + 1, human.z, 1, 3, 3.0f, 0u, 0, 56, 1.0f, 1, 0.0f, 0.0f,
                                   0.0f, 1000u);
  PlaySoundIndex(kFaceChangeSound);
  if (!sequence) {
    auto* mark = new KNShade(4, 7, 1.0f);
    mark->SetPosition(human.x, human.z);
    mark->life = 3000;
    mark->SetColor(0xAAAAAAAA);
    // An effect that can't be linked has no owner, so it is freed at once.
    if (!LinkEffect(mark)) delete mark;
  }
  human.SetAnimation(kFaceChangeMotion, 0);
  // A concealed character still gets the sound and the motion, but not the flash or the sequence.
  if (human.Concealed != 0) return;
  if (!sequence) {
    // With 12 sequences already running, the new one is left out.
    CreateEffect<KNEffectLevelUp>(at, 0);
  } else if (g_FxSequenceCount < kMaxSequences) {
    CreateEffect<FxSequence>(&g_FxSequenceDefs[kFaceChangeSequence], D3DXVECTOR3{at[0], at[1], at[2]}, 0,
                             0x7FFFFFFF, 0, 0, 0, 125, 1.0f, 0.0f, 0.0f);
  }
}

}  // namespace

// Puts the angle back after a rebuild; class 44 is turned to pi whatever its angle was. Start and
// target of the turn both become the present angle, so no half-finished turn carries on.
void KNHuman::ResetAngleAfterLook() {
  if (IsRemoved()) return;
  SetAngle(0, ClassCode == 44 ? kPi : angle, 0);
  TurnTargetAngle = TurnStartAngle = angle;
}

// The last steps of both look handlers, in a fixed order: the face and the copied weapon part must
// be in place before InitObject builds the body, and the weapons and the angle are set on the new
// model.
void KNHuman::FinishLookRecord(int16_t face, int16_t leftWeapon, int16_t rightWeapon, bool leftShowsRight) {
  SetFaceItem(face);
  // Part 6 takes mesh, texture, grade and kind of part 7, so the left side is drawn with the right
  // item.
  if (leftShowsRight) {
    LookParts[6] = LookParts[7];
    LookGrades[6] = LookGrades[7];
    LookGrades[14] = LookGrades[15];
  }
  InitObject();
  SetWeapons(leftWeapon, rightWeapon);
  ResetAngleAfterLook();
}

// Does nothing unless mounted. The value is read from slot 14 of the record given, so the record
// must be up to date first.
void KNHuman::ShowMountValue(const CharacterRecord& record) {
  if (Mounted != 1) return;
  const int32_t value = GetItemAbility(&record.Equipment[14], kMountValueAbility);
  if (ThirdBar != nullptr) ThirdBar->SetValue(value);
  ShowMountText(CurrentFieldScene(), value);
}

// Kind 0 is equipment, 1 inventory and anything else storage. The slot is used as an index without
// a test here, so the caller has to check its range first.
void KNHuman::StoreItemSlot(KNFieldScene& field, ObjectManager& objects, int kind, int slot, const ItemData& item) {
  CharacterRecord& record = objects.OwnCharacter;
  if (kind == 0) {
    // Looks at the old item in slot 6, so it must come before the new one is stored. When that had
    // weapon class 41, the part it showed is cleared.
    if (slot == 6 && GetItemAbility(&record.Equipment[6], kWeaponClassAbility) == 41) LookParts[6] = {};
    record.Equipment[slot] = item;
    // Slot 0 has no grid and no place on the character page; grid slot - 1 belongs to each later
    // slot.
    if (slot < 1) return;
    if (objects.SelectedSlotIndex < kPageCharacters)
      page::SetEquipment(objects.CharacterPage, objects.SelectedSlotIndex, slot, item);
    ReplaceGridItem(field.equipmentGrids[slot - 1], 0, 0, item, false);
  } else if (kind == 1) {
    record.Inventory[slot] = item;
    // A page has 15 cells in rows of 5: slot 37 is page 2, cell 7, so column 2 and row 1. Slots 60
    // to 63 fall on page 4, which has no grid, and are only stored.
    const int page = slot / 15, cell = slot % 15;
    if (page < 4) ReplaceGridItem(field.inventoryGrids[page], cell % 5, cell / 5, item, true);
  } else {
    // Storage is kept in its encoded form, unlike the two arrays above. A page has 40 cells, so
    // slot 87 is page 2, column 2, row 1.
    EncodeItemData(item, objects.StorageItems[slot]);
    const int page = slot / 40, cell = slot % 40;
    ReplaceGridItem(field.storageGrids[page], cell % 5, cell / 5, item, true);
  }
}

// The kind is at byte 12, the slot at 14 and the item from 16 on. A kind above 2 stores nothing,
// but the look is still rebuilt from the record.
int KNHuman::OnItemSlotPacket(const uint8_t* packet) {
  ObjectManager* objects = g_ObjectManager;
  if (!HasMinimumSize(packet) || objects == nullptr) return 0;
  const int kind = ReadU16(packet + 12), slot = ReadI16(packet + 14);
  KNFieldScene* field = CurrentFieldScene();
  if (field != nullptr) {
    field->RefreshInventoryPageTabs();
    if (field->Player == this) {
      // Must stay ahead of StoreItemSlot, which uses the slot as an array index. The slot is read
      // as signed, so negative values are refused as well.
      if (kind <= 2 && (slot < 0 || slot > kLastSlot[kind])) return 1;
      if (kind <= 2) StoreItemSlot(*field, *objects, kind, slot, DecodeItemData(packet + 16));
      if (kind == 1 && slot == 63) StoreCharacterValues(*field, packet + 16);
    }
  }
  const CharacterRecord& record = objects->OwnCharacter;
  ApplyCharacterRecord(&record);
  // The body scale has to be set before FinishLookRecord, because InitObject sizes the new models
  // with it.
  UpdateBodyScale(Status.SizeValue);
  FinishLookRecord(static_cast<int16_t>(RecordItem(record.Equipment[0])), record.Equipment[6].ItemIndex,
                   record.Equipment[7].ItemIndex, LeftWeaponClass == 41);
  ShowMountValue(record);
  if (field != nullptr) field->RefreshStatusDisplay(0);
  g_FieldHoverItemIndex = -1;
  return 1;
}

// Inventory slot 63 carries the name hue and the badge, not an item.
void KNHuman::StoreCharacterValues(KNFieldScene& field, const uint8_t* bytes) {
  // A hue outside 1..150 keeps the one already set.
  if (bytes[2] >= 1 && bytes[2] <= 150) NameHue = bytes[2];
  BadgeValue = bytes[3];
  // High byte from position 7 and low byte from position 5: 1 and 44 give 300.
  BadgeMax = static_cast<uint16_t>(bytes[7] * 256 + bytes[5]);
  char badge[32];
  std::snprintf(badge, sizeof badge, "%d/%d", BadgeValue, BadgeMax);
  if (field.badgeText != nullptr) field.badgeText->SetText(badge);
  if (BadgeText != nullptr) BadgeText->SetText(badge);
  field.RefreshStatusDisplay(0);
}

// The 16 words start at byte 12, the refine bytes at 48, and byte 62 holds the mount's look. The
// own record only takes over the face item here.
int KNHuman::OnLookPacket(const uint8_t* packet) {
  if (!HasMinimumSize(packet)) return 0;
  EquipLook look;
  for (int i = 0; i < 16; ++i) look.Words[i] = ReadU16(packet + 12 + 2 * i);
  const auto face = static_cast<int16_t>(LookItem(look.Words[0]));
  // Compared before ApplyEquipment overwrites FaceItem, or a change could no longer be seen. The
  // same face again plays nothing.
  if (face != FaceItem) PlayFaceChange(*this);
  KNFieldScene* field = CurrentFieldScene();
  if (field != nullptr && field->Player == this && g_ObjectManager != nullptr) {
    CharacterRecord& record = g_ObjectManager->OwnCharacter;
    record.Equipment[0].ItemIndex = face;
    ShowMountValue(record);
  }
  ApplyEquipment(&look);
  const int mountItem = LookItem(look.Words[14]);
  // The mount's look byte is signed. It is skipped without a mount item and for 3980..3998, the
  // same mounts ApplyRecordMount leaves out.
  if (mountItem != 0 && (mountItem < 3980 || mountItem > 3998)) SetMonsterLook(static_cast<int8_t>(packet[62]));
  // Must follow ApplyEquipment, since it decides by the grades and kinds that call has just
  // stored.
  ApplyRefineLevels(packet + 48);
  UpdateBodyScale(Status.SizeValue);
  const auto left = static_cast<int16_t>(LookItem(look.Words[6]));
  // The words carry no full item entry, so one with just the index is made to look up the weapon
  // class.
  const ItemData leftItem{left, {}};
  FinishLookRecord(face, left, static_cast<int16_t>(LookItem(look.Words[7])),
                   GetItemAbility(&leftItem, kWeaponClassAbility) == 41);
  if (field != nullptr) field->RefreshStatusDisplay(0);
  g_FieldHoverItemIndex = -1;
  return 1;
}

namespace {

// The party row of a member: its level number and HP gauge.
void UpdatePartyRow(const KNFieldScene& field, int32_t id, const CharacterStatus& status) {
  if (field.partyList == nullptr) return;
  for (int i = 0; i < field.partyList->rowCount; ++i) {
    auto* row = dynamic_cast<SListBoxPartyItem*>(field.partyList->GetItem(i));
    // Rows of another type fail the cast and are passed over, like rows of other members.
    if (row == nullptr || row->memberId != id) continue;
    char level[16];
    // Levels are stored from 0 and shown from 1, so a stored 99 reads 100.
    std::snprintf(level, sizeof level, "%d", status.Level + 1);
    if (row->indexLabel != nullptr) row->indexLabel->SetText(level);
    if (row->hpGauge != nullptr) {
      row->hpGauge->SetMax(status.MaxHp);
      row->hpGauge->SetValue(status.Hp);
    }
  }
}

// Whether an own affect word only counted down by the seconds since it last changed (the
// server counts in steps of 8 s): then it keeps its word and stamp.
bool OnlyDecayed(uint16_t stored, uint16_t received, uint32_t seconds) {
  // A stored count of 10 is 80 s; after 20 s, (80 - 20 - 4) / 8 gives 7, so a received 7 is plain
  // countdown. When more time has passed than was left, the unsigned subtraction wraps to a huge
  // number that matches no byte, and the word counts as changed.
  const uint32_t decayed = (static_cast<uint32_t>(stored & 0xFF) * 8 - seconds - 4) >> 3;
  return decayed == (received & 0xFFu) && (stored >> 8) == (received >> 8);
}

}  // namespace

// A word that only counted down is skipped together with its time stamp, so the next comparison
// still starts from the moment it was stored. Any other word is stored anew, with its high byte as
// the first detail.
void KNHuman::UpdateOwnAffects(KNFieldScene& field, const uint16_t words[kAffectSlots]) {
  const uint32_t now = Now();
  for (int i = 0; i < kAffectSlots; ++i) {
    uint32_t& stamp = field.affectChangeTimes[i];
    if (OnlyDecayed(Affects.Words[i], words[i], (now - stamp) / 1000)) continue;
    Affects.Words[i] = words[i];
    AffectDetails[i][0] = static_cast<uint8_t>(words[i] >> 8);
    stamp = now;
  }
}

void KNHuman::ShowLevelNotice(KNFieldScene& field, const CharacterRecord& record, int oldLevel, int newLevel) {
  // The per-level table has 500 entries: a level outside it has no notice.
  const int entry = oldLevel + 1;
  // Only the entry after the old level is looked up, even when several levels are gained at once:
  // from 99 to 102 it is entry 100.
  if (oldLevel >= newLevel || GetLocalPlayerClassTier() != 2 || entry < 0 || entry >= kLevelNoticeLevels) return;
  const uint8_t notice = field.levelNoticeTable[entry];
  const int tier = g_SelectedFaceItem % 10;
  // The last digit of the face item splits the notices: digits 0 to 5 get them below level 350,
  // digits 6 to 9 from 350 on.
  if (notice == 0 || (tier < 6 && newLevel >= 350) || (tier >= 6 && newLevel < 350)) return;
  if (field.noticeMarker != nullptr) field.noticeMarker->SetVisible(1);
  char text[256] = {};
  uint32_t color = 0xFFAAAAFF;
  if (notice == 100) {
    color = ReadQuestMessage(text, oldLevel + 2, RecordItem(record.Equipment[0]) % 10);
    // This colour stands for no message, so neither the panel nor the list shows anything.
    if (color == 0xFF000000) return;
  } else {
    std::snprintf(text, sizeof text, "%s", StrDef(307));
  }
  if (field.NoticePanel != nullptr) {
    field.NoticePanel->SetText(text, 3000);
    field.NoticePanel->Show(1, 0);
    field.NoticePanel->Layout();
  }
  if (field.systemMessageList != nullptr)
    field.systemMessageList->AddItem(new SListBoxItem(text, color, 0, 0, 280, 16, 0x77777777, 1));
}

// Acts only when a mounted character has just changed between visible and invisible. RebuildSkin
// makes a new mount model, so the old position is read first and put back afterwards.
void KNHuman::RestoreLookAfterInvisibility(bool wasInvisible) {
  if (Mounted == 1 && Invisible != wasInvisible) {
    const float at[3] = {MountMesh != nullptr ? MountMesh->x : 0, MountMesh != nullptr ? MountMesh->y : 0,
                         MountMesh != nullptr ? MountMesh->z : 0};
    // The saved copy holds all sixteen grades: every one comes back, not only the first
    // of each group of four.
    if (Invisible != 0)
      std::fill(std::begin(MountLook.Grades), std::end(MountLook.Grades), 0);
    else
      std::copy(std::begin(MountLookSaved), std::end(MountLookSaved), MountLook.Grades);
    RebuildSkin();
    if (MountMesh != nullptr) MountMesh->x = at[0], MountMesh->y = at[1], MountMesh->z = at[2];
  }
}

int KNHuman::OnCharacterUpdatePacket(const uint8_t* packet) {
  if (!HasMinimumSize(packet)) return 0;
  KNFieldScene* field = CurrentFieldScene();
  if (field != nullptr) field->RefreshInventoryPageTabs();
  // Only ids below 1000 can be concealed; a higher id clears the flag whatever the bit says.
  Concealed = Id < 1000 && (packet[24] & 1) != 0 ? 1 : 0;
  if (Id >= 1000 && ReadI32(packet + 136) == 1) HpOverride = HpMaxOverride = HpMaxOverrideCopy;
  // The concealment and the HP override above also apply outside the field; everything from here
  // on needs the field scene.
  if (field == nullptr) return 1;
  CharacterStatus status = DecodeCharacterStatus(packet + 12);
  // HP is cut to the maximum before the party row, the character and the record take it.
  status.Hp = std::min(status.Hp, status.MaxHp);
  UpdatePartyRow(*field, Id, status);
  Status = status;
  // Non-null only for the own player, so the tests of it below also separate the own character
  // from the others.
  ObjectManager* objects = field->Player == this ? g_ObjectManager : nullptr;
  if (objects != nullptr) {
    CharacterRecord& record = objects->OwnCharacter;
    // Has to run before the record takes the new status, because the old level is read from it.
    ShowLevelNotice(*field, record, record.Status.Level, status.Level);
    record.Status = status;
    GuildRank = record.Byte816;
    record.Byte817 = packet[144];
  }
  GuildId = ReadU16(packet + 126);
  if (GuildId != 0) {
    NoGuildMark = 0;
    FillGuildMarkRequest();
    field->RequestGuildMark(this);
  } else {
    NoGuildMark = 1;
    if (GuildMark != nullptr) GuildMark->SetVisible(0);
  }
  UpdateBodyScale(Status.SizeValue);
  // Multiplies the scale UpdateBodyScale has just set, so the order matters: an attribute of 100
  // gives a factor of 1.3.
  if (ClassCode == 40) scale *= 1 + 0.003f * static_cast<float>(Status.Attributes[3]);
  uint16_t words[kAffectSlots];
  for (int i = 0; i < kAffectSlots; ++i) words[i] = ReadU16(packet + 62 + 2 * i);
  if (objects != nullptr) {
    UpdateOwnAffects(*field, words);
    objects->OwnCharacter.Byte810 = packet[60], objects->OwnCharacter.Byte811 = packet[61];
  } else {
    SetAffects(words);
    for (int i = 0; i < kAffectSlots; ++i) AffectDetails[i][0] = static_cast<uint8_t>(Affects.Words[i] >> 8);
  }
  // Taken before ApplyAffects, so that the steps below can tell a change from a state that was
  // already there.
  const uint8_t wasInvisible = Invisible;
  ApplyAffects();
  UpdateNameTag();
  UpdateMoveSpeed();
  if (objects != nullptr) StoreOwnValues(*field, *objects, packet);
  RestoreLookAfterInvisibility(wasInvisible != 0);
  SignatureFxVariant = packet[148];
  // InitObject zeroed the grades while the character was invisible, so the saved grades and
  // refines are copied back before it builds the body again.
  if (wasInvisible != 0 && Invisible == 0) {
    std::copy(std::begin(LookGradesSaved), std::end(LookGradesSaved), LookGrades);
    std::copy(std::begin(LookRefinesSaved), std::end(LookRefinesSaved), LookRefines);
    InitObject();
    if (objects != nullptr) {
      // The rebuild replaced the body model, so the own weapons and the angle are set again from
      // the record.
      SetWeapons(objects->OwnCharacter.Equipment[6].ItemIndex, objects->OwnCharacter.Equipment[7].ItemIndex);
      ResetAngleAfterLook();
    }
  }
  return 1;
}

// Copies the values only the own player has into the record, the character page and the field.
// Status, guild id and affects must already be stored, as it reads the members and not the packet
// for them.
void KNHuman::StoreOwnValues(KNFieldScene& field, ObjectManager& objects, const uint8_t* packet) {
  CharacterRecord& record = objects.OwnCharacter;
  std::copy(packet + 130, packet + 134, record.Values820);
  if (objects.SelectedSlotIndex < kPageCharacters)
    page::SetGuild(objects.CharacterPage, objects.SelectedSlotIndex, GuildId);
  // Without a guild the member word is set to 0xFFFF, so no value from a former guild remains.
  if (GuildId == 0) objects.guildMemberWord = 0xFFFF;
  record.Status = Status;
  ShowMountValue(record);
  field.equipSlot4Refine = GetItemRefineLevel(&record.Equipment[4]);
  field.attackStatusWord = ReadU16(packet + 136);
  field.attackStatusValue = ReadI32(packet + 140);
  field.RefreshStatusDisplay(1);
}
