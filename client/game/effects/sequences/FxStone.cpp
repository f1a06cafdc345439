/*
 * Animates and draws one rock from a single number, its progress through its life. FrameMove
 * derives it from the start time and keeps the rock on the ground; Render turns it into height and
 * opacity. The mesh and the device states are shared with other drawing, so Render puts the mesh
 * scales back and resets blending at its end.
 */
#include "game/effects/sequences/FxStone.h"

#include <algorithm>

#include "game/effects/EffectDraw.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/sequences/FxMeshPiece.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr const char* kStoneTexture = "mesh\\stone01.rns";
constexpr float kGrowPart = 0.1f;  // of the life: the rock rises out of the ground
constexpr float kFadeFrom = 0.7f;  // of the life: it fades from here

}  // namespace

int FxStone::IsVisible() {
  FxScaleByMesh(*this, meshIndex, 0, stoneScale, 0);
  return KNEffect::IsVisible();
}

int FxStone::FrameMove(uint32_t) {
  // Without an age there is nothing to move. A negative age means the start time is still ahead,
  // as for the later rocks of a row.
  const std::optional<int32_t> age = FxPieceAge(*this, finished, startTime, life);
  if (!age) return 1;
  if (*age < 0) {
    progress = -1;  // not out of the ground yet
    return 1;
  }
  progress = static_cast<float>(*age) / static_cast<float>(life);
  height = GetSceneGridHeight(x, z, height);
  IsVisible();
  return 1;
}

int FxStone::Render() {
  if (finished != 0 || progress < 0 || g_HideEffects != 0) return 1;
  RenderDevice* device = g_RenderDevice;
  KNMesh* mesh = FxPieceMesh(meshIndex, 0);
  if (mesh == nullptr || device == nullptr) return 0;
  // The mesh is shared: a missing stone texture leaves its own texture in place rather
  // than writing -1 into it for every user.
  if (const int texture = FindListedModelTexture(kStoneTexture); texture >= 0) mesh->textureIndices[0] = texture;
  // Saved because the scales below are written into the shared mesh; both are restored after the
  // draw.
  const float savedXZ = mesh->scaleXZ, savedY = mesh->scaleY;
  mesh->scaleXZ = stoneScale;
  // Only the vertical scale grows. With a life of 700 ms the rise takes 70 ms: at 35 ms the
  // progress is 0.05 and the rock has half its height.
  mesh->scaleY = stoneScale * (progress < kGrowPart ? progress / kGrowPart : 1);
  // The max holds alpha at 255 until 0.7 of the life. At 0.85 the fraction is 0.15 / 0.3 = 0.5 and
  // alpha 127.
  const auto alpha = static_cast<uint32_t>(255 * (1 - std::max(0.0f, (progress - kFadeFrom) / (1 - kFadeFrom))));
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetRenderState(D3DRS_LIGHTING, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  // The alpha test runs only while the rock is opaque; during the fade it could reject pixels for
  // their lowered alpha.
  device->SetRenderState(D3DRS_ALPHATESTENABLE, alpha == 255 ? 1 : 0);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, alpha << 24 | 0xFFFFFFu);
  // Texture alpha times the factor's alpha, so cut-out parts of the texture stay cut out while the
  // rock fades.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  mesh->RenderAt(x, height, z, turn + kEffectPi / 2, 0, kEffectPi / 2, 0, 0);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  mesh->scaleXZ = savedXZ, mesh->scaleY = savedY;
  return 1;
}
