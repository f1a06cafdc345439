// Walking by the mouse: a click on the ground (which also gets a resting player up and
// puts the markers on the point), the walk toward a point, the single step of a long
// right press, and dropping the item on the cursor.
#include <cmath>
#include <cstdlib>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PacketType.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

// Mouse walking has two forms. A click sets a move target and may start a route at once, after
// checks on open windows, timing and a running attack. A long press released takes one step, which
// is sent to the server and played on the local player from the same bytes. Both write the shared
// moveTarget fields, and a new walk drops queued attacks, skills and pick-ups. Dropping the
// cursor's item is separate and has its own time guard.
uint32_t g_LastDropTime = 0;

namespace {

constexpr uint32_t kWalkGuard = 1000, kMoveGap = 200, kActionGuard = 1000, kDropGuard = 1000;
constexpr int kStepLimit = 12, kSteepStepLimit = 6, kHeightLimit = 30;
constexpr int kMotionRequestSize = 20, kDropItemSize = 32;
constexpr uint16_t kDropItemType = 0x272;

int CellOf(float v) { return static_cast<int>(v); }
int Sign(int v) { return (v > 0) - (v < 0); }
bool InAttackMotion(const KNHuman& h) { return h.Motion >= 4 && h.Motion <= 9; }

void PlaceMarker(KNEffect* marker, float x, float height, float z) {
  if (marker == nullptr) return;
  marker->x = x, marker->height = height, marker->z = z;
}

}  // namespace

int KNFieldScene::OnGroundClick(int screenX, const float point[3], uint32_t now) {
  KNHuman& p = *Player;
  // Motion 24 is left with code 25 and motion 26 with 27. The click is used up by getting up, so
  // walking takes another one.
  if ((p.Motion == 24 || p.Motion == 26) && p.PendingMotionRequest == -1) {
    // A resting player gets up first.
    const int16_t code = p.Motion == 24 ? 25 : 27;
    uint8_t request[kMotionRequestSize] = {};
    WriteU16(request + 12, static_cast<uint16_t>(code));
    SendOwnRecord(request, kMotionRequestSize, PacketType::MotionRequest);
    p.PendingMotionRequest = code;
    lastKeyActionTime = now;
    return 1;
  }
  // Clicks left of this control's edge plus 10 pixels are consumed without a walk.
  if (control65672 != nullptr && static_cast<float>(screenX) < control65672->x + 10) return 1;
  const float dx = point[0] - p.x, dz = point[2] - p.z;
  // Ignored only when the point is in the player's own cell and within 0.1 of the player; 0.01 is
  // that distance squared.
  if (CellOf(point[0]) == CellOf(p.x) && CellOf(point[2]) == CellOf(p.z) && dx * dx + dz * dz <= 0.01f) return 1;
  groundClickFlag = 1;
  // The attribute counts tenths: 20 gives 2.0 + 0.3 = 2.3, and the billboard sits at 2.1.
  const float height = static_cast<float>(GetMoveAttribute(point[0], point[2])) * 0.1f + 0.3f;
  PlaceMarker(groundMarkerMesh, point[0], height, point[2]);
  PlaceMarker(attackMarkerMesh, point[0], height, point[2]);
  PlaceMarker(groundMarkerBillboard, point[0], height - 0.2f, point[2]);
  if (groundMarkerMesh != nullptr) groundMarkerMesh->enabled = 1;
  return StartWalkTo(point, now);
}

// Starts a walk to an exact point. The guards come first, and nothing about the target changes
// until all of them pass, except that an attack motion loses its queued targets.
int KNFieldScene::StartWalkTo(const float point[3], uint32_t now) {
  KNHuman& p = *Player;
  if (p.HoldFlag == 1 || now < lastWalkTime + kWalkGuard) return 0;
  const bool storageShown = (storageWindow != nullptr && storageWindow->visible != 0) ||
                            (storageWindow2 != nullptr && storageWindow2->visible != 0);
  if (storageShown || (g_App != nullptr && g_App->WindowActive == 0)) return 1;
  if (now < p.LastMoveTime + kMoveGap) return 0;
  const bool attacking = InAttackMotion(p);
  // An approach ordered less than a second ago is not overridden, unless the player is already in
  // the attack motion.
  if (p.QueuedAttackTarget != nullptr && now < lastActionTime + kActionGuard && !attacking) return 0;
  if (attacking) {
    p.QueuedAttackTarget = p.QueuedSkillTarget = nullptr;
    // An attack still in its windup refuses the walk.
    if (!CutAttackMotion(now)) return 0;
  }
  if (Ground == nullptr) return 1;
  if (point[1] < -5000) return 0;
  p.UpdateMoveSpeed();
  if (point[0] == p.x && point[2] == p.z) return 1;
  moveTargetX = CellOf(point[0]), moveTargetY = CellOf(point[2]);
  moveTargetFx = point[0], moveTargetFy = point[2];
  // A new route starts only when none has progress or the current one is nine tenths done; in
  // between, just the move target changes.
  if (p.RouteFraction == 0 || p.RouteFraction >= 0.9f) {
    const float at[2] = {point[0], point[2]};
    p.WalkTo(WalkRequest{moveTargetX, moveTargetY, 0, 0, at});
  }
  autoAttackTarget = 0;
  // Without this the player could turn back to the old target after the walk was ordered.
  p.QueuedAttackTarget = p.QueuedSkillTarget = nullptr;
  Targets[0] = nullptr;
  pendingPickUpItem = 0;
  return 1;
}

void KNFieldScene::StepToward(const float point[3]) {
  KNHuman& p = *Player;
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  const int px = CellOf(p.x), pz = CellOf(p.z);
  const int gx = CellOf(point[0]), gz = CellOf(point[2]);
  // One cell at most on each axis: from x 100 toward 140 the step goes to 101.
  int stepX = px + (std::abs(gx - px) >= 1 ? Sign(gx - px) : 0);
  int stepZ = pz + (std::abs(gz - pz) >= 1 ? Sign(gz - pz) : 0);
  // The step starts from the cell the player is already heading for, if there is one, so it joins
  // on to the current move.
  const int endX = p.DestCellX >= 0 ? p.DestCellX : px, endZ = p.DestCellZ >= 0 ? p.DestCellZ : pz;
  const int8_t* window = &MoveWindow[0][0];
  char route[kRouteBufferSize] = {};
  int toX = stepX, toZ = stepZ;
  // With no route the step falls back to its own start cell.
  if (FindWalkRoute(endX, endZ, &toX, &toZ, route, kStepLimit, window) == 0) stepX = endX, stepZ = endZ;
  bool send = true;
  // A height change above 30 needs a route within the shorter limit of 6; without one nothing is
  // sent.
  if (std::abs(GetMoveAttribute(static_cast<float>(endX), static_cast<float>(endZ)) -
               GetMoveAttribute(static_cast<float>(stepX), static_cast<float>(stepZ))) > kHeightLimit) {
    int steepX = stepX, steepZ = stepZ;
    send = FindWalkRoute(endX, endZ, &steepX, &steepZ, route, kSteepStepLimit, window) != 0;
  }
  // A step is not sent again while the last move type is still MoveTo, or while StepLock is set.
  if (send && g_LastMoveType != PacketType::MoveTo && p.StepLock == 0) {
    moveTargetX = stepX, moveTargetY = stepZ;
    moveTargetFx = moveTargetFy = -1.0f;
    // The cells and the last sent move are updated before the packet leaves, since IsMoveUnsettled
    // and ApproachTarget read that move as the latest.
    p.CellX = p.DestCellX = stepX, p.CellZ = p.DestCellZ = stepZ;
    lastSentMoveStart[0] = endX, lastSentMoveStart[1] = endZ;
    lastSentMoveEnd[0] = stepX, lastSentMoveEnd[1] = stepZ;
    moveSubTileX = moveSubTileY = 0;
    PacketMove record;
    record.Type = PacketType::MoveTo;
    record.ID = OwnObjectId();
    record.StartX = static_cast<int16_t>(endX), record.StartZ = static_cast<int16_t>(endZ);
    record.Speed = g_LocalMoveSpeed;
    record.DestX = static_cast<uint16_t>(stepX), record.DestZ = static_cast<uint16_t>(stepZ);
    uint8_t bytes[kPacketMoveSize];
    record.Write(bytes);
    SendOwnRecord(bytes, kPacketMoveSize, PacketType::MoveTo);
    // The local player handles the same bytes, so it starts moving without waiting for a reply.
    p.OnPacketEvent(PacketType::MoveTo, bytes);
    g_LastMoveType = PacketType::MoveTo;
  }
  // Done even if no step was sent, so StartWalkTo's 200 ms gap counts from here either way.
  p.StepLock = 0;
  p.LastMoveTime = now;
}

void KNFieldScene::DropCursorItem(uint32_t now) {
  if (g_SCursor == nullptr || g_SCursor->carryState != 2 || now - g_LastDropTime <= kDropGuard) return;
  auto* item = dynamic_cast<SGridControlItem*>(g_SCursor->carried);
  SGridControl* grid = item != nullptr ? item->GetOwnerGrid() : nullptr;
  // Equipment and storage grids are refused; the item must come from one of the inventory pages,
  // which the search below confirms.
  if (grid == nullptr || grid->equipSlotBit != 0 || grid->gridKind == kGridStorage) return;
  int page = -1;
  for (int i = 0; i < kInventoryPages; ++i)
    if (inventoryGrids[i] == grid) page = i;
  if (page < 0 || Player == nullptr) return;
  uint8_t request[kDropItemSize] = {};
  WriteU32(request + 12, 1);
  // The slot number runs on across pages of 15 in rows of 5: page 1, row 2, column 3 gives 15 + 10
  // + 3 = 28.
  WriteU32(request + 16, static_cast<uint32_t>(page * 15 + item->row * 5 + item->column));
  WriteU16(request + 24, static_cast<uint16_t>(CellOf(Player->x)));
  WriteU16(request + 26, static_cast<uint16_t>(CellOf(Player->z)));
  SendOwnRecord(request, kDropItemSize, kDropItemType);
  // Only the request is sent here; the item stays on the cursor, and the guard prevents a second
  // request for a second.
  g_LastDropTime = now;
}
