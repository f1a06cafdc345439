// Gates: model rules from the item, states and their motion, the footprint, the lamp glow
// and the cursor test.
#include "game/world/objects/KNGate.h"

#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/world/WorldCoordinates.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kFullyOpen = kPi / 2;
constexpr uint32_t kMotionMs = 1000;
constexpr int32_t kFarCells = 33;
constexpr int8_t kUnsetFootprint = 126;

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool IsLampGate(int32_t baseMesh) { return In(baseMesh, 989, 992); }

// Precondition: IsLampGate(baseMesh) holds, as the number indexes the table directly; 990 gives
// entry 1.
uint32_t LampColour(int32_t baseMesh) {
  static constexpr uint32_t kColours[4] = {0xFF004488, 0xFF666600, 0xFF008800, 0xFF880000};
  return kColours[baseMesh - 989];
}

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

struct GateModel {
  int32_t leafMesh;  // 0: the base mesh
  float leafOffset;  // 0: the default 1.2
  float extents[4];  // -x, +x, -z, +z
};

GateModel ModelFor(int32_t baseMesh) {
  switch (baseMesh) {
    case 136: return {137, 1.1f, {1.3f, 2.4f, 1.3f, 2.4f}};
    case 141: return {0, 0, {1, 1, 1, 1}};
    // Zero extents also switch off picking, because HitTestCursor rejects a gate whose hitPlusX is
    // about 0.
    case 148: return {0, 0, {0, 0, 0, 0}};
    case 480: return {0, 1.14f, {1.3f, 2.4f, 1.3f, 2.4f}};
    case 989: case 990: case 991: case 992: return {0, 0, {1, 1, 1, 1}};
    case 1749: return {0, 1.65f, {1, 3, 1, 3}};
    case 2784: return {0, 1.0f, {10, 10, 10, 10}};
    default: return {0, 0, {1, 3, 1, 3}};
  }
}

}  // namespace

// The glow's Target points at this gate, so the link is given up before the gate goes away.
KNGate::~KNGate() { ReleaseKept(gateGlow); }

// The defaults are written before the item is checked, so an unlisted item leaves a closed gate
// with the default hit box and its earlier meshes. For a listed item the model's rules then
// replace those defaults.
void KNGate::SetGateItem(const ItemData& item) {
  gateState = kClosed, stateStartTime = 0, openAmount = 0, leafOffset = 1.2f;
  hitMinusX = 0, hitPlusX = 2, hitMinusZ = 0, hitPlusZ = 2;
  // The list holds items 0..6499; 0 is no item.
  if (!IsListedItem(item.ItemIndex)) return;
  gateItem = static_cast<uint16_t>(item.ItemIndex);
  leafMesh = baseMesh = g_ItemList[static_cast<size_t>(item.ItemIndex)].MeshIndex;
  itemData = item;
  const GateModel model = ModelFor(baseMesh);
  if (model.leafMesh != 0) leafMesh = model.leafMesh;
  if (model.leafOffset != 0) leafOffset = model.leafOffset;
  hitMinusX = model.extents[0], hitPlusX = model.extents[1], hitMinusZ = model.extents[2], hitPlusZ = model.extents[3];
  if (IsLampGate(baseMesh)) MakeLampGlow();
  // The leaf mesh picks the kind first, then lamp gates and 2784 override it. Base mesh 990
  // matches none of the leaf tests, so it is a double swing until the next line makes it sinking.
  gateKind = leafMesh == 148 || leafMesh == 150 ? kSinking : leafMesh == 141 ? kRising : kDoubleSwing;
  if (IsLampGate(baseMesh) || baseMesh == 2784) gateKind = kSinking;
}

// An earlier glow is released first, so setting the item again does not leave two. When linking
// fails the glow still belongs to this method, which deletes it and leaves gateGlow empty.
void KNGate::MakeLampGlow() {
  ReleaseKept(gateGlow);
  auto* glow = new KNEffectBillBoard2(2, 0, 1.8f, 1.8f, 1.8f, 0, 0);
  glow->Target = this;
  glow->additiveBlend = 1;
  glow->heightOffset = 0.3f;
  glow->SetColor(LampColour(baseMesh));
  if (!LinkEffect(glow)) {
    delete glow;
    return;
  }
  gateGlow = glow;
}

void KNGate::SetGateState(int32_t state) {
  // Without this test, an open gate told to open would restart its clock and swing again from the
  // closed position.
  if ((gateState == kOpen && state == kOpening) || (gateState == kClosed && state == kClosing) ||
      (gateState == kClosedPickable && state == kClosingPickable))
    return;
  if ((state == kOpening || state == kClosing) && baseMesh == 141) PlayEffectSound(57);
  // FrameMove derives the motion from this time alone, so it has to be renewed with the state.
  stateStartTime = Now();
  gateState = state;
}

void KNGate::StampGateFootprint(int8_t value) {
  KNScene* current = g_CurrentScene;
  if (current == nullptr) return;
  // Only the item number is copied into a blank item, so the shape depends on the kind of item and
  // not on anything else this one carries.
  ItemData shapeItem;
  shapeItem.ItemIndex = itemData.ItemIndex;
  StampObjectFootprint(GetItemAbility(&shapeItem, 34), TruncCoordinate(x), TruncCoordinate(z), &current->MoveWindow[0][0],
                       static_cast<int>(angle / (kPi / 2)), value);
}

// Exactly 33 cells away still counts as near. With no scene or player the answer is false, so a
// true result also guarantees that g_CurrentScene is set; FrameMove relies on that when it clears
// CursorObject unchecked.
bool KNGate::FarFromPlayer() const {
  const KNScene* current = g_CurrentScene;
  const KNHuman* player = current != nullptr ? current->Player : nullptr;
  if (player == nullptr) return false;
  const int32_t dx = player->DestCellX, dz = player->DestCellZ;
  return x < static_cast<float>(dx - kFarCells) || x > static_cast<float>(dx + kFarCells) ||
         z < static_cast<float>(dz - kFarCells) || z > static_cast<float>(dz + kFarCells);
}

int KNGate::FrameMove(uint32_t time) {
  if (In(ItemNumber(), 3145, 3149)) return KNItem::FrameMove(time);
  // Clearing footprintSet along with the height makes the stamp below run again for this gate.
  if (Id == 10054 && height < -500) height = 0, footprintSet = 0;
  if (FarFromPlayer()) {
    if (g_CurrentScene->CursorObject == this) g_CurrentScene->CursorObject = nullptr;
    // A distant gate falls back to closed without any motion, and its footprint is marked as unset
    // again.
    gateState = kClosed;
    footprintSet = 0;
    if (ItemNumber() == 359) MarkRemoved(this);
  }
  // Nothing in this method sets footprintSet, so the placeholder value is stamped on every frame
  // until the flag is set from elsewhere.
  if (footprintSet == 0 && ItemNumber() > 0) StampGateFootprint(kUnsetFootprint);
  const uint32_t e = Now() - stateStartTime;
  // A quarter turn per second: 500 ms gives pi/4, and 1000 ms gives pi/2.
  const float moved = static_cast<float>(e) * 0.001f * kPi * 0.5f;
  switch (gateState) {
    case kOpen: openAmount = kFullyOpen; break;
    case kClosed:
    case kClosedPickable: openAmount = 0; break;
    case kOpening:
      openAmount = moved;
      // The last moving frame can carry openAmount a little past its end. Switching to the resting
      // state makes the next frame set the exact value.
      if (e > kMotionMs) gateState = kOpen;
      break;
    case kClosing:
    case kClosingPickable:
      openAmount = kFullyOpen - moved;
      if (e > kMotionMs) gateState = gateState == kClosing ? kClosed : kClosedPickable;
      break;
    default: break;
  }
  if (visible == 1) {
    PlaceLabel();
    UpdateGateMaterial();
  }
  return 1;
}

// The hit test is more than a query: it also updates hovered and may take the scene's
// CursorObject, so picking is refreshed here once per frame for a visible gate. The white default
// for the ground colour serves when there is no scene.
void KNGate::UpdateGateMaterial() {
  float g[4] = {1, 1, 1, 1};
  if (g_CurrentScene != nullptr) g_CurrentScene->GetGroundColor(g, x, z);
  material = D3DMATERIAL9{};
  if (HitTestCursor(0, 0) == 1) {
    material.Diffuse = material.Specular = {g[0], g[1], g[2], g[3]};
    material.Emissive = {1, 1, 1, 0};
  } else {
    material.Diffuse = material.Specular = {0.7f, 0.7f, 0.7f, g[3]};
    material.Emissive = {0.3f, 0.3f, 0.3f, 0};
  }
}

// A gate can be picked only while it rests in kClosedPickable, except mesh 2784, which can be
// picked in any state. Refusals clear hovered as well, so an old highlight does not linger.
int KNGate::HitTestCursor(int a, int b) {
  if (In(ItemNumber(), 3145, 3149)) return KNItem::HitTestCursor(a, b);
  if (IsLampGate(baseMesh) || baseMesh == 1749 || std::fabs(hitPlusX) < 0.01f ||
      (gateState != kClosedPickable && baseMesh != 2784))
    return hovered = 0;
  const int q = static_cast<int>(angle / (kPi / 2));
  const float top = height + 2, bottom = height;
  bool hit;
  // Quarter turns 0 and 2 put the pick rectangle along x, the others along z. It is flat and 2
  // units high: with extents 1 and 3, a gate at x 100 covers 99 to 103.
  if (q == 0 || q == 2) {
    const float left = x - hitMinusX, right = x + hitPlusX;
    const float corners[4][3] = {{left, top, z}, {left, bottom, z}, {right, top, z}, {right, bottom, z}};
    hit = CursorHitsRectangle(corners);
  } else {
    const float px = x + (baseMesh == 2784 ? 1.3f : 0.0f), near = z - hitMinusZ, far = z + hitPlusZ;
    const float corners[4][3] = {{px, top, near}, {px, bottom, near}, {px, top, far}, {px, bottom, far}};
    hit = CursorHitsRectangle(corners);
  }
  KNScene* current = g_CurrentScene;
  if (hit && current != nullptr) {
    const KNHuman* player = current->Player;
    // Read before any assignment below, so the comparison is with the object picked earlier and
    // not with this gate.
    const KNObject* before = current->CursorObject;
    if (player == nullptr || baseMesh == 2784) current->CursorObject = this;
    // Only the distance along z is compared. An earlier object 1 unit from the player keeps the
    // cursor against a gate 1.5 units away, while a tie goes to this gate. The player must also be
    // within 2 units on both axes.
    const bool nearerBefore = before != nullptr && player != nullptr &&
                              std::fabs(before->z - player->z) < std::fabs(z - player->z);
    if (player != nullptr && !nearerBefore && std::fabs(x - player->x) <= 2 && std::fabs(z - player->z) <= 2)
      current->CursorObject = this;
  }
  // Reports the hit itself, so a gate can light up as hovered although another object keeps the
  // cursor.
  return hovered = hit ? 1 : 0;
}
