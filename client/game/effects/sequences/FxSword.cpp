/*
 * Moves and draws the sword purely from its age: FrameMove sets opacity and height above the
 * stored ground height, and Render draws the mesh tinted by that opacity. There is no fade at the
 * end; it stays fully lit until its life is over.
 */
#include "game/effects/sequences/FxSword.h"

#include <algorithm>

#include "game/effects/EffectDraw.h"
#include "game/effects/sequences/FxMeshPiece.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int32_t kSwordMesh = 36;
constexpr int32_t kSwordTexture = 19;
constexpr float kSwordScale = 1.5f;
constexpr int32_t kLife = 385, kFadeIn = 60, kLanded = 125;  // ms
constexpr float kHighAbove = 5.44f, kStanding = 3.39f;

}  // namespace

int FxSword::IsVisible() {
  FxScaleByMesh(*this, kSwordMesh, 0, kSwordScale, 3);
  return KNEffect::IsVisible();
}

int FxSword::FrameMove(uint32_t) {
  const std::optional<int32_t> age = FxPieceAge(*this, finished, startTime, kLife);
  if (!age) return 1;
  const int32_t elapsed = *age;
  float above = kStanding;
  alpha = 1;
  if (elapsed < kFadeIn) {
    // The max keeps alpha at 0 should the age still be negative.
    alpha = static_cast<float>(std::max(elapsed, 0)) / kFadeIn;
    above = kHighAbove;
  } else if (elapsed < kLanded) {
    // q runs from 0 to 1 over the 65 ms fall, and its square makes the drop start slowly and speed
    // up. At 86 ms q = 26 / 65 = 0.4, so the sword is 5.44 - 2.05 * 0.16 = 5.112 above the ground.
    // At 125 ms it meets kStanding without a jump.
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
  // The colour is scaled along with alpha, so the glow dims as a whole: alpha 0.5 gives 127, 60,
  // 96, 124.
  SetFactorStage(*device, true, PackArgb(static_cast<int>(255 * alpha), static_cast<int>(120 * alpha),
                                         static_cast<int>(192 * alpha), static_cast<int>(248 * alpha)));
  mesh->RenderAt(x, height, z, 1.57f, kEffectPi, 0, 0, 0);
  EndGlowStates(*device);
  return 1;
}
