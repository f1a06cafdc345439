// Look and equipment rules: the 16 look words of any character, the own character's
// record and the refine bytes become the part list, grades and refines the skin build
// draws, with the cape, costume, slot-13 and damage-divisor values.
#include <algorithm>
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

// Fills the look members that the skin build reads, from two sources. ApplyEquipment unpacks 16
// look words, and ApplyRefineLevels then adds the separate refine bytes; it must run second
// because it tests the grades and kinds the first one stored. ApplyCharacterRecord takes the same
// values, refines included, straight from item entries. Both sources end in SaveLook, whose copies
// bring the look back after invisibility, and both reach SetMountModel for a mount. The new look
// is drawn once InitObject builds the models from these members.
constexpr int kSpecialItem13 = 769;
constexpr int kDivisorItem = 786;
constexpr int kMountSound = 276;

// The equipment slot that feeds look part k: slots 6 and 7 feed parts 7 and 6.
int SlotOfPart(int part) { return part == 6 ? 7 : part == 7 ? 6 : part; }

// A null text is allowed. The longest int, -2147483648, takes 11 characters and the terminator, so
// 16 bytes hold any value.
void SetText(SText* text, int value) {
  if (text == nullptr) return;
  char line[16];
  std::snprintf(line, sizeof line, "%d", value);
  text->SetText(line);
}

// Leaves a sound that is already playing alone, so a repeated call does not restart it.
void PlayOnce(int index) {
  if (g_SoundManager == nullptr) return;
  CSound* sound = g_SoundManager->GetSound(index);
  if (sound != nullptr && sound->IsPlaying() == 0) sound->Play(0);
}

}  // namespace

// Each word gives its item by the low 12 bits and its grade by the top 4: 0x7123 is item 291 with
// grade 7. A removed character or a null look changes nothing.
void KNHuman::ApplyEquipment(const EquipLook* look) {
  if (IsRemoved() || look == nullptr) return;
  const uint16_t* w = look->Words;
  FaceItem = static_cast<int16_t>(LookItem(w[0]));
  HelmItem = static_cast<int16_t>(LookItem(w[1]));
  FaceItemKind = ItemKindByte(LookItem(w[0]));
  for (int k = 0; k < kLookParts; ++k) {
    const uint16_t word = w[SlotOfPart(k)];
    // For a helm item that keeps the helm part, part 1 stays as the last call left it, while its
    // grade and kind below still follow the new word.
    if (k != 1 || !KeepsHelmPart(LookItem(word))) LookParts[k] = ItemLookPart(LookItem(word));
    LookGrades[k] = static_cast<uint8_t>(LookGrade(word));
    // LookGrades holds two groups of eight: entry k is the grade of part k and entry 8 + k its
    // item kind.
    LookGrades[8 + k] = ItemKindByte(LookItem(word));
  }
  if (const int cape = LookItem(w[15]); cape != 0) {
    SetCape(cape);
    // One cape grade for every 10 of BadgeMax, at most 12: 85 gives 8, 300 gives 12.
    CapeGrade = static_cast<uint8_t>(std::min(BadgeMax / 10, 12));
  } else {
    // Side 0 is what stops MakeCape from building a cape; the other cape members keep their old
    // values.
    Side = 0;
  }
  // Costume items start at 4150, above the 4095 that 12 bits can hold, so LookItem would turn 4150
  // into 54.
  const int costume = w[12];  // the whole word: a costume with grade bits counts as none
  CostumeItem = static_cast<int16_t>(IsLookWordCostume(costume) ? costume : 0);
  Slot13Item = static_cast<uint16_t>(LookItem(w[13]));
  // Grade 0 of the special item still counts as level 1, so 0 is left to mean that the slot holds
  // another item.
  SpecialItemLevel = static_cast<uint16_t>(Slot13Item == kSpecialItem13 ? LookGrade(w[13]) + 1 : 0);
  // Two values share the byte: slot 13 in the low four bits, 1 without the divisor item, and slot
  // 11 in the high four, 0 without it. Grades 3 and 2 give 3 + 16 * 2 = 35; with 15 in both the
  // sum is 255, which still fits.
  DamageDivisor = static_cast<uint8_t>((LookItem(w[13]) == kDivisorItem ? LookGrade(w[13]) : 1) +
                                       16 * (LookItem(w[11]) == kDivisorItem ? LookGrade(w[11]) : 0));
  // Only the field scene's own player may write to the own record; for any other character or
  // scene it stays untouched.
  const KNFieldScene* field = dynamic_cast<KNFieldScene*>(g_CurrentScene);
  if (CharacterRecord* own = OwnCharacterRecord(); own != nullptr && field != nullptr && field->Player == this)
    own->Equipment[0].Effects[0].Value = static_cast<uint8_t>(LookGrade(w[0]));  // record byte 143
  SetMountItem(LookItem(w[14]), LookGrade(w[14]));
  // Comes after the mount step, so that the saved mount grades are those of the new mount.
  SaveLook();
}

// The index goes into g_ItemList as it is, so it must be a nonzero index within the list.
void KNHuman::SetCape(int item) {
  CapeItem = static_cast<int16_t>(item);
  CapeCode = g_ItemList[static_cast<size_t>(item)].TextureIndex;
  SetSide(CapeCode);
  CapeVariant = ItemKindByte(item);
}

// Keeps a copy of the grades and refines, because InitObject zeroes the live grades while the
// character is invisible. OnCharacterUpdatePacket copies them back when it becomes visible.
void KNHuman::SaveLook() {
  std::copy(std::begin(LookGrades), std::end(LookGrades), LookGradesSaved);
  std::copy(std::begin(LookRefines), std::end(LookRefines), LookRefinesSaved);
  std::copy(std::begin(MountLook.Grades), std::end(MountLook.Grades), MountLookSaved);
}

void KNHuman::SetMountItem(int item, int grade) {
  // Must be read before the alias step: afterwards 2382 and 2383 are 2387 too and can't be told
  // from a real 2387.
  const bool special = item == kSpecialMount;
  item = MountAlias(item);
  if (!IsMountItem(item)) {
    Mounted = 0;
    return;
  }
  Mounted = 1;
  SetMountModel(item, special, grade);
}

// Sets code, type, parts, grades and scale of the mount from its model item and returns that
// item's index, which the caller needs for the gauge row. Mounted is left to the callers.
int KNHuman::SetMountModel(int item, bool special, int grade) {
  const int d = MountModelItem(item);
  const ItemListEntry& model = g_ItemList[static_cast<size_t>(d)];
  ItemData modelItem;
  modelItem.ItemIndex = static_cast<int16_t>(d);
  MountCode = static_cast<int16_t>(d - 315);
  MountType = ItemClassToWeaponType(GetItemAbility(&modelItem, 18));
  for (int part : {0, 1})
    MountLook.Parts[part] = {static_cast<uint16_t>(model.MeshIndex), static_cast<uint16_t>(model.TextureIndex)};
  // The rule is asked after parts 0 and 1 hold the model's values, and its fields then overwrite
  // them one by one; a negative field keeps what is there.
  const MountPartRule rule = MountPartRuleOf(item, d, special, grade, MountLook.Parts[0].Mesh,
                                             static_cast<uint16_t>(model.MeshIndex));
  if (rule.part2Mesh >= 0) MountLook.Parts[2].Mesh = static_cast<uint16_t>(rule.part2Mesh);
  for (int i = 0; i < 3; ++i) MountLook.Grades[i] = rule.grades[i];
  if (rule.part01Mesh >= 0) MountLook.Parts[0].Mesh = MountLook.Parts[1].Mesh = static_cast<uint16_t>(rule.part01Mesh);
  if (rule.part01Texture >= 0)
    MountLook.Parts[0].Texture = MountLook.Parts[1].Texture = static_cast<uint16_t>(rule.part01Texture);
  if (rule.mountType >= 0) MountType = rule.mountType;
  // Runs after the rule so that it wins: 2387 reached through the alias gets mesh 8 and 2388 gets
  // 9, while a real 2387 keeps the rule's mesh.
  if ((item == 2387 || item == 2388) && !special) MountLook.Parts[2].Mesh = static_cast<uint16_t>(item - 2379);
  // Needs the final type and part 0 mesh, so it has to follow every override above.
  MountScale = MountScaleOf(MountType, MountLook.Parts[0].Mesh, d);
  return d;
}

void KNHuman::ApplyRefineLevels(const uint8_t* refines) {
  if (IsRemoved() || refines == nullptr) return;
  for (int k = 0; k < kLookParts; ++k) {
    const uint8_t r = refines[SlotOfPart(k)];
    // Up to grade 9 the byte is stored whole. Above that only its low four bits count, moved to
    // 116..130, with 0 staying 0: 0x23 gives 3 + 115 = 118.
    LookRefines[k] = LookGrades[k] <= 9 ? r : static_cast<uint8_t>((r & 15) != 0 ? (r & 15) + 115 : 0);
    // The high four bits are read as signed, -8..7, so the kind below lands in 0..15: 0x23 gives 2
    // + 8 = 10, and 0xF3 gives -1 + 8 = 7.
    const int high = static_cast<int8_t>(r) >> 4;
    // Only a kind of 4 or less is replaced, and only above grade 9. Parts 6 and 7 take the new
    // kind even when the high bits are 0, the other parts do not.
    if ((k >= 6 || high != 0) && LookGrades[8 + k] <= 4 && LookGrades[k] > 9)
      LookGrades[8 + k] = static_cast<uint8_t>(high + 8);
  }
}

void KNHuman::ApplyCharacterRecord(const CharacterRecord* record) {
  if (IsRemoved() || record == nullptr) return;
  const ItemData* e = record->Equipment;
  FaceItem = static_cast<int16_t>(RecordItem(e[0]));
  HelmItem = static_cast<int16_t>(RecordItem(e[1]));
  FaceItemByte7 = e[0].Effects[2].Value;  // record byte 147
  FaceItemKind = ItemKindByte(RecordItem(e[0]));
  for (int k = 0; k < kLookParts; ++k) {
    const ItemData& entry = e[SlotOfPart(k)];
    const int item = RecordItem(entry);
    // Unlike the look words, the record empties part 1 for a helm item that keeps the helm part.
    LookParts[k] = k == 1 && KeepsHelmPart(item) ? LookPart{} : ItemLookPart(item);
    LookGrades[k] = static_cast<uint8_t>(item != 0 ? GetItemRefineLevel(&entry) : 0);
    LookRefines[k] = static_cast<uint8_t>(item != 0 ? GetItemRefineCode(&entry) : 0);
    LookGrades[8 + k] = ItemKindByte(item);
    // An item above grade 9 whose own kind is 4 or less takes its kind from the refine variant:
    // variant 2 gives 6.
    if (item != 0 && LookGrades[8 + k] <= 4 && LookGrades[k] > 9)
      LookGrades[8 + k] = static_cast<uint8_t>(GetItemRefineVariant(&entry) + 4);
  }
  if (const int cape = RecordItem(e[15]); cape != 0) {
    SetCape(cape);
    CapeGrade = static_cast<uint8_t>(std::min(BadgeMax / 100, 9));
  } else {
    Side = 0;
  }
  CostumeItem = static_cast<int16_t>(RecordItem(e[12]));
  Slot13Item = static_cast<uint16_t>(RecordItem(e[13]));
  SpecialItemLevel = static_cast<uint16_t>(Slot13Item == kSpecialItem13 ? GetItemRefineLevel(&e[13]) + 1 : 0);
  DamageDivisor = static_cast<uint8_t>((RecordItem(e[13]) == kDivisorItem ? GetItemRefineLevel(&e[13]) : 1) +
                                       16 * (RecordItem(e[11]) == kDivisorItem ? GetItemRefineLevel(&e[11]) : 0));
  ApplyRecordMount(*record);
  SaveLook();
}

// Sets the mount from slot 14 of the own record, together with the gauges and texts that show its
// stamina. A mount without stamina counts as not mounted, unless it is one of the store mounts.
void KNHuman::ApplyRecordMount(const CharacterRecord& record) {
  KNFieldScene* field = dynamic_cast<KNFieldScene*>(g_CurrentScene);
  const ItemData& entry = record.Equipment[14];
  const bool special = RecordItem(entry) == kSpecialMount;
  // A copy, so the alias index never reaches the record, while the abilities below are read as
  // those of 2387.
  ItemData mount = entry;  // 2382 and 2383 are read as 2387 for the rest of the call
  mount.ItemIndex = static_cast<int16_t>(MountAlias(RecordItem(entry)));
  const int m = mount.ItemIndex;
  if (!IsMountItem(m)) {
    Mounted = 0;
    if (field == nullptr) return;
    // While a ride is active the two texts keep their values; the bar is emptied either way.
    if (field->rideActive == 0) SetText(field->MountValueText, 0), SetText(field->MountMaxText, 0);
    if (field->MountBar != nullptr) field->MountBar->SetValue(0);
    return;
  }
  const int stamina = GetItemAbility(&mount, 80);
  const bool storeMount = (m >= 2960 && m <= 2998) || (m >= 3980 && m <= 3998);
  if (stamina <= 0 && !storeMount) {
    Mounted = 0;
    return;
  }
  PrevMounted = Mounted;
  Mounted = 1;
  const int d = SetMountModel(m, special, GetItemAbility(&mount, 81) / 10);
  if (d == 333) MountScale = 1.1f;
  // Plays the sound only on the change from unmounted to a mount of type 31, not each time the
  // record is applied again.
  if (PrevMounted == 0 && MountType == 31) {
    PlayOnce(kMountSound);
    PrevMounted = 1;
  }
  const int capacity = MountCapacity(MountCapacityIndex(m, d));
  if (ThirdBar != nullptr) ThirdBar->SetMax(capacity), ThirdBar->SetValue(stamina);
  if (field != nullptr) {
    if (field->MountBar != nullptr) field->MountBar->SetMax(capacity), field->MountBar->SetValue(stamina);
    SetText(field->MountMaxText, capacity);
    SetText(field->MountValueText, stamina);
  }
  if (m >= 3980 && m <= 3998) return;
  const int saddle = RecordItem(record.Equipment[16]);
  const bool saddleLook = (saddle >= 4190 && saddle <= 4232) || (saddle >= 4235 && saddle <= 4241);
  // A saddle in the two ranges replaces the mount's own look byte, for mounts 2360..2389 only:
  // 4190 gives 11 and 4241 gives 62.
  SetMonsterLook(saddleLook && m >= 2360 && m <= 2389 ? saddle - 4179 : entry.Effects[2].Value);  // byte 7
}
