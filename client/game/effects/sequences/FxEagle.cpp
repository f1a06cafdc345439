/*
 * Moves a bird mesh in a straight line from start to end and draws it in two additive passes.
 * FrameMove takes the age from FxPieceAge, which also ends the piece, and stores the progress that
 * Render turns into the wing beat. The mesh is shared, so Render changes its look only under a
 * SavedMeshLook.
 */
#include "game/effects/sequences/FxEagle.h"

#include <algorithm>
#include <cmath>

#include "game/effects/EffectDraw.h"
#include "game/effects/sequences/FxMeshPiece.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int32_t kEagleMesh = 8;
constexpr int32_t kEagleTexture = 453;
constexpr float kEagleScale = 0.62f;
constexpr int32_t kFlight = 280;  // ms
constexpr uint32_t kBodyColour = 0xFF611F0A, kGlowColour = 0xFFFFC860;

}  // namespace

// The culling scale is worked out again on each call, so it is picked up once the mesh is
// available.
int FxEagle::IsVisible() {
  FxScaleByMesh(*this, kEagleMesh, 1, kEagleScale, 1);
  return KNEffect::IsVisible();
}

int FxEagle::FrameMove(uint32_t) {
  const std::optional<int32_t> age = FxPieceAge(*this, finished, startTime, kFlight);
  if (!age) return 1;
  // An age below zero, before the start, holds the bird at its start point.
  progress = static_cast<float>(std::max(*age, 0)) / kFlight;
  x = start[0] + (end[0] - start[0]) * progress;
  height = start[1] + (end[1] - start[1]) * progress;
  z = start[2] + (end[2] - start[2]) * progress;
  IsVisible();
  return 1;
}

int FxEagle::Render() {
  if (finished != 0 || g_HideEffects != 0) return 1;
  RenderDevice* device = g_RenderDevice;
  KNMesh* mesh = FxPieceMesh(kEagleMesh, 1);
  if (mesh == nullptr || device == nullptr) return 0;
  SavedMeshLook look(*mesh);
  mesh->scaleY = kEagleScale;
  // The width swings between 0.72 and 1 times the base scale: full at progress 0, narrowest at
  // 0.125, full again at 0.25.
  mesh->scaleXZ = (std::cos(8 * kEffectPi * progress) * 0.14f + 0.86f) * kEagleScale;  // four wing beats
  BeginGlowStates(*device);
  // The untextured pass must come first; the second call then puts the texture back on all parts
  // for the glow.
  look.SetAllParts(-1);
  SetFactorStage(*device, false, kBodyColour);
  mesh->RenderAt(x, height, z, yaw, 0, kEffectPi / 2, 0, 0);
  look.SetAllParts(kEagleTexture);
  SetFactorStage(*device, true, kGlowColour);
  mesh->RenderAt(x, height, z, yaw, 0, kEffectPi / 2, 0, 0);
  EndGlowStates(*device);
  return 1;
}
