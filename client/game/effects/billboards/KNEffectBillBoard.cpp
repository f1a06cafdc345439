/*
 * Runs a camera-facing quad through its life. An update passes a distance gate, takes its age,
 * follows the target, then applies colour, motion and the world matrix in that order. The lookups
 * for a followed node's position are here too, one of them preferring a mounted rider's seat. The
 * quad may carry a ground shade; the two point at each other, so whichever goes first must clear
 * the other's pointer.
 */
#include "game/effects/billboards/KNEffectBillBoard.h"

#include <cmath>
#include <cstdint>

#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr float kNearDistance = 45.0f;  // billboards farther than this are not drawn
constexpr float kGateMargin = 46.0f;
constexpr int kShadeTexture = 7;
constexpr int kFullCoordinatesTexture = 33;

}  // namespace

bool FollowedPosition(const TreeNode* node, float* x, float* height, float* z) {
  if (const auto* human = dynamic_cast<const KNHuman*>(node); human != nullptr && human->type == 3 && human->Mounted) {
    *x = human->MountSeatX, *height = human->MountSeatY, *z = human->MountSeatZ;
    return true;
  }
  return NodePosition(node, x, height, z);
}

// On false the outputs are left unwritten, so a caller can keep its old position.
bool NodePosition(const TreeNode* node, float* x, float* height, float* z) {
  if (const auto* object = dynamic_cast<const KNObject*>(node)) {
    *x = object->x, *height = object->height, *z = object->z;
    return true;
  }
  if (const auto* effect = dynamic_cast<const KNEffect*>(node)) {
    *x = effect->x, *height = effect->height, *z = effect->z;
    return true;
  }
  return false;
}

KNEffectBillBoard::KNEffectBillBoard(int32_t texture_, int32_t lifeMs, float sizeX, float sizeY, float sizeZ,
                                     float growthPerMs, int32_t frameCount_, int32_t frameMs)
    : size{sizeX, sizeY, sizeZ},
      growth{growthPerMs, growthPerMs, growthPerMs},
      life(lifeMs),
      texture(texture_),
      frameCount(frameCount_),
      frameDuration(frameMs) {
  // Texture 33 is cut to its edges; every other texture is inset against bleeding.
  const float lo = texture == kFullCoordinatesTexture ? 0.0f : 0.02f;
  const float hi = texture == kFullCoordinatesTexture ? 1.0f : 0.98f;
  // The corners run round the edge, as a fan needs: lower left, lower right, upper right, upper
  // left. Texture v grows downwards, so the lower corners take hi.
  vertices[0] = {-0.5f, -0.5f, 0, 0xFFFFFFFF, lo, hi};
  vertices[1] = {0.5f, -0.5f, 0, 0xFFFFFFFF, hi, hi};
  vertices[2] = {0.5f, 0.5f, 0, 0xFFFFFFFF, hi, lo};
  vertices[3] = {-0.5f, 0.5f, 0, 0xFFFFFFFF, lo, lo};
  Target = nullptr;
}

KNEffectBillBoard::~KNEffectBillBoard() {
  if (attachedShade != nullptr) DropShade();
}

// Needs an attached shade. Both pointers are cut before the shade goes, so a late ForgetShade
// finds no match. An unlinked shade has no layer to free it and is deleted here; a linked one is
// only marked, since the layer owns it.
void KNEffectBillBoard::DropShade() {
  KNShade* shade = attachedShade;
  attachedShade = nullptr;
  shade->owner = nullptr;
  if (ownsShade_)
    delete shade;
  else
    MarkRemoved(shade);
  ownsShade_ = false;
}

void KNEffectBillBoard::ForgetShade(const KNShade* shade) {
  if (shade != attachedShade) return;
  attachedShade = nullptr;
  ownsShade_ = false;
}

void KNEffectBillBoard::SetColor(uint32_t argb) {
  for (EffectVertex& v : vertices) v.colour = argb;
  SplitArgb(argb, channels);
}

void KNEffectBillBoard::AttachShade(uint32_t argb, int32_t gridCells) {
  if (attachedShade != nullptr) DropShade();
  auto* shade = new KNShade(gridCells, kShadeTexture, 1.0f);
  shade->SetColor(argb);
  shade->additiveBlend = 1;
  shade->owner = this;
  attachedShade = shade;
  ownsShade_ = !LinkEffect(shade);
}

// A shown area passes at any distance. Otherwise, in the field with a view range of 100, an update
// passes up to 45, skips up to 146 and fails beyond; drawing passes up to 100. Outside the field
// updates always pass, while drawing fails.
KNEffectBillBoard::Gate KNEffectBillBoard::DistanceGate(bool forDrawing) const {
  if (IsAreaShown(Tag, 4)) return Gate::Pass;
  const KNScene* scene = g_CurrentScene;
  const bool field = scene != nullptr && scene->Kind == kKindField;
  if (!field && !forDrawing) return Gate::Pass;
  const RenderDevice* device = g_RenderDevice;
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (device == nullptr || !field || camera == nullptr) return Gate::Fail;
  // Height is left out: the distance is measured on the ground plane.
  const float dx = x - camera->eye[0], dz = z - camera->eye[2];
  const float d2 = dx * dx + dz * dz;
  const float range = device->GetViewRange();
  const float near = forDrawing ? range : std::fmin(kNearDistance, range);
  if (d2 <= near * near) return Gate::Pass;
  return d2 <= (range + kGateMargin) * (range + kGateMargin) ? Gate::Skip : Gate::Fail;
}

int KNEffectBillBoard::FrameMove(uint32_t now) {
  // A nonzero now marks the call as the layer's walk. The owner's zero is never used as a time,
  // because the clock is read separately below.
  if (walkUpdate == 0 && now != 0) return 1;
  // Far billboards neither age nor move until the camera comes near.
  const Gate gate = DistanceGate(false);
  if (gate != Gate::Pass) return gate == Gate::Skip ? 1 : 0;
  ready = 1;
  const uint32_t clock = EffectClock();
  const uint32_t age = StartAndAge(clock, start, life);
  // Equality must end the quad too: StartAndAge reports a clock behind the start as an age equal
  // to life.
  if (life != 0 && static_cast<int64_t>(age) >= life) {
    EndEffect(this);
    return 1;
  }
  if (Target != nullptr && motionMode != 9) Follow();
  frame = AnimationFrame(age, frameCount, frameDuration);
  if (life != 0) {
    progress = static_cast<float>(age) / static_cast<float>(life);
    if (progress < 0) progress = 0.01f;
    if (progress > 1) progress = 1;
  }
  ApplyColourCurve(clock);
  ApplyMotion(clock, age);
  // A hidden quad has still aged, moved and ended on time; only its matrix is skipped.
  if (IsVisible() != 1) return 1;
  BuildWorld(clock, age);
  return 1;
}

void KNEffectBillBoard::Follow() {
  float fx = 0, fh = 0, fz = 0;
  if (!FollowedPosition(Target, &fx, &fh, &fz)) return;
  // With a size[1] of 2 the position lands 1 above the followed point.
  x = fx, height = fh + size[1] / 2, z = fz;
}
