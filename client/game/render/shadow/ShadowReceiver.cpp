/*
 * Lays the shadow mask over the terrain as a grid of triangles. Render leaves early unless the
 * shadow map is active and there is a ground and a camera to draw for; it calls BuildGrid only
 * when the stored key no longer fits the projection or the grounds, then Draw. BuildGrid samples
 * the ground height, projects each vertex into the mask and stores the fade in its colour.
 * ShadowMap::Render has to run earlier in the frame, as it sets the projection and Active read
 * here.
 */
#include "game/render/shadow/ShadowReceiver.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/RenderDevice.h"
#include "game/render/StateBlocks.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr float kCell = 2.0f;           // world units a grid cell spans
constexpr float kLift = 0.03f;          // above the ground, against depth fighting
constexpr float kFadeStart = 0.85f;     // the shadow fades out over the outer 15 %
constexpr float kFadeWidth = 0.14999998f;  // 1 - 0.85 in single precision
constexpr float kLookingUp = 0.4f;      // camera pitch above which nothing is drawn

std::array<KNGround*, 4> NeighboursOf(const KNGround* ground) {
  if (ground == nullptr) return {};
  return {ground->Neighbour(0), ground->Neighbour(1), ground->Neighbour(2), ground->Neighbour(3)};
}

// Both ends are in cells, not world units. The result stays within 1 to 64, so a grid has at most
// 65 x 65 = 4225 vertices, which 16-bit indices can address.
int32_t CellsBetween(float low, float high) {
  const int32_t cells = static_cast<int32_t>(high - low);
  return std::clamp(cells > 0 ? cells : 1, 1, kReceiverMaxCells);
}

float Ramp(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

bool ShadowReceiver::KeyMatches(const ShadowProjection& p, const KNGround* ground) const {
  // Floats are compared exactly: while focus and sun stand still the same numbers come out and the
  // grid is kept. A changed neighbour ground forces a rebuild too.
  return GridValid != 0 && std::memcmp(KeyEyePoint, p.EyePoint, sizeof KeyEyePoint) == 0 &&
         KeyLightRadius == p.LightRadius && KeyMapSize == p.MapSize &&
         std::memcmp(KeyViewProj.Data(), p.ViewProj.Data(), 16 * sizeof(float)) == 0 && KeyGround == ground &&
         KeyNeighbours == NeighboursOf(ground);
}

void ShadowReceiver::BuildGrid(const ShadowProjection& p) {
  const float ex = p.EyePoint[0], ez = p.EyePoint[2], radius = p.LightRadius;
  // Whole cells around the square: with radius 26 and ex = 1001 the columns run from floor(487.5)
  // = 487 to ceil(513.5) = 514, so 27 cells.
  const float x0 = std::floor((ex - radius) / kCell), z0 = std::floor((ez - radius) / kCell);
  Columns = CellsBetween(x0, std::ceil((ex + radius) / kCell));
  Rows = CellsBetween(z0, std::ceil((ez + radius) / kCell));
  const D3DXMATRIX& m = p.ViewProj;
  // Direct3D 9 puts pixel centres on whole numbers but texel centres half a texel in, so a
  // projected point needs this shift to read the texel drawn for it.
  const float halfTexel = 0.5f / static_cast<float>(std::max(p.MapSize, 1));

  GridVertices.clear();
  GridVertices.reserve(static_cast<size_t>((Columns + 1) * (Rows + 1)));
  for (int32_t i = 0; i <= Rows; ++i)
    for (int32_t j = 0; j <= Columns; ++j) {
      ReceiverVertex v{};
      v.x = (x0 + static_cast<float>(j)) * kCell;
      v.z = (z0 + static_cast<float>(i)) * kCell;
      v.y = KNShade::GroundHeightAt(v.x, v.z) + kLift;
      const float cx = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
      const float cy = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
      const float cw = v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44;
      // The light's projection is orthographic, so cw is 1 and the division changes nothing; the
      // test only guards against a zero.
      const float k = std::fabs(cw) > 1e-8f ? 1.0f / cw : 1.0f;
      // Clip space -1..1 becomes 0..1, with v turned over because texture rows run downwards.
      const float pu = (cx * k + 1.0f) * 0.5f, pv = (1.0f - cy * k) * 0.5f;
      v.u = pu + halfTexel;
      v.v = pv + halfTexel;
      // Zero up to 85 % of the way from the mask's centre to its border, then rising to 1: at
      // 0.925 it is about a half.
      const float square = Ramp((std::max(std::fabs(2 * pu - 1), std::fabs(2 * pv - 1)) - kFadeStart) / kFadeWidth);
      const float distance = std::sqrt((v.x - ex) * (v.x - ex) + (v.z - ez) * (v.z - ez));
      // The same fade by ground distance: with radius 26 it runs from 22.1 to 26 units. The
      // stronger of the two wins.
      const float circle = Ramp((distance - kFadeStart * radius) / (kFadeWidth * radius));
      const auto grey = static_cast<uint32_t>(std::floor(std::max(square, circle) * 255.0f + 0.5f));
      v.colour = 0xFF000000u | grey * 0x010101u;
      GridVertices.push_back(v);
    }

  GridIndices.clear();
  GridIndices.reserve(static_cast<size_t>(Columns * Rows * 6));
  for (int32_t row = 0; row < Rows; ++row)
    for (int32_t column = 0; column < Columns; ++column) {
      // Two triangles a cell. With 27 columns the first cell has a = 0 and b = 28, giving 0, 28, 1
      // and 28, 29, 1.
      const auto a = static_cast<uint16_t>(row * (Columns + 1) + column);
      const auto b = static_cast<uint16_t>(a + Columns + 1);
      for (const uint16_t index : {a, b, static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(b + 1),
                                   static_cast<uint16_t>(a + 1)})
        GridIndices.push_back(index);
    }

  // The key must hold everything KeyMatches compares; a value left out here would rebuild the grid
  // every frame.
  std::memcpy(KeyEyePoint, p.EyePoint, sizeof KeyEyePoint);
  KeyLightRadius = p.LightRadius;
  KeyMapSize = p.MapSize;
  KeyViewProj = p.ViewProj;
  KeyGround = g_CurrentScene != nullptr ? g_CurrentScene->Ground : nullptr;
  KeyNeighbours = NeighboursOf(KeyGround);
  GridValid = 1;
}

int ShadowReceiver::Render() {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr || device->shadowMap == nullptr) return 1;
  const ShadowMap& map = *device->shadowMap;
  if (map.Active == 0 || g_HideScenery != 0) return 1;
  // The mask bit keeps the index at 0 or 1.
  IDirect3DTexture9* mask = map.Textures[static_cast<size_t>(map.CurrentTexture & 1)];
  const KNScene* scene = g_CurrentScene;
  if (mask == nullptr || scene == nullptr || scene->Ground == nullptr) return 1;
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->Camera : nullptr;
  if (camera == nullptr || camera->pitch > kLookingUp || map.Projection.LightRadius <= 0.0f) return 1;
  if (!KeyMatches(map.Projection, scene->Ground)) BuildGrid(map.Projection);
  if (GridVertices.empty() || GridIndices.empty()) return 1;
  Draw(mask);
  return 1;
}

void ShadowReceiver::Draw(IDirect3DTexture9* mask) {
  RenderDevice& device = *g_RenderDevice;
  // White fog fades the shadow out with distance.
  std::array<RenderStateBlock, 13> states = GroundPassStates(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xFFFFFFFF);
  // Frame colour x (mask + vertex colour): the mask darkens, a white vertex cancels it.
  TextureStageBlock stages[] = {
      {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1, D3DTOP_MODULATE},
      {0, D3DTSS_COLORARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
      {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1},
      {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
      {0, D3DTSS_TEXCOORDINDEX, 0, 0},
      {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, D3DTTFF_DISABLE},
      {1, D3DTSS_COLOROP, D3DTOP_ADD, D3DTOP_DISABLE},
      {1, D3DTSS_COLORARG1, D3DTA_CURRENT, D3DTA_TEXTURE},
      {1, D3DTSS_COLORARG2, D3DTA_DIFFUSE, D3DTA_CURRENT},
      {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, D3DTOP_DISABLE},
      {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT, D3DTA_TEXTURE},
      {2, D3DTSS_COLOROP, D3DTOP_DISABLE, D3DTOP_DISABLE},
      {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE, D3DTOP_DISABLE},
  };
  std::array<SamplerStateBlock, 5> samplers = ClampedLinearSamplers();
  // The blend multiplies the frame by the source: a mask value of 145 leaves 145 / 255 = 57 % of
  // the ground's brightness, and white leaves it unchanged.
  ApplyRenderStates(states);
  ApplyTextureStageBlock(stages);
  ApplySamplerStates(samplers);
  device.SetTexture(0, mask);
  device.SetTexture(1, nullptr);
  IDirect3DDevice9* d3d = device.device;
  const D3DMATRIX identity = D3DMATRIX::Identity();
  // Grid vertices are already in world units. The device object's copy is updated with it to stay
  // in step.
  d3d->SetTransform(D3DTS_WORLD, &identity);
  device.world = identity;
  d3d->SetVertexShader(nullptr);
  // Must describe ReceiverVertex field by field: position, colour, one pair of texture
  // coordinates, 24 bytes.
  d3d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  d3d->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(GridVertices.size()),
                              static_cast<uint32_t>(GridIndices.size() / 3), GridIndices.data(), D3DFMT_INDEX16,
                              GridVertices.data(), sizeof(ReceiverVertex));
  // The mask becomes a render target again in a later frame and must not stay bound.
  device.SetTexture(0, nullptr);
  device.SetTexture(1, nullptr);
  RestoreSamplerStates(samplers);
  RestoreTextureStageBlock(stages);
  RestoreRenderStates(states);
}
