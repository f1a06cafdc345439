// The local player's attack and pick-up requests: the admission rules, the attack record
// with its roll and its local copy, the approach walk; and how any character shows an
// attack result and a hit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/combat/AttackTables.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectSpark.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/world/items/KNItem.h"
#include "game/world/scenery/KNFireEffect.h"
#include "platform/Random.h"

// Both counters run 0, 1, 2 and SendAttack adds 4, giving motions 4 to 6. This one steps in
// AttackOrApproach before the range test, so a request that ends in a walk advances it too; the
// automatic one steps only when an attack is about to be sent.
int32_t g_AttackMotionCounter = 0;
int32_t g_AutoAttackMotionCounter = 0;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kSkill101Bit = 1u << 29;

// Reads 0 without a timer manager. Callers subtract stamps from it as unsigned numbers, so
// differences stay right when the clock wraps.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }
// A cell is one world unit and the fraction is cut off: 12.9 lies in cell 12.
int CellOf(float v) { return static_cast<int>(v); }
bool ShiftHeld() { return g_EventTranslator != nullptr && g_EventTranslator->Shift != 0; }
const CharacterRecord* OwnRecord() { return g_ObjectManager != nullptr ? &g_ObjectManager->OwnCharacter : nullptr; }
uint16_t OwnGuild() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.GuildId : 0; }
int KindNibble(const KNHuman& h) { return h.Status.KindByte & 0x0F; }
// Id 0 is not a player here, although UnattackableMonster treats every id below 1000 as no
// monster.
bool IsPlayerId(int32_t id) { return id >= 1 && id <= 999; }
bool IsLargeBody(const KNHuman& h) { return h.ClassCode == 56 && h.LookParts[0].Mesh == 0; }
bool HiddenFromPlayer(const KNHuman& target, const KNHuman& local) {
  return target.ClassCode == 66 && target.Invisible != 0 && local.SeeInvisible == 0;
}

// Monsters that are never attacked: the kinds of NPC and the faces of scenery creatures.
bool UnattackableMonster(const KNHuman& target) {
  if (target.Id < 1000) return false;
  // Kinds 1 to 14 refuse attacks outright; 0 and 15 go on to the face test.
  const int kind = KindNibble(target);
  if (kind >= 1 && kind <= 14) return true;
  for (const int face : {51, 54, 55, 56, 57, 67, 68})
    if (target.FaceItem == face) return true;
  return false;
}

// The ground where players do not fight each other unless they are on different sides.
bool InSideRegion(float px, float pz) {
  // bx is a block number, while bz is turned back into world units. Blocks 17 to 19 cover x from
  // 2176 up to 2560, and since bz must exceed 3712, which is block 29, the region starts at block
  // 30, z = 3840.
  const int bx = static_cast<int>(std::floor(px / 128.0f));
  const int bz = static_cast<int>(std::floor(pz / 128.0f)) * 128;
  return bx >= 17 && bx <= 19 && bz > 3712;
}

uint32_t AttackPause(KNFieldScene& field) { return field.AttackInterval(); }

int AttackRange(const CharacterRecord& record) {
  return GetEquipAbility(&record, 27) + ((record.LearnedSkills & kSkill101Bit) != 0 ? 1 : 0);
}

const int8_t* MoveWindowOf(const KNScene* scene) { return &scene->MoveWindow[0][0]; }

// The cell a straight walk from one cell toward another reaches.
void TraceFrom(int fromX, int fromZ, int* toX, int* toZ) {
  // The end cell is written over the wanted one, so callers pass a copy of the target cell and
  // compare afterwards: equality means nothing blocks the line.
  TraceWalkableLine(fromX, fromZ, toX, toZ, MoveWindowOf(g_CurrentScene));
}

int Sign(int v) { return (v > 0) - (v < 0); }

// A transformed player first tells the server where it stands: the scene's action
// buffer as type 0x2CB with the attacker's cell.
void SendTransformedAttack(KNFieldScene& field, int cellX, int cellZ) {
  constexpr uint16_t kTransformedAttackType = 0x2CB;
  constexpr int kTransformedAttackSize = 36;
  // The buffer belongs to the field scene and is shared, so only the two cell fields at offsets 20
  // and 24 are rewritten here before it is sent.
  WriteU32(field.actionPacket + 20, static_cast<uint32_t>(cellX));
  WriteU32(field.actionPacket + 24, static_cast<uint32_t>(cellZ));
  SendOwnRecord(field.actionPacket, kTransformedAttackSize, kTransformedAttackType);
}

// Whether the piercing shot takes a player standing behind the target.
bool TakesPlayer(const KNHuman& local, KNHuman& other, bool autoSender) {
  const bool open = other.GetCellBit6() == 0;
  // The two senders differ: an automatic shot skips anyone whose cell bit 6 is clear and any party
  // member, while the others skip only a party member whose bit is clear.
  if (autoSender ? (open || other.PartyMember == 1) : (open && other.PartyMember == 1)) return false;
  if (g_PkMode != 0) return true;
  if (g_SpecialFieldFlag == 0) return other.GuildId == OwnGuild();
  // The automatic attack takes no player on the special fields (its last test never passes).
  if (autoSender) return false;
  // Sides protect only when positive and equal, so two players of side 0 do not shield each other;
  // a local player of side 3 takes nobody.
  return !((local.Side > 0 && local.Side == other.Side) || local.Side == 3);
}

// The human standing one cell beyond the target, seen from the player, that the piercing
// shot also strikes; null when none is taken.
KNHuman* SecondTarget(const KNHuman& local, const KNHuman& target, bool autoSender) {
  // The difference is truncated before its sign is taken, so less than one unit counts as level.
  // With the player at x 10.5 and the target at 12.2, 1.7 becomes 1 and the cell looked at is 13;
  // a z difference of 0.6 leaves the row unchanged.
  const int cellX = CellOf(target.x) + Sign(static_cast<int>(target.x - local.x));
  const int cellZ = CellOf(target.z) + Sign(static_cast<int>(target.z - local.z));
  // The first acceptable character in the group's order wins, even if several stand in the cell.
  for (TreeNode* node = g_CurrentScene->CharacterGroup->FirstChild; node != nullptr; node = node->NextSibling) {
    auto* other = dynamic_cast<KNHuman*>(node);
    if (other == nullptr || other == &local || other == &target || other->Removed != 0) continue;
    if (CellOf(other->x) != cellX || CellOf(other->z) != cellZ) continue;
    if (other->Id >= 1000) {
      // A monster without a guild number is passed over, and with PK mode off so is one with name
      // flag 1 from another guild.
      if (other->GuildId == 0) continue;
      if (g_PkMode == 0 && other->NameColorFlag == 1 && other->GuildId != OwnGuild()) continue;
      return other;
    }
    if (TakesPlayer(local, *other, autoSender)) return other;
  }
  return nullptr;
}

}  // namespace

bool KNHuman::AttackRefused(const KNHuman& target) const {
  const KNHuman* local = g_CurrentScene != nullptr ? g_CurrentScene->Player : nullptr;
  if (UnattackableMonster(target)) return true;
  if (KindNibble(*this) == 15 && Side > 0 && local != nullptr && Side == local->Side) return true;
  return false;
}

// Runs in three stages: the rules that forbid the attack, then the pause and motion checks, then
// either SendAttack when in range or a walk toward the target. Nothing is reported back to the
// caller.
void KNHuman::AttackOrApproach(KNHuman* target, int force) {
  if (IsRemoved() || target == nullptr || g_CurrentScene == nullptr) return;
  const KNHuman& local = *this;
  if (AttackRefused(*target) || CannotAttack != 0 || HiddenFromPlayer(*target, local)) return;
  const int ax = CellOf(x), az = CellOf(z), tx = CellOf(target->x), tz = CellOf(target->z);
  if (GetCellBit0() != 0 || target->GetCellBit0() != 0) return;
  // A patch of 9 by 9 cells from which no attack starts; only the attacker's own cell is tested.
  if (ax >= 2362 && ax <= 2370 && az >= 3927 && az <= 3935) return;
  KNFieldScene* field = CurrentFieldScene();
  // Any of these field stamps being set, or a pending quit request, blocks attacks until it
  // returns to 0.
  if (field == nullptr || field->actionStamp1 != 0 || field->actionStamp3 != 0 || field->actionStamp4 != 0 ||
      g_QuitRequestTime != 0)
    return;
  // With PK mode on, none of the side and guild rules below apply.
  if (g_PkMode == 0) {
    const bool sameSide = Side > 0 && Side == target->Side;
    const bool inRegion = InSideRegion(x, z);
    const uint16_t guild = OwnGuild();
    if (g_SpecialFieldFlag != 0) {
      if (sameSide) return;
      // On special fields a shared side already protects everywhere; outside the region, guild
      // mates with name flag 1 are spared as well.
      if (!inRegion && target->NameColorFlag == 1 && target->GuildId != 0 && target->GuildId == guild) return;
    } else if (inRegion) {
      if (sameSide) return;
    } else {
      if (target->GuildId != 0 && target->GuildId != guild) return;
      // The line above has already turned away other guilds, so the only differing number left is
      // 0: this spares players without a guild while automatic attack is on.
      if (field->autoAttackOn != 0 && guild != 0 && guild != target->GuildId && IsPlayerId(target->Id)) return;
    }
  }
  // Stored before the pause check, so a request that comes too early to strike still sets the
  // target of the automatic attack.
  field->autoAttackTarget = target->Id;
  const uint32_t now = Now();
  // An elapsed time equal to the pause is still too early, and motions 2 and 3 must end first.
  if (now - field->lastAttackTime <= AttackPause(*field) || Motion == 2 || Motion == 3) return;
  const CharacterRecord* record = OwnRecord();
  if (record == nullptr) return;
  const int range = AttackRange(*record);
  int distance = CellDistance(ax, az, tx, tz);
  int endX = tx, endZ = tz;
  TraceFrom(ax, az, &endX, &endZ);
  bool lineHolds = endX == tx && endZ == tz;
  // A large body is reached from 12 cells further away and needs no clear line: at distance 14 the
  // attack counts as 2 cells. The clamp keeps the distance from going negative when standing
  // inside the body.
  if (IsLargeBody(*target)) distance = std::max(0, distance - 12), lineHolds = true;
  g_AttackMotionCounter = (g_AttackMotionCounter + 1) % 3;
  if (HiddenFromPlayer(*target, local)) return;
  if (distance <= range && lineHolds) {
    // The pause starts only if the attack really went out; a refused send leaves the next request
    // free to try at once.
    if (SendAttack(*target, g_AttackMotionCounter, distance, AttackSender::Key)) field->lastAttackTime = now;
    return;
  }
  // Walking needs automatic attack or a forced request, motion 0 or 1, no movement ban and Shift
  // released. Holding Shift therefore means attacking only what is already in reach.
  if ((field->autoAttackOn != 0 || force != 0) && (Motion == 0 || Motion == 1) && CannotMove == 0 && !ShiftHeld())
    WalkNextTo(tx, tz, range, true);
}

// Returns 0 when nothing was done, 1 when an attack was sent and 2 when a walk was started
// instead.
int KNHuman::AutoAttackTarget(KNHuman* target, int walk) {
  const uint32_t now = Now();
  if (AutoAttackHoldTime != 0) {
    // The call that finds the 2000 ms over clears the hold but still returns 0; attacking resumes
    // with the next call.
    if (now - AutoAttackHoldTime >= 2000) AutoAttackHoldTime = 0;
    return 0;
  }
  if (target == nullptr || (target->ClassCode == 44 && target->FaceItem == 219) ||
      (Side != 0 && target->Side == Side))
    return 0;
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr) {
    // Without a field scene hunting cannot go on, so the mode is switched off rather than merely
    // skipped this time.
    g_AutoHuntMode = 0;
    return 0;
  }
  // Players are excluded here whatever the PK mode, as are characters with name flag 1; this
  // stands in for the side and guild rules of AttackOrApproach.
  if (target->Dying == 1 || target->Concealed == 1 || IsRemoved() || IsPlayerId(target->Id) ||
      target->NameColorFlag == 1 || AttackRefused(*target))
    return 0;
  if (now - field->lastAttackTime <= AttackPause(*field) || Motion == 2 || Motion == 3) return 0;
  const CharacterRecord* record = OwnRecord();
  if (record == nullptr) return 0;
  const int range = AttackRange(*record);
  const int ax = CellOf(x), az = CellOf(z), tx = CellOf(target->x), tz = CellOf(target->z);
  const int distance = CellDistance(ax, az, tx, tz);
  int endX = tx, endZ = tz;
  TraceFrom(ax, az, &endX, &endZ);
  // Targets more than 15 cells away are ignored even for walking, as is a trace that ends at 0 on
  // either axis.
  if (distance > 15 || endX == 0 || endZ == 0) return 0;
  // Unlike the key attack, this one also waits until the stored cell agrees with the position, so
  // it does not fire in the middle of a step.
  if (distance <= range && endX == tx && endZ == tz && CellX == ax && CellZ == az) {
    g_AutoAttackMotionCounter = (g_AutoAttackMotionCounter + 1) % 3;
    if (!SendAttack(*target, g_AutoAttackMotionCounter, distance, AttackSender::Automatic)) return 0;
    field->lastAttackTime = now;
    return 1;
  }
  if (walk == 0 || ShiftHeld()) return 0;
  WalkNextTo(tx, tz, range, false);
  return 2;
}

// Fills the record, draws the roll, settles type and size, sends the bytes and then plays them
// locally. The own record must exist, since it is dereferenced unchecked; both callers above test
// it first. False means no attack was sent.
bool KNHuman::SendAttack(KNHuman& target, int32_t counter, int distance, AttackSender sender) {
  const CharacterRecord& record = *OwnRecord();
  KNFieldScene* field = CurrentFieldScene();
  const bool autoSender = sender == AttackSender::Automatic, click = sender == AttackSender::Click;
  PacketAttack a;
  a.Id = a.AttackerId = static_cast<uint16_t>(Id);
  // The end of the last move sent is preferred to the drawn position, which may still be on its
  // way there. An x of 0 means no such move.
  const bool ownDest = field != nullptr && field->lastSentMoveEnd[0] != 0;
  a.AttackerX = static_cast<int16_t>(ownDest ? field->lastSentMoveEnd[0] : CellOf(x));
  a.AttackerY = static_cast<int16_t>(ownDest ? field->lastSentMoveEnd[1] : CellOf(z));
  a.Motion = static_cast<int8_t>(4 + counter);
  // Must follow the motion assignment, because some class codes replace the motion there.
  GetAttackParams(&a, &record, distance);
  a.Targets[0].Id = static_cast<uint16_t>(target.Id);
  if (click && field != nullptr && field->autoAttackOn == 1) field->autoAttackTarget = target.Id;
  auto* found = g_ObjectManager != nullptr ? dynamic_cast<KNObject*>(g_ObjectManager->FindNodeInGroup2(target.Id))
                                           : nullptr;
  // Leaving before the roll is drawn keeps the chance cursor where it was.
  if (found == nullptr) return false;
  a.Targets[0].Damage = -2;
  // The serial is the roll index as read; the roll itself wraps into the table.
  a.Reserved44 = g_ChanceCursor;
  // A cursor of 1024 is sent as 1024 but reads entry 0 and leaves the cursor at 1.
  const uint16_t index = g_ChanceCursor >= 1024 ? static_cast<uint16_t>(g_ChanceCursor & 1023) : g_ChanceCursor;
  // The chance grows by 4 in 1000 per point of Byte810. With 25 points the limit is 100: a table
  // value of 950 gives 50 and sets the flag, while 900 gives exactly 100 and does not.
  a.Flags = 1000 - g_ChanceTable[index] < 4 * record.Byte810 ? 2 : 0;
  g_ChanceCursor = static_cast<uint16_t>(index + 1);
  a.TargetX = static_cast<uint16_t>(CellOf(found->x));
  a.TargetY = static_cast<uint16_t>(CellOf(found->z));
  // A countering creature cannot be struck by a click unless the player counters too.
  if (const auto* shielded = dynamic_cast<const KNHuman*>(found);
      click && shielded != nullptr && shielded->ClassCode == 66 && shielded->ClassAffectFlag != 0 &&
      CounterAffectFlag == 0)
    return false;
  // Clicks send the short single form; key and automatic attacks send the full record unless class
  // 3 changes the size below.
  int size = click ? kAttackSingleSize : kAttackRecordSize;
  if (record.Class == 3) {
    const bool doubleShot = (record.LearnedSkills & (1u << 21)) != 0;
    const bool piercing = (record.LearnedSkills & (1u << 6)) != 0;
    if (doubleShot) a.Type = kPacketAttackDouble;
    // The second target is searched for only with the piercing skill, so a double shot alone
    // leaves the second entry as it was.
    const KNHuman* second = piercing ? SecondTarget(*this, target, autoSender) : nullptr;
    if (second != nullptr) a.Targets[1] = {static_cast<uint16_t>(second->Id), -2};
    const bool twoEntries = doubleShot || second != nullptr;
    if (piercing || click) {
      // Type and size are chosen together by the number of entries, since a double type with a
      // single length would cut off the second entry.
      a.Type = twoEntries ? kPacketAttackDouble : kPacketAttackSingle;
      size = twoEntries ? kAttackDoubleSize : kAttackSingleSize;
    } else {
      // Without piercing or a click the type set above stands, and a plain shot keeps the full
      // record length.
      size = doubleShot ? kAttackDoubleSize : kAttackRecordSize;
    }
  }
  // Sent ahead of the attack itself so that the position arrives first. It depends on the skill
  // index from GetAttackParams: no skill, 104, or the weapon skills 151 to 153 qualify, but the
  // thrown attack 105 does not.
  if (click && TransformValue != 0 && (a.SkillIndex == -1 || a.SkillIndex == 104 || a.SkillIndex > 150) &&
      field != nullptr)
    SendTransformedAttack(*field, a.AttackerX, a.AttackerY);
  // Sized for the longest form even when fewer bytes are sent, because EchoAttack is given the
  // whole record.
  uint8_t bytes[kAttackRecordSize];
  EncodeAttack(a, bytes);
  SendPacketThrottled(bytes, size);
  // The local copy plays the attack at once; bytes past the sent length read as zero.
  std::memset(bytes + size, 0, static_cast<size_t>(kAttackRecordSize - size));
  // The later assignments win: a click plays under the scene's id, an automatic attack under the
  // object manager's own id, and a key attack under this character's.
  uint16_t echoId = static_cast<uint16_t>(Id);
  if (autoSender && g_ObjectManager != nullptr) echoId = static_cast<uint16_t>(g_ObjectManager->OwnObjectId);
  if (click && g_CurrentScene != nullptr) echoId = static_cast<uint16_t>(g_CurrentScene->Id);
  const bool flash = (record.LearnedSkills & kSkill101Bit) != 0;
  // The automatic attack plays its copy as a single attack, whatever it sent.
  EchoAttack(bytes, echoId, flash ? (click ? 8 : 4) : 0, autoSender ? kPacketAttackSingle : 0);
  return true;
}

// Walks toward a cell until within `range` of it; a limited walk gives up after 500 steps.
void KNHuman::WalkNextTo(int targetCellX, int targetCellZ, int range, bool limited) {
  // Each step moves one cell on both axes until one of them matches. From (10, 10) toward (14, 12)
  // the path goes through (11, 11) and (12, 12), after which only x changes. Obstacles are not
  // looked at here.
  int cx = CellOf(x), cz = CellOf(z);
  for (int steps = 0; CellDistance(cx, cz, targetCellX, targetCellZ) > range; ++steps) {
    // Giving up leaves the field's move target untouched and starts no walk.
    if (limited && steps >= 500) return;
    cx += Sign(targetCellX - cx), cz += Sign(targetCellZ - cz);
  }
  if (KNFieldScene* field = CurrentFieldScene()) {
    field->moveTargetX = cx, field->moveTargetY = cz;
    field->moveTargetFx = field->moveTargetFy = -1.0f;
  }
  WalkTo(WalkRequest{cx, cz, 0, 0, nullptr});
}

// Overwrites only what the class or weapon changes; the rest keeps the values SendAttack and the
// record's defaults gave it.
void KNHuman::GetAttackParams(PacketAttack* out, const CharacterRecord* record, int distance) {
  if (ClassCode == 26 || ClassCode == 40) return;
  if (ClassCode == 33) {
    // This class strikes with motion 4 at distance 0 or 1 and throws from 2 cells on, whatever
    // motion the counter chose.
    if (distance < 2) {
      out->Motion = 4;
    } else {
      out->ProjectileKind = 2, out->SkillIndex = 105, out->Motion = 5;
    }
    return;
  }
  const ItemData& weapon = record->Equipment[6];
  const int item = weapon.ItemIndex;
  // The index is checked against the item table; an empty or unknown weapon gets mesh 0, which
  // matches none of the meshes below.
  const int mesh = item > 0 && item < kItemCount ? g_ItemList[static_cast<size_t>(item)].MeshIndex : 0;
  switch (GetItemAbility(&weapon, 21)) {
    case 101: out->SkillIndex = 151, out->ProjectileKind = 0; break;
    case 102:
      out->SkillIndex = 152;
      // The projectile is the offset from the first mesh, so 871 gives 0 and 872 gives 1; other
      // meshes leave the default.
      if (mesh == 871 || mesh == 872) out->ProjectileKind = static_cast<uint8_t>(mesh - 871);
      break;
    case 103:
      out->SkillIndex = 153;
      // Mesh 892 stands sixth in the table and gives 5. The -1 of an unlisted mesh is kept out
      // because the field is unsigned.
      if (const int32_t variant = Kind103Variant(mesh); variant >= 0) out->ProjectileKind = static_cast<uint8_t>(variant);
      break;
    case 104:
      out->SkillIndex = 104;
      if (mesh == 878 || mesh == 879) out->ProjectileKind = static_cast<uint8_t>(mesh - 878);
      break;
    default: break;
  }
}

// Sends the request when the item is within one cell and the bag has room, and otherwise may walk
// to it. The item's id stays pending until a request has gone out, even through the early returns
// after it is stored.
void KNHuman::PickUpItem(KNItem* item) {
  KNFieldScene* field = CurrentFieldScene();
  if (IsRemoved() || item == nullptr || field == nullptr) return;
  field->pendingPickUpItem = item->Id;
  const uint32_t now = Now();
  // At most one request a second; exactly 1000 ms is still too soon.
  if (now - field->LastPickUpTime <= 1000) return;
  const bool ownDest = field->lastSentMoveEnd[0] != 0;
  const int ox = ownDest ? field->lastSentMoveEnd[0] : CellOf(x), oz = ownDest ? field->lastSentMoveEnd[1] : CellOf(z);
  const int ix = CellOf(item->x), iz = CellOf(item->z);
  const int number = item->itemData.ItemIndex;
  // These item numbers are refused before any walk begins; 1727 only below level 1000.
  if (number == 359 || (number >= 1733 && number <= 1736) || (number == 1727 && Status.Level < 1000)) return;
  const int distance = CellDistance(ox, oz, ix, iz);
  int endX = ix, endZ = iz;
  TraceFrom(ox, oz, &endX, &endZ);
  if (distance <= 1 && endX == ix && endZ == iz && CellX == CellOf(x) && CellZ == CellOf(z)) {
    SGridControl* page = field->currentInventoryGrid;
    if (page == nullptr) return;
    const ItemCellSize cells = ItemCellSizeOf(GetItemAbility(&item->itemData, 33));
    // The space is sought only in the page now open, so a full page refuses the item even if
    // another has room.
    const CellPosition free = page->FindFreeArea(cells.width, cells.height);
    if (free.column < 0 || number == 773 || number == 746) return;
    // Finds the open page among the four grids. A grid outside them gives 4, which the remainder
    // turns into page 0.
    const int pageIndex = static_cast<int>(std::find(field->inventoryGrids, field->inventoryGrids + 4, page) -
                                           field->inventoryGrids) % 4;
    PacketPickUpItem p;
    p.Id = static_cast<uint16_t>(Id);
    // A page holds 3 rows of 5 cells, numbered on from the page before: column 2, row 1 of page 1
    // is 2 + 5 + 15 = 22.
    p.DestSlot = free.column + 5 * free.row + 15 * pageIndex;
    p.ItemObjectId = static_cast<uint16_t>(item->Id);
    p.ItemX = static_cast<int16_t>(ix), p.ItemZ = static_cast<int16_t>(iz);
    uint8_t bytes[kPickUpItemSize];
    EncodePickUpItem(p, bytes);
    SendPacketThrottled(bytes, kPickUpItemSize);
    field->pendingPickUpItem = 0;
    // Picking up also starts the attack pause, so an attack cannot follow at once.
    field->lastAttackTime = field->LastPickUpTime = now;
    return;
  }
  // The walk goes to the item's own cell, not beside it as WalkNextTo would.
  if ((Motion == 0 || Motion == 1) && !ShiftHeld()) {
    field->moveTargetX = ix, field->moveTargetY = iz;
    field->moveTargetFx = field->moveTargetFy = -1.0f;
    WalkTo(WalkRequest{ix, iz, 0, 0, nullptr});
  }
}

namespace {

// Motion byte `at` of a skill's display (numbers + 1, so -1 reads as none).
int32_t SkillMotion(int skill, int at) {
  return g_SkillData[static_cast<size_t>(skill)].MotionBytes[at] - 1;
}

}  // namespace

// Plays an attack aimed at a point. A negative skill uses the given motion with a lunge; otherwise
// the skill's own motions replace it and the lunge point stays cleared.
void KNHuman::PlayAttackAt(int motion, int8_t skill, float px, float pz) {
  if (IsRemoved()) return;
  LungePointX = LungePointZ = 0;
  AttackReach = 0.5f;
  // The quarter turn is the offset between the direction and the model's angle: a point straight
  // along +z gives pi/2, along +x gives pi.
  if (ClassCode != 44) TurnTargetAngle = std::atan2(px - x, pz - z) + kPi / 2;
  if (skill < 0) {
    // Other characters do not restart a motion they are already playing, while the local player
    // does.
    if (IsLocalPlayer() || Motion != motion) SetAnimation(motion, 0);
    // The lunge point lies four fifths of the way: from x 10 toward 15 it is 2 + 12 = 14.
    LungePointX = 0.2f * x + 0.8f * px, LungePointZ = 0.2f * z + 0.8f * pz;
    return;
  }
  SkillSequenceOn = 1, SkillMotionIndex = 0;
  // Selects the block of motion bytes by skin and mount: 0 on foot, 3 mounted, and 8 or 11 for
  // skin type 1.
  const int first = (skinType == 1 ? 8 : 0) + (Mounted != 0 ? 3 : 0);
  for (int i = 0; i < 3; ++i) SkillMotions[i] = SkillMotion(skill, first + i);
  SkillMotions[3] = -1;
  SetAnimation(SkillMotions[0], 0);
}

void KNHuman::PlayAttackOn(int motion, KNHuman* target, int16_t skill) {
  if (IsRemoved() || target == nullptr) return;
  const SkinSize& size = SkinSizeOf(target->skinType);
  // Reach is 0.3 of the diagonal made by the target's radius and height, at most 2. Radius 3 and
  // height 4 at scale 1 give 5 * 0.3 = 1.5.
  AttackReach = std::min(2.0f, std::sqrt(size.Radius * size.Radius + size.Height * size.Height) * target->scale * 0.3f);
  if (target != this && ClassCode != 44) TurnTargetAngle = std::atan2(target->x - x, target->z - z) + kPi / 2;
  SkillIndex = skill;
  // Only these skills have motion sequences. The weapon skills 151 to 153 fall outside both ranges
  // and play the plain motion with a lunge.
  if ((skill >= 0 && skill <= 104) || (skill >= 200 && skill <= 247)) {
    SkillSequenceOn = 1, SkillMotionIndex = 0, SkillMotionCount = 0;
    const int first = (skinType == 1 ? 8 : 0) + (Mounted != 0 ? 3 : 0);
    for (int i = 0; i < 4; ++i) {
      SkillMotions[i] = SkillMotion(skill, first + i);
      if (SkillMotions[i] > 0) ++SkillMotionCount;
    }
    SkillMotions[3] = -1;
    SetAnimation(1, 1);
    SetAnimation(SkillMotions[0], 0);
    SkillIndex = -1;
    return;
  }
  if (IsLocalPlayer()) {
    SetAnimation(motion, 0);
    SkillIndex = -1;
  } else if (Motion != motion) {
    SkillIndex = -1;
    // Class code 66 is not interrupted during motions 7 to 9.
    if (!(ClassCode == 66 && Motion >= 7 && Motion <= 9)) SetAnimation(motion, 0);
  }
  // The attacker's own share is larger against a large body, so the lunge stops short of it: from
  // 10 toward 20 it ends at 14 instead of 18.
  const float own = IsLargeBody(*target) ? 0.6f : 0.2f;
  LungePointX = own * x + (1 - own) * target->x;
  LungePointZ = own * z + (1 - own) * target->z;
}

void KNHuman::SpawnHitSpark(KNHuman* target, int kind) {
  if (IsRemoved()) return;
  // Three zeros mean no hit point was set; the character's own position, 1.5 above its base, is
  // then stored and used.
  if (HitPointX == 0 && HitPointY == 0 && HitPointZ == 0) HitPointX = x, HitPointY = height + 1.5f, HitPointZ = z;
  const float from[3] = {HitPointX, HitPointY, HitPointZ};
  if (kind == 0) {
    const bool flames = (skinType == 20 && (LookParts[1].Mesh == 0 || LookParts[1].Mesh == 2)) || ClassCode == 35;
    if (!flames) return;
    if (auto* fire = CreateEffect<KNFireEffect>(from[0], from[1], from[2], target)) {
      // Keeps the flame's start and flight times with the character, read only if the effect was
      // created.
      FireEffectRef[0] = static_cast<int32_t>(fire->startTime);
      FireEffectRef[1] = static_cast<int32_t>(fire->flightTime);
    }
  } else if (kind == 1 && target != nullptr) {
    const float to[3] = {target->x, target->height, target->z};
    if (auto* spark = CreateEffect<KNEffectSpark>(from, target, to, 0xFFFF3300u, 0xFF551100u, 0, 1.0f, 0))
      spark->jitter = 0.5f;
  }
}

namespace {

void ShowNumber(SText* text, int32_t value) {
  if (text == nullptr) return;
  char line[24];
  std::snprintf(line, sizeof line, "%d", value);
  text->SetText(line);
}

void ShowMaximum(SText* text, int32_t value) {
  if (text == nullptr) return;
  char line[24];
  std::snprintf(line, sizeof line, "/ %d", value);
  text->SetText(line);
}

void ShowGauge(SProgressBar* bar, int32_t value, int32_t maximum) {
  if (bar == nullptr) return;
  // The maximum goes first so that the value is set against the new one.
  bar->SetMax(maximum);
  bar->SetValue(value);
}

}  // namespace

// Shows a hit of this amount against the Hp as it now stands; nothing is subtracted here. The
// local player updates the field's panel, others their own bars.
void KNHuman::ApplyHit(int32_t amount) {
  if (IsRemoved()) return;
  const bool local = IsLocalPlayer();
  // Motions 10 and 11 suppress both the reaction and the splash.
  if (Motion != 10 && Motion != 11) {
    // The test for Hp of 0 or less avoids dividing by zero; the amount itself then serves as the
    // ratio, enough for the splash but not for the reaction.
    const float ratio = Status.Hp <= 0 ? static_cast<float>(amount) : static_cast<float>(amount) / Status.Hp;
    // A hit of 30 with 100 Hp gives 0.3: most characters react with motion 10, but class code 66
    // needs more than 0.8.
    if (ratio > (ClassCode == 66 ? 0.8f : 0.2f) && Status.Hp > 0) {
      if (!local) {
        SetAnimation(10, 0);
      } else if (Now() - MotionStartTime > 600) {
        const bool attacking = Motion >= 4 && Motion <= 9;
        // The local player's attack motions are broken off by only one such hit in five, and none
        // is within 600 ms of the motion's start.
        if (!attacking || platform::rand() % 5 == 0) SetAnimation(10, 0);
      }
    }
    if (ratio > 0.1f) {
      // The splash grows with the body: a height of 2 at scale 1 gives 1.5 * 3.01 = 4.515.
      const float s = 1.5f * (SkinSizeOf(skinType).Height * scale + 1.01f);
      if (auto* splash = CreateEffect<KNEffectBillBoard>(119, 500, s, s, s, 0.002f, 1, 80)) {
        // The device's additive-effects option is always on here.
        splash->additiveBlend = 1;
        splash->x = x, splash->height = height + 1.0f, splash->z = z;
      }
    }
  }
  // Clamped before display so that neither the numbers nor the bars receive a negative value.
  if (Status.Hp < 0) Status.Hp = 0;
  KNFieldScene* field = CurrentFieldScene();
  if (local && field != nullptr) {
    ShowNumber(field->control65614, Status.Hp);
    ShowMaximum(field->hudMaxHpText, Status.MaxHp);
    ShowNumber(field->hudMpText, Status.Mp);
    ShowMaximum(field->hudMaxMpText, Status.MaxMp);
    const bool riding = Mounted != 0 && field->MountBar != nullptr;
    // Mount numbers come from the mount's bar and show 0 when not riding.
    ShowNumber(field->MountValueText, riding ? field->MountBar->GetValue() : 0);
    ShowNumber(field->MountMaxText, riding ? field->MountBar->GetMax() : 0);
    ShowGauge(field->control65621, Status.Hp, Status.MaxHp);
    ShowGauge(field->hudMpBar, Status.Mp, Status.MaxMp);
    return;
  }
  // A nonzero override maximum means the bar shows the override value instead of the status value;
  // Mp follows the same rule.
  if (HpBar != nullptr) HpBar->SetValue(HpMaxOverride != 0 ? HpOverride : Status.Hp);
  if (MpBar != nullptr) MpBar->SetValue(MpMaxOverride != 0 ? MpOverride : Status.Mp);
  if (field != nullptr) field->RefreshTargetPanel();
}
