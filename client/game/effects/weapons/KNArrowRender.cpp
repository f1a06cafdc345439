// Drawing an arrow: its mesh at the angles of its kind, the variants' glow texture on the
// second stage, the three circling pieces of kinds 10002 and 10003, then its carried mesh.
#include "game/effects/EffectDraw.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/effects/weapons/KNArrow.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"

namespace {

// Render asks only for a non-zero variant, and the constructor has cut those down to 5 to 8, so -1
// does not reach the texture lookup from there.
int32_t VariantTexture(int32_t variant) {
  static constexpr int32_t kTextures[4] = {163, 176, 256, 270};
  return variant >= 5 && variant <= 8 ? kTextures[variant - 5] : -1;
}

}  // namespace

// Draws by the flag FrameMove stored, so an arrow that has not moved yet stays unseen. Kind 10000
// has no mesh and shows only its trail, which the effect layer owns.
int KNArrow::Render() {
  if (visible != 1 || kind == 10000) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 1;
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  if (variant == 0) {
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  } else {
    device->SetTexture(1, UseEffectTexture(VariantTexture(variant), kBillboardTextureLife));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Our device offers every blending operation, so the smooth add is always there.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
  }
  // Both methods may give up when their mesh is missing. They return to this point, so the states
  // changed above are still put back below.
  if (Circles())
    DrawCircling(*device);
  else
    DrawMesh(*device);
  if (variant != 0) {
    device->SetTexture(1, nullptr);
    // Also undoes the stage 0 operation that DrawCircling sets for kind 10003; that kind has
    // variant 5, so it does pass through here.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  // Drawn after the states are restored, so neither the glow texture nor the switched-off alpha
  // test carries over to it.
  if (meshEffect) meshEffect->Render();
  return 1;
}

void KNArrow::DrawMesh(RenderDevice&) const {
  KNMesh* mesh = SkillMesh(meshIndex, kind == 10001 ? kSkillEffectTextures : kSkillModelTextures);
  if (mesh == nullptr) return;
  float yaw = heading, pitch = kEffectPi / 2, roll = 0;
  // The heading contains an extra quarter turn, and taking it off leaves the plain flight
  // direction: an arrow flying along +z has heading pi/2 and yaw 0.
  if (kind == 104 || kind == 152) yaw = heading - kEffectPi / 2;
  if (kind == 151) pitch = tilt - kEffectPi / 2;
  // In degrees, a pitch of -40 and a roll of 45.
  if (kind == 10001) yaw = heading - kEffectPi / 2, pitch = -0.69813174f, roll = 0.7853982f;
  mesh->RenderAt(position[0], position[1], position[2], yaw, pitch, roll, 0, 0);
}

// The three pieces circle the start point; their height follows the first piece.
void KNArrow::DrawCircling(RenderDevice& device) const {
  KNMesh* mesh = SkillMesh(meshIndex, kSkillModelTextures);
  if (mesh == nullptr) return;
  const float(&d)[3][2] = pieceOffsets;
  const bool second = kind == 10003;
  if (second) {
    // Replaces the variant texture that Render has just put on stage 1.
    device.SetTexture(1, UseEffectTexture(6, kBillboardTextureLife));
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSIGNED2X);
  }
  mesh->scaleXZ = mesh->scaleY = second ? 1.5f : 0.55f;
  // All three pieces share one height: with the first piece at dx 0.9, kind 10002 lifts them by
  // 0.3 + 0.3 = 0.6.
  const float lift = d[0][0] / 3 + (second ? 0.1f : 0.3f);
  for (int i = 0; i < 3; ++i) {
    float yaw = 4 * d[i][0], pitch = 0, roll = 0;
    if (second) {
      static constexpr float kYawShift[3] = {-1.6f, 0, 4.2f};
      // The third piece takes its yaw from the second piece's offset but its pitch and roll from
      // its own. A first piece at dx 0.5 gets yaw -0.6, pitch 1 and roll 0.25.
      const float own = d[i][0], yawFrom = d[i == 2 ? 1 : i][0];
      yaw = 2 * yawFrom + kYawShift[i], pitch = 2 * own, roll = 0.5f * own;
    }
    mesh->RenderAt(position[0] + d[i][0], position[1] + lift, position[2] + d[i][1], yaw, pitch, roll, 0, 0);
  }
}
