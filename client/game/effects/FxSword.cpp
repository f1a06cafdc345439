/*
 * Shows a sword mesh that fades in above the ground, drops, stands for a moment and ends itself
 * after 385 ms. FrameMove derives opacity and height from the effect clock, and Render draws the
 * mesh with the values it left.
 */
#include "game/effects/FxSword.h"

#include <algorithm>

#include "game/effects/EffectDraw.h"
#include "game/effects/FxMeshPiece.h"
#include "game/render/RenderDevice.h"
#include "game/windows/OptionGlobals.h"

namespace {

constexpr int32_t kSwordMesh = 36;
constexpr int32_t kSwordTexture = 19;
constexpr float kSwordScale = 1.5f;
constexpr int32_t kLife = 385, kFadeIn = 60, kLanded = 125;  // ms
constexpr float kHighAbove = 5.44f, kStanding = 3.39f;

}  // namespace

int FxSword::IsVisible() {
  if (const KNMesh* mesh = FxPieceMesh(kSwordMesh, 0)) scale = FxMeshExtent(*mesh) * kSwordScale + 3;
  return KNEffect::IsVisible();
}

int FxSword::FrameMove(uint32_t) {
  if (finished != 0) return 1;
  // Signed, so a clock that steps back gives a negative age, which counts as the start of the
  // fade.
  const auto elapsed = static_cast<int32_t>(EffectClock() - startTime);
  if (elapsed >= kLife) {
    finished = 1;
    EndEffect(this);
    return 1;
  }
  float above = kStanding;
  alpha = 1;
  if (elapsed < kFadeIn) {
    alpha = static_cast<float>(std::max(elapsed, 0)) / kFadeIn;
    above = kHighAbove;
  } else if (elapsed < kLanded) {
    // Squaring q makes the fall start slowly and speed up: at 86 ms q is 0.4 and the sword is 5.44
    // - 2.05 * 0.16 = 5.112 above ground.
    const float q = static_cast<float>(elapsed - kFadeIn) / (kLanded - kFadeIn);
    above = kHighAbove - (kHighAbove - kStanding) * q * q;
  }
  height = groundHeight + above;
  IsVisible();
  return 1;
}

int FxSword::Render() {
  if (finished != 0 || g_HideEffects != 0) return 1;
  RenderDevice* device = g_RenderDevice;
  KNMesh* mesh = FxPieceMesh(kSwordMesh, 0);
  if (mesh == nullptr || device == nullptr) return 0;
  SavedMeshLook look(*mesh);
  look.SetAllParts(kSwordTexture);
  mesh->scaleXZ = mesh->scaleY = kSwordScale;
  BeginGlowStates(*device);
  // Colour fades along with opacity: an alpha of 0.5 gives 127, 60, 96, 124.
  SetFactorStage(*device, true, PackArgb(static_cast<int>(255 * alpha), static_cast<int>(120 * alpha),
                                         static_cast<int>(192 * alpha), static_cast<int>(248 * alpha)));
  mesh->RenderAt(x, height, z, 1.57f, kEffectPi, 0, 0, 0);
  EndGlowStates(*device);
  return 1;
}
