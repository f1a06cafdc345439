// A left click released: outside a notice area it re-arms the area notice; on a character,
// the NPC services it asks for (shop, skill shop, storage, the special boxes); and the
// resurrection of a dead party member.
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/world/terrain/KNGround.h"

namespace {

// A released click on an NPC is sorted by its id, kind and face into a shop request, a question
// box, a window or a service request. Most of these store the click time, which blocks further
// clicks for a second. Resurrection is a separate path: the target is checked against the party
// list, the player is stopped, and the request goes out at once only if the last move has settled.
// Otherwise the target, time and place are kept as pending.
constexpr uint32_t kNpcClickGuard = 1000, kNoticeLatchHold = 2500;
constexpr uint8_t kNoticeAreaBit = 0x10;
constexpr uint16_t kClickObjectType = 0x27B, kNpcActionType = 0x28B, kServiceType = 0x28E;
constexpr uint16_t kResurrectRequestType = 0x3D9;
constexpr int kClickObjectSize = 16, kNpcActionSize = 20, kServiceSize = 16, kResurrectRequestSize = 16;

int CellOf(float v) { return static_cast<int>(v); }
bool IsDead(const KNHuman& h) { return h.Dying != 0 || h.Motion == 11 || h.Motion == 12; }

void SendNpcRecord(uint16_t type, int size, int32_t npcId) {
  uint8_t request[kNpcActionSize] = {};
  // The click record carries a 16-bit id, the others a 32-bit one at the same offset. The size
  // must not exceed the 20-byte buffer.
  if (type == kClickObjectType) WriteU16(request + 12, static_cast<uint16_t>(npcId));
  else WriteU32(request + 12, static_cast<uint32_t>(npcId));
  SendOwnRecord(request, size, type);
}

}  // namespace

int KNFieldScene::OnObjectClick(const float[3], uint32_t now) {
  KNHuman* t = Targets[0];
  KNHuman* p = Player;
  // A click outside a notice area lets the next area notice show again.
  if (p != nullptr && (miscState[9] == 0 || now - miscState[9] >= kNoticeLatchHold) &&
      (GetWorldAttribute(CellOf(p->x), CellOf(p->z)) & kNoticeAreaBit) == 0)
    miscState[8] = 0;
  if (t == nullptr || t->CursorOver == 0 || p == nullptr) return 1;
  const int blockX = CellOf(p->x) / 128;
  // Blocks 2 to 10 are x 256 to 1407; with z below 640 no NPC there answers a click.
  if ((blockX >= 2 && blockX <= 10 && p->z < 640) || now < lastNpcClickTime + kNpcClickGuard) return 1;
  const bool home = Ground != nullptr && Ground->fieldX == 16 && Ground->fieldY == 16;
  const bool boxShown = QuestionBox != nullptr && QuestionBox->visible != 0;
  const bool shopShown = shopWindow != nullptr && shopWindow->visible != 0;
  const int kind = t->Status.KindByte & 0x0F;
  const int face = t->FaceItem;
  if (t->Id >= 1000) {
    // Rounds z down to the start of its block: 3600 / 128 is 28, which gives 3584. The range test
    // below therefore matches that one block.
    const int zBlock = CellOf(p->z) / 128 * 128;
    if (face == 51 && (blockX == 13 || blockX == 14) && zBlock >= 3584 && zBlock <= 3711) {
      // The guard at the gate answers nothing.
    } else if (kind == 1) {
      // With a shop already open the click sends nothing and leaves the stored NPC ids alone.
      if (!shopShown) {
        if (face == 59 && t->type == 1260) shopListPending = 1;
        SendNpcRecord(kClickObjectType, kClickObjectSize, t->Id);
        shopNpcId = g_ClickedNpcId = t->Id;
        lastNpcClickTime = now;
        storeNpcId = t->Id;
      }
    } else if (kind == 3) {
      const CharacterRecord& record = g_ObjectManager->OwnCharacter;
      // With item 1742 in equipment slot 10 the question replaces the shop, and the box keeps the
      // NPC's id for the answer. If a box is already open, the click falls through to the shop.
      if (record.Equipment[10].ItemIndex == 1742 && !boxShown) {
        OpenQuestion(152, 1742);
        QuestionBox->TargetId = t->Id;
        SendNpcRecord(kNpcActionType, kNpcActionSize, t->Id);
      } else if (!shopShown) {
        SendNpcRecord(kClickObjectType, kClickObjectSize, t->Id);
        shopNpcId = g_ClickedNpcId = t->Id;
      }
      lastNpcClickTime = now;
    } else if (kind == 2 && face != 51) {
      if (storageWindow == nullptr || storageWindow->visible == 0) {
        ShowStorageWindow(1);
        g_StorageNpcId = static_cast<uint16_t>(t->Id);
        lastNpcClickTime = now;
      }
    } else if (face == 51 && home && CellOf(t->x) >= 2148 && CellOf(t->x) <= 2156 && CellOf(t->z) >= 2067 &&
               CellOf(t->z) <= 2076 && !boxShown) {
      OpenQuestion(437, 51);
      QuestionBox->TargetId = t->Id;
    }
    // Stands outside the chain above, so it runs whatever branch was taken; each click shows or
    // hides the window.
    if (face == 67 && home) ShowMissionWindow(!fieldwindows::Shown(mission.panel));
  }
  if (OnNpcFaceClick(t) == 1) return 1;
  if (t->Id >= 1000 && face == 63 && kind == 7 && home) ShowBuiltInPortalList(1);
  // The id test belongs to kind 4 alone; kinds from 8 up are passed on for every id.
  if ((t->Id >= 1000 && kind == 4) || kind >= 8) OnNpcStatusClick(now, t);
  if (t->Id >= 1000 && (kind == 6 || kind == 7)) {
    SendNpcRecord(kServiceType, kServiceSize, t->Id);
    npcInteractionValue = t->Id;
    lastNpcClickTime = now;
  }
  return 1;
}

// Requires resurrection to be enabled, a dead player other than oneself and a living own
// character. Membership is then decided by the party list's rows, not by a flag on the character.
bool KNFieldScene::IsDeadPartyMember(const KNHuman* h) const {
  const KNHuman* p = Player;
  if (resurrectionEnabled == 0 || h == nullptr || p == nullptr || h == p || h->Id < 1 || h->Id > 999) return false;
  if (!IsDead(*h) || p->Dying != 0 || g_ObjectManager == nullptr || g_ObjectManager->OwnCharacter.Status.Hp <= 0)
    return false;
  if (partyList == nullptr) return false;
  for (int i = 0; i < partyList->rowCount; ++i) {
    const auto* row = dynamic_cast<const SListBoxPartyItem*>(partyList->GetItem(i));
    if (row != nullptr && row->memberId == h->Id) return true;
  }
  return false;
}

void KNFieldScene::StartResurrection(int32_t targetId) {
  // A target already being resurrected is ignored, so repeated clicks do not restart it.
  if (targetId == 0 || targetId == resurrectionTargetId || Player == nullptr) return;
  // Attack, cast, key walk, pick-up and queued targets are all cleared, so nothing left over moves
  // the player away.
  selectedTargetFlag = 0, attackLock = 0, skillCastState[0] = 0, keyWalkActive = 0;
  StopMoving();
  pendingPickUpItem = 0;
  Player->QueuedAttackTarget = Player->QueuedSkillTarget = nullptr;
  if (IsMoveUnsettled()) {
    // The request is held back while the move is unsettled; time and position are kept with it so
    // the wait can be judged later.
    pendingResurrectTarget = targetId;
    pendingResurrectTime = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
    pendingResurrectPos[0] = Player->x, pendingResurrectPos[1] = Player->z;
    return;
  }
  // Cleared before sending, so an older pending target cannot follow this request.
  pendingResurrectTarget = 0;
  uint8_t request[kResurrectRequestSize] = {};
  WriteU32(request + 12, static_cast<uint32_t>(targetId));
  SendOwnRecord(request, kResurrectRequestSize, kResurrectRequestType);
}

// Settled means standing on the exact end of the last move sent, both cell and offset inside it.
// With 0, 0 stored there is no move to wait for.
bool KNFieldScene::IsMoveUnsettled() const {
  const KNHuman* p = Player;
  if (p == nullptr || (lastSentMoveEnd[0] == 0 && lastSentMoveEnd[1] == 0)) return false;
  if (p->Motion == 2 || p->Motion == 3) return true;
  return lastSentMoveEnd[0] != CellOf(p->x) || lastSentMoveEnd[1] != CellOf(p->z) ||
         SubCellOffset(p->x) != moveSubTileX || SubCellOffset(p->z) != moveSubTileY;
}
