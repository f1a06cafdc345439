// Characters coming into view: the server announces each player, monster and NPC the own
// character can see, and announces it again when it needs a rebuild (teleport, revival,
// transformation). The announcement refreshes the character in view with its id or makes
// a new one, and shows how it arrived.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/characters/records/CreateHumanRules.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/PacketCreateHuman.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SText.h"

namespace {

// Colours are ARGB with the alpha in the top byte, so the tag backgrounds (0x55) let the scene
// show through while the name colour (0xFF) is opaque.
constexpr uint32_t kTagColor = 0x55AA0000, kMonsterTagColor = 0x5500AA00, kMonsterNameColor = 0xFFAAFFAA;
constexpr uint32_t kRedMarker = 0xAAFF0000, kBlueMarker = 0xAA0000FF, kPartyMarker = 0xAAFFFF00;
constexpr uint32_t kPartyBackColor = 0xFFAAAAFF, kPartyPlainColor = 0xFFFFFFFF;
constexpr int kArrivalSound = 151, kBeastArrivalSound = 303;
constexpr int kAppearing = 2, kThroughPortal = 3;
constexpr int kPortalMotion = 14, kEntranceMotionA = 26, kEntranceMotionB = 24;
constexpr int kPlainNameHue = 75;
constexpr int kTwoHandAbility = 21, kTwoHandValue = 41;
constexpr int kArrivalBillboardTexture = 193, kArrivalBillboardLife = 4000;

// Ids outside 1 to 999 take the monster and NPC path wherever this is asked.
bool IsPlayerId(int id) { return id >= 1 && id <= 999; }

// Announcement names are not terminated: at most their field, always terminated here.
template <size_t N, size_t M>
void CopyName(char (&to)[N], const char (&from)[M]) {
  // A field filled to its last byte still leaves N - M zero bytes after it, at least one. Clearing
  // the whole rest also wipes the tail of a longer name held before.
  static_assert(N > M, "the copy keeps room for the terminator");
  const size_t length = strnlen(from, M);
  std::memcpy(to, from, length);
  std::memset(to + length, 0, N - length);
}

EquipLook LookOf(const PacketCreateHuman& record) {
  EquipLook look;
  std::copy(std::begin(record.EquipLook), std::end(record.EquipLook), look.Words);
  return look;
}

// The 128-unit map tile a character stands on.
bool OnTiles(const KNHuman& human, int x0, int x1, int z0, int z1) {
  // Both bounds are inclusive: tiles 8 to 9 cover positions from 1024 up to just below 1280, and x
  // = 1100 falls on tile 8.
  const int tx = static_cast<int>(human.x) / 128, tz = static_cast<int>(human.z) / 128;
  return tx >= x0 && tx <= x1 && tz >= z0 && tz <= z1;
}

void ApplyBossHitPoints(KNHuman& human, const PacketCreateHuman& record) {
  const int32_t factor = BossHitPointFactor(record.EquipLook[13]);
  // Factor 0 leaves the overrides as they are; any other factor scales the record's current and
  // maximum hit points alike.
  if (factor == 0) return;
  human.HpOverride = ScaledHitPoints(factor, record.Status.Hp);
  human.HpMaxOverride = human.HpMaxOverrideCopy = ScaledHitPoints(factor, record.Status.MaxHp);
}

// Labels and names: players show their two label values, others the plain hue.
void ApplyIdentity(KNHuman& human, const PacketCreateHuman& record) {
  human.Id = record.ObjectId;
  if (IsPlayerId(record.ObjectId)) {
    human.NameHue = record.LabelByte;
    human.BadgeValue = record.LabelValue;
    human.BadgeMax = record.LabelMax;
  } else {
    human.NameHue = kPlainNameHue;
    human.BadgeValue = 0;
    human.BadgeMax = 0;
  }
  CopyName(human.Name, record.Name);
  CopyName(human.GuildName, record.GuildName);
}

// Look, affects, status and body size, up to the face item.
void ApplyLook(KNHuman& human, const PacketCreateHuman& record, bool creating) {
  human.SetAffects(record.Affects);
  const EquipLook look = LookOf(record);
  human.ApplyEquipment(&look);
  // The monster look needs both an item in look word 14 and a class the rules accept; otherwise
  // the equipment applied above stands alone.
  if (LookItem(record.EquipLook[14]) != 0 && IsMonsterLookClass(record.MonsterClass))
    human.SetMonsterLook(record.MonsterClass);
  human.ApplyRefineLevels(record.Refine);
  human.MoveSpeed = 2;
  human.Status = record.Status;
  human.UpdateBodyScale(static_cast<float>(record.Status.SizeValue));
  // Only a new character is shrunk to nine tenths; a refresh does not repeat it. The test reads
  // the whole first look word, not the item LookItem takes from it.
  if (creating && record.EquipLook[0] < 40) human.scale *= 0.9f;
  // Read before SetFaceItem, so that a rebuild can put the former skin back whatever the face item
  // does to it.
  const int32_t skin = human.skinType;
  human.SetFaceItem(static_cast<int16_t>(LookItem(record.EquipLook[0])));
  // A rebuild keeps the skin the character has, except the class that changes shape.
  if (!creating && human.ClassCode != 29) human.skinType = skin;
  ItemData firstHand;
  firstHand.ItemIndex = static_cast<int16_t>(LookItem(record.EquipLook[6]));
  // A first-hand item that answers 41 for ability 21 shows in both hands: part 6 is copied over
  // part 7 with its refine level, and grades 6 and 14 go to 7 and 15, replacing what the second
  // hand held there.
  if (GetItemAbility(&firstHand, kTwoHandAbility) == kTwoHandValue) {
    human.LookParts[7] = human.LookParts[6];
    human.LookGrades[7] = human.LookGrades[6];
    human.LookGrades[15] = human.LookGrades[14];
    human.LookRefines[7] = human.LookRefines[6];
  }
}

void SetWeapons(KNHuman& human, const PacketCreateHuman& record) {
  // Both hands come straight from the record, so the copy ApplyLook makes for the second hand does
  // not reach this call.
  human.SetWeapons(static_cast<int16_t>(LookItem(record.EquipLook[6])),
                   static_cast<int16_t>(LookItem(record.EquipLook[7])));
}

// The label byte of the own player also goes into its record, when that record slot
// holds an item.
void StoreOwnLabel(uint8_t labelByte) {
  CharacterRecord* own = OwnCharacterRecord();
  // Labels outside 1 to 150 are not stored, and the record keeps the one it has.
  if (own == nullptr || labelByte < 1 || labelByte > 150) return;
  ItemData& slot = own->Inventory[kInventorySlots - 1];
  // Compared as unsigned, so an index above 32767, which reads as negative in int16_t, still
  // counts as an item; only 0 means an empty slot.
  if (static_cast<uint16_t>(slot.ItemIndex) > 0) slot.Effects[0].Code = labelByte;
}

}  // namespace

// Takes one announcement from decoding to the finished character: it refreshes the one found or
// creates one, then shows the arrival and marks the party row. Each path answers 1, also when the
// record does not decode or the scene is not ready.
int KNFieldScene::OnCreateHuman(const uint8_t* packet) {
  if (CharacterGroup == nullptr || g_ObjectManager == nullptr || packet == nullptr) return 1;
  const auto decoded = DecodeCreateHuman({packet, PacketSizeField(packet)});
  if (!decoded) return 1;
  const PacketCreateHuman& record = *decoded;
  const bool own = record.ObjectId == g_ObjectManager->OwnObjectId;
  uint8_t ownDetails[kAffectSlots][8] = {};
  if (own) {
    // The own affect details are set aside before the refresh resets the character and are written
    // back after it. Without a player object the zeros are what gets written back.
    if (Player != nullptr) std::memcpy(ownDetails, Player->AffectDetails, sizeof ownDetails);
    // The announced tile and sub-cell are taken only while the word at offset 12 is 0; a position
    // already kept there survives later announcements.
    if (ReadI32(actionPacket + 12) == 0) {
      WriteU32(actionPacket + 12, static_cast<uint32_t>(record.TileX));
      WriteU32(actionPacket + 16, static_cast<uint32_t>(record.TileY));
      moveSubTileX = record.SubCellX, moveSubTileY = record.SubCellY;
    }
    if (IsPlayerId(record.ObjectId)) StoreOwnLabel(record.LabelByte);
  }
  // A node with this id that is no KNHuman counts as not found, and a new character is made.
  KNHuman* human = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(record.ObjectId));
  if (human != nullptr) {
    // The mark is read before it is cleared, because the choice between the short update and the
    // full refresh depends on its old value.
    const int32_t marker = human->LeaveKind;
    human->LeaveKind = -1;
    // A character about to leave is only told its boss hit points again; one lying dead
    // that comes back with life (a revival) is refreshed whole, or it would stay dead.
    const bool revived = (human->Dying != 0 || human->Status.Hp <= 0) && record.Status.Hp > 0;
    if (marker == 0 && !revived) {
      ApplyBossHitPoints(*human, record);
      if (BossHitPointFactor(record.EquipLook[13]) != 0) human->UpdateNameTag();
      // With no character passed, only the row's colour can change; the map dot and the party flag
      // stay as they are.
      MarkPartyRow(nullptr, record.ObjectId);
      return 1;
    }
    RefreshAnnouncedHuman(*human, record);
    if (own) std::memcpy(human->AffectDetails, ownDetails, sizeof ownDetails);
  } else {
    human = CreateAnnouncedHuman(record);
    if (human == nullptr) return 1;
  }
  ShowArrival(*human, record);
  if (own) {
    // The walk target becomes the spot the character now stands on, so one set before a teleport
    // is not kept.
    moveTargetX = static_cast<int32_t>(human->x), moveTargetY = static_cast<int32_t>(human->z);
    moveTargetFx = moveTargetFy = -1.0f;
    RefreshInventoryPageTabs();
  }
  MarkPartyRow(human, record.ObjectId);
  // These tiles span x 1024 to 1279 and z 1920 to 2175. The group's marker is set after
  // MarkPartyRow, so here it follows the party's yellow one.
  if (OnTiles(*human, 8, 9, 15, 16) && (human->GroupValue == 1 || human->GroupValue == 2))
    human->SetMinimapMarker(human->GroupValue == 1 ? kBlueMarker : kRedMarker);
  return 1;
}

// Rebuilds a known character in place, so pointers to it stay valid. The party flag is carried
// over the reset by hand, and the group value is not taken from the record, as it is on creation.
void KNFieldScene::RefreshAnnouncedHuman(KNHuman& human, const PacketCreateHuman& record) {
  const uint8_t partyMember = human.PartyMember;
  const bool own = record.ObjectId == g_ObjectManager->OwnObjectId;
  human.ResetState();
  ApplyIdentity(human, record);
  if (!IsPlayerId(record.ObjectId)) ApplyBossHitPoints(human, record);
  if (own && hpText != nullptr) {
    char text[32];
    // Shows the label values that ApplyIdentity has just set, so it has to come after it; 120 and
    // 300 give "120/300".
    std::snprintf(text, sizeof text, "%d/%d", human.BadgeValue, human.BadgeMax);
    hpText->SetText(text);
  }
  ApplyLook(human, record, false);
  human.ApplyAffects();
  SetWeapons(human, record);
  human.InitObject();
  PlaceAnnouncedHuman(human, record);
  human.TakeGuildMark(record.GuildMark, record.GuildRank);
  if (record.GuildMark != 0) RequestGuildMark(&human);
  const uint8_t status12 = record.Status.KindByte;
  // The lowest bit of the kind byte conceals players only. For other ids the same byte goes to the
  // name colour rule instead.
  if (IsPlayerId(record.ObjectId) && (status12 & 1) != 0) {
    human.Concealed = 1;
  } else {
    human.Concealed = 0;
    if (record.ObjectId > 1000 && MonsterNameColoured(status12, human.FaceItem, false) && human.NameTag != nullptr)
      human.NameTag->SetTextColor(kMonsterNameColor);
  }
  if (own) RefreshStatusDisplay(0);
  human.PartyMember = partyMember;
}

KNHuman* KNFieldScene::CreateAnnouncedHuman(const PacketCreateHuman& record) {
  auto* human = new KNHuman(this);
  ApplyIdentity(*human, record);
  // Only players carry a group value; for others the record's value is dropped and 0 stands.
  human->GroupValue = IsPlayerId(record.ObjectId) ? record.GroupValue : 0;
  ApplyLook(*human, record, true);
  human->InitObject();
  human->ApplyAffects();
  SetWeapons(*human, record);
  human->TakeGuildMark(record.GuildMark, record.GuildRank);
  if (record.GuildMark != 0) RequestGuildMark(human);
  PlaceAnnouncedHuman(*human, record);
  const uint8_t status12 = record.Status.KindByte;
  if (IsPlayerId(record.ObjectId) && (status12 & 1) != 0) {
    human->Concealed = 1;
  } else {
    human->Concealed = 0;
    if (!IsPlayerId(record.ObjectId) && MonsterNameColoured(status12, human->FaceItem, true) && human->NameTag != nullptr)
      human->NameTag->SetTextColor(kMonsterNameColor);
  }
  ApplyBossHitPoints(*human, record);
  if (human->ClassCode == 56 && human->LookParts[0].Mesh == 0) lastCreatedHuman = human->Id;
  // The tiles span x 3584 to 3967 and z 3456 to 3711. The test reads the character's position, so
  // it must follow PlaceAnnouncedHuman.
  if (!IsPlayerId(record.ObjectId) && OnTiles(*human, 28, 30, 27, 28)) human->SetMinimapMarker(kRedMarker);
  // Joined to the group last, so a walk over the group's children meets a character that is
  // already set up and placed.
  CharacterGroup->AddChild(human);
  return human;
}

// Facing from the status, then the cell's centre moved by the sub-cell offsets, at the
// movement window's height.
void KNFieldScene::PlaceAnnouncedHuman(KNHuman& human, const PacketCreateHuman& record) {
  if (!human.IsRemoved()) {
    const float yaw = FacingFromStatus(record.Status.KindByte, human.ClassCode);
    human.SetAngle(0, yaw, 0);
    // Start and target of the turn are set alike, so no turn from the former facing is left to
    // play out.
    human.TurnStartAngle = human.TurnTargetAngle = yaw;
  }
  // Tile 2100 has its centre at 2100.5, which the sub-cell offset then shifts. The height is a
  // tenth of the movement attribute at that shifted point: 25 gives 2.5.
  const float px = record.TileX + 0.5f + SubCellOffset(record.SubCellX);
  const float pz = record.TileY + 0.5f + SubCellOffset(record.SubCellY);
  human.SetPositionAlias(px, static_cast<float>(GetMoveAttribute(px, pz)) * 0.1f, pz);
}

void KNFieldScene::ShowArrival(KNHuman& human, const PacketCreateHuman& record) {
  if (human.NameTag != nullptr) {
    human.NameTag->background.color = kTagColor;
    // The plain monster's tag marks its name only: it is no hostile character, and the
    // click, skill and hunt rules strike it as the attack lock does.
    if (human.Id > 1000 && human.Status.Value4 == 0) {
      human.NameTag->background.color = kMonsterTagColor;
      human.NameTag->hasBackground = 1;
    }
  }
  // The top bit is masked off before the comparison, so 0x8002 counts as 2. A concealed character,
  // or any other arrival value, ends here with its tag coloured but no effect shown.
  const int arrival = record.Arrival & 0x7FFF;
  if (human.Concealed != 0 || (arrival != kAppearing && arrival != kThroughPortal)) return;
  const bool own = &human == Player;
  const float cx = record.TileX + 0.5f, cz = record.TileY + 0.5f;
  // Effects stand at the cell's centre without the sub-cell offsets, 0.05 above the ground height.
  const float at[3] = {cx, static_cast<float>(GetMoveAttribute(cx, cz)) * 0.1f + 0.05f, cz};
  const int skin = human.skinType;
  const bool humanSkin = skin == 0 || skin == 1;
  const bool beast = skin == 35 || skin == 36;
  if (humanSkin) {
    CreateEffect<KNEffectStart>(at, 0, nullptr);
  } else if (arrival != kThroughPortal && !beast) {
    CreateEffect<KNEffectStart>(at, 1, nullptr);
    if (own) PlaySoundIndex(kArrivalSound);
  }
  if (arrival == kThroughPortal) {
    if (human.ClassCode == 62 && human.LookParts[0].Mesh == 2) {
      // Lowers the character by 2 from the height PlaceAnnouncedHuman gave it, so this has to run
      // after placing.
      human.SetPositionAlias(human.x, human.height - 2, human.z);
      CreateEffect<KNSkillJudgement>(at, 1, 0.1f);
    } else {
      CreateEffect<KNSkillTownPortal>(at, IsPlayerId(human.Id) ? 1 : 3);
    }
    human.SetAnimation(kPortalMotion, 0);
    if (beast) {
      if (own) PlaySoundIndex(kBeastArrivalSound);
      // Six billboards in a diagonal row, at offsets -1.5, -1, -0.5, 0, 0.5 and 1 on both x and z.
      // Steps of 0.5 are exact in floating point, so the last one is not lost to rounding.
      for (float offset = -1.5f; offset <= 1.0f; offset += 0.5f)
        FxSpawnBillBoard(kArrivalBillboardTexture, kArrivalBillboardLife, 1.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0xFFFFFF,
                         D3DXVECTOR3(at[0] + offset, at[1], at[2] + offset));
    } else {
      CreateEffect<KNEffectLevelUp>(at, 0);
    }
  }
  if (humanSkin) {
    const int entrance = record.Arrival & 0xF0;
    if (entrance == 16) human.SetAnimation(kEntranceMotionA, 1);
    else if (entrance == 32) human.SetAnimation(kEntranceMotionB, 1);
  }
}

// The party row of the announced member: its dot on the map, and a member seen again
// loses the colour of one out of sight.
void KNFieldScene::MarkPartyRow(KNHuman* human, int32_t id) {
  if (partyList == nullptr) return;
  for (int i = 0; i < partyList->rowCount; ++i) {
    auto* row = dynamic_cast<SListBoxPartyItem*>(partyList->GetItem(i));
    if (row == nullptr || row->memberId != id) continue;
    // A row in state 1 gets neither the dot nor the party flag, even with its character in view.
    if (human != nullptr && row->state != 1) {
      human->PartyMember = 1;
      human->SetMinimapMarker(kPartyMarker);
    }
    // Each out-of-sight state returns to its own partner: 4 to 2 with the tinted text, 3 to 0 with
    // the plain one. Rows in other states keep their colour.
    if (row->state == 4) {
      row->state = 2;
      row->SetTextColor(kPartyBackColor);
    } else if (row->state == 3) {
      row->state = 0;
      row->SetTextColor(kPartyPlainColor);
    }
    // The first row with the id ends the search; rows after it are not looked at.
    return;
  }
}
