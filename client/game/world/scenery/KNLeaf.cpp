// Foliage: distance rows, fade and ground step.
#include "game/world/scenery/KNLeaf.h"

#include <algorithm>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/WorldCoordinates.h"

namespace {

// Shows ground foliage near the eye and fades it with distance, using the row of the current grass
// level. FrameMove puts a leaf on the ground step and animates it; Render repeats the distance
// tests, sets the material and draws it blended. Both answer through FarTest for leaves outside
// the near area, and neither goes further when the row is inactive. Row 0 is all zeros, which
// Active reads as foliage switched off. Distances are compared squared, which avoids square roots.
constexpr GrassRow kGrassRows[4] = {{0, 0, 0}, {20, 28, 30}, {30, 40, 42}, {42, 56, 58}};
constexpr int32_t kLeafFrameTime = 80;
constexpr float kFarMargin = 46.0f;
constexpr int8_t kBlockedStep = 127;

float Square(int32_t v) { return static_cast<float>(v * v); }

KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

// Leaves are drawn blended: a device that cannot blend leaves them to the far test.
bool Active(const GrassRow& row) {
  return row.farthest > 0 && (g_RenderDevice == nullptr || g_RenderDevice->noAlphaBlending == 0);
}

// Leaves of the snow area glow with the ground's colour.
bool InSnowArea(float x, float z) {
  // Blocks are 128 units wide and the bounds are inclusive, so the area covers x from 3456 up to
  // 3968 and z from 2688 up to 3200.
  const int bx = TruncCoordinate(x) / 128, bz = TruncCoordinate(z) / 128;
  return bx >= 27 && bx <= 30 && bz >= 21 && bz <= 24;
}

}  // namespace

GrassRow GrassRowOf(int32_t level) { return kGrassRows[std::clamp(level, 0, 3)]; }

KNLeaf::KNLeaf(int32_t leafType, int32_t leafSkinType, int32_t mesh, int32_t texture) {
  type = leafType;
  skinType = leafSkinType;
  look.SetPart0(static_cast<uint16_t>(mesh), static_cast<uint16_t>(texture));
}

int KNLeaf::InitObject() {
  if (skinMesh == nullptr) {
    skinMesh = NewSceneryModel(*this, look);
    skinMesh->Build();
    skinMesh->frameTime = kLeafFrameTime;
  }
  return 1;
}

float KNLeaf::FadeAlpha(const GrassRow& row, float d2) {
  const float start = Square(row.fadeStart), end = Square(row.fadeEnd);
  // Linear in the squared distance, not in the distance: with the row 20, 28, 30 a leaf at 24 gets
  // 1 - (576 - 400) / (784 - 400), about 0.54. The result is not clamped and drops below 0 past
  // fadeEnd. Row 0 would divide by zero, so callers must have passed Active first.
  return d2 <= start ? 1.0f : 1.0f - (d2 - start) / (end - start);
}

float KNLeaf::EyeDistanceSquared() const {
  const KNCamera* camera = Camera();
  // Without a camera the leaf counts as being right at the eye. Height is left out of the
  // distance.
  if (camera == nullptr) return 0;
  const float dx = x - camera->eye[0], dz = z - camera->eye[2];
  return dx * dx + dz * dz;
}

int KNLeaf::FarTest(float d2) const {
  const KNScene* current = g_CurrentScene;
  const RenderDevice* device = g_RenderDevice;
  // Outside a field scene, or without camera or device, a far leaf answers 0.
  if (current == nullptr || current->Kind != kKindField || Camera() == nullptr || device == nullptr) return 0;
  float range = device->lastViewRange;
  // A stored range of 0 or less is not usable, so the device is asked. A range of 100 accepts
  // leaves up to 146 units away.
  if (range <= 0) range = device->GetViewRange();
  return (range + kFarMargin) * (range + kFarMargin) >= d2 ? 1 : 0;
}

int KNLeaf::FrameMove(uint32_t) {
  // One leaf type at one fixed spot counts as near here whatever the area test says.
  const bool near = InNearArea(*this) || (type == 312 && TruncCoordinate(x) == 3632 && TruncCoordinate(z) == 3106);
  const GrassRow row = GrassRowOf(g_GrassLevel);
  const float d2 = EyeDistanceSquared();
  if (!Active(row)) return near ? 1 : FarTest(d2);
  if (!near) return FarTest(d2);
  if (d2 > Square(row.farthest) || skinMesh == nullptr) return 1;
  visible = 1;
  if (const KNScene* current = g_CurrentScene) {
    const int8_t step = current->GetMoveAttribute(x, z);
    // Steps are tenths of a unit, so 25 puts the leaf at 2.5. The value 127 leaves the height
    // alone.
    if (step < kBlockedStep) SetPosition(x, static_cast<float>(step) * 0.1f, z);
  }
  const D3DCOLORVALUE g = GroundColourAt(x, z);
  D3DMATERIAL9& m = skinMesh->material;
  // Render replaces this diffuse colour before drawing. The specular alpha copied from it stays,
  // as Render sets only the specular red, green and blue.
  m.Diffuse = {0.3f * g.r + 0.5f, 0.3f * g.g + 0.5f, 0.3f * g.b + 0.5f, g.a};
  m.Specular = m.Diffuse;
  skinMesh->FrameMove();
  return 1;
}

int KNLeaf::Render() {
  if (g_HideScenery != 0) return 0;
  const bool near = InNearArea(*this);
  const GrassRow row = GrassRowOf(g_GrassLevel);
  const float d2 = EyeDistanceSquared();
  if (!Active(row)) return near ? 1 : FarTest(d2);
  if (!near) return FarTest(d2);
  RenderDevice* device = g_RenderDevice;
  if (d2 > Square(row.farthest) || skinMesh == nullptr || visible != 1 || device == nullptr) return 1;
  D3DMATERIAL9& m = skinMesh->material;
  m.Specular.r = m.Specular.g = m.Specular.b = 1.0f;
  const D3DCOLORVALUE s = SunColour();
  if (InSnowArea(x, z)) {
    const D3DCOLORVALUE g = GroundColourAt(x, z);
    m.Emissive.r = 0.5f * s.r + 0.5f * g.r, m.Emissive.g = 0.5f * s.g + 0.5f * g.g, m.Emissive.b = 0.5f * s.b + 0.5f * g.b;
  } else {
    m.Emissive.r = 0.8f * s.r, m.Emissive.g = 0.8f * s.g, m.Emissive.b = 0.8f * s.b;
  }
  const bool fading = d2 > Square(row.fadeStart);
  // Multiplies the texture's alpha by the material's, which carries the fade. Closer leaves have
  // alpha 1 and need no change of stage state.
  if (fading) {
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }
  // Black diffuse leaves the leaf's colour to the emissive and specular parts set above; only the
  // alpha matters here.
  m.Diffuse = {0, 0, 0, FadeAlpha(row, d2)};
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // Blended tufts write no depth, so the transparent parts of one do not cut holes in those drawn
  // after it.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  DrawSceneryModel(*skinMesh);
  // Undoes the blended setup: later draws find the alpha test and depth writes on, and the stage 0
  // alpha taken from the texture alone.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  if (fading) {
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
  return 1;
}
