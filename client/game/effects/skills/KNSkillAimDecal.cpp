/*
 * Builds the marker as two triangle lists with the same positions, one for a flat tint and one for
 * a textured fill, and draws both additively. A build replaces the lists and bakes the current
 * animation angle into the texture coordinates, so FrameMove shows its effect only through the
 * next build. The centre height has to be set before the first vertex is added, since vertices
 * without ground fall back on it.
 */
#include "game/effects/skills/KNSkillAimDecal.h"

#include <algorithm>
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"

namespace {

constexpr float kNoGround = -5000.0f;  // heights below this mean no field holds the point
constexpr float kLift = 0.06f;
constexpr int kOutlineTexture = 7, kFillTexture = 94;

float GroundHeight(float x, float z) {
  // Without a scene the result lies just below the threshold, so callers treat it as a point
  // without ground.
  return g_CurrentScene != nullptr ? g_CurrentScene->GetGroundHeight(x, z) : kNoGround - 1;
}

}  // namespace

KNSkillAimDecal::KNSkillAimDecal() {
  additiveBlend = 1;
}

KNSkillAimDecal::Colours KNSkillAimDecal::ColoursFor(bool valid) {
  return valid ? Colours{0xFF14303C, 0xFF5A9CB4} : Colours{0xFF3C1210, 0xFFB4463C};
}

float KNSkillAimDecal::VertexHeight(float px, float pz) const {
  const float h = GroundHeight(px, pz);
  // The lift keeps the decal from coinciding with the terrain and flickering against it.
  return (h < kNoGround ? centreHeight : h) + kLift;
}

void KNSkillAimDecal::AddVertex(float px, float pz, Colours colours, float u, float v) {
  const float py = VertexHeight(px, pz);
  // Every outline vertex samples the same texture point, so this layer is one even colour; only
  // the fill shows a picture.
  outline.push_back({px, py, pz, colours.outline, 0.5f, 0.5f});
  fill.push_back({px, py, pz, colours.fill, u, v});
}

void KNSkillAimDecal::BuildCircle(float cx, float cz, float radius, float startAngle,
                                  float endAngle, int32_t segments, bool valid) {
  outline.clear();
  fill.clear();
  const float centre = GroundHeight(cx, cz);
  centreHeight = centre < kNoGround ? 0 : centre;
  // Rings let the disc follow the terrain between centre and rim: radius 3 gives 8, and the cap of
  // 16 is reached at radius 7.
  const int rings = std::min(2 + static_cast<int>(2 * radius), kMaxRings);
  const float c = std::cos(animationAngle), s = std::sin(animationAngle);
  const Colours colours = ColoursFor(valid);
  // A radius of 0 collapses every point to the centre; keep the texture's middle there.
  const float across = radius != 0 ? 2 * radius : 1;
  // Angle 0 points to +z. The offset is turned by the animation angle and divided by the diameter,
  // so the rim lies 0.5 from the texture's middle and the picture spins while the geometry stays
  // put.
  const auto point = [&](float a, float r) {
    const float dx = r * std::sin(a), dz = r * std::cos(a);
    AddVertex(cx + dx, cz + dz, colours, (c * dx - s * dz) / across + 0.5f,
              (s * dx + c * dz) / across + 0.5f);
  };
  // With no segments the loops add nothing; ready still becomes 1, and the empty list is what
  // stops Render.
  const float step = segments != 0 ? (endAngle - startAngle) / static_cast<float>(segments) : 0;
  for (int v = 0; v < rings; ++v) {
    const float r0 = static_cast<float>(v) * radius / static_cast<float>(rings);
    const float r1 = static_cast<float>(v + 1) * radius / static_cast<float>(rings);
    for (int k = 0; k < segments; ++k) {
      const float a0 = startAngle + static_cast<float>(k) * step,
                  a1 = startAngle + static_cast<float>(k + 1) * step;
      point(a0, r0), point(a0, r1), point(a1, r1);
      // In the innermost ring r0 is 0 and this second triangle would have no area, so it is left
      // out.
      if (v != 0) point(a0, r0), point(a1, r1), point(a1, r0);
    }
  }
  ready = 1;
}

void KNSkillAimDecal::BuildLine(float x0, float z0, float x1, float z1, float width, bool valid) {
  outline.clear();
  fill.clear();
  const float length = std::hypot(x1 - x0, z1 - z0);
  // Also guards the divisions by length below. The lists are already empty here.
  if (length < 0.01f) {
    ready = 0;
    return;
  }
  const float centre = GroundHeight(x0, z0);
  centreHeight = centre < kNoGround ? 0 : centre;
  const float dx = (x1 - x0) / length, dz = (z1 - z0) / length;
  // Half the width at right angles to the direction: for a strip towards +z, side 1 lies at -width
  // / 2 in x.
  const float px = -dz * width / 2, pz = dx * width / 2;
  // Length 2 gives 5 pieces of 0.4; the cap of 40 is reached at 19.5, and longer strips get longer
  // pieces.
  const int segments = std::min(1 + static_cast<int>(2 * length), kMaxSegments);
  const Colours colours = ColoursFor(valid);
  const float along = width != 0 ? width : 1;
  const auto corner = [&](float e, float side) {
    // The texture advances by 1 for each width travelled, which keeps its proportions: a strip 6
    // long and 2 wide spans 3.
    AddVertex(x0 + dx * e + side * px, z0 + dz * e + side * pz, colours, e / along - animationAngle,
              side < 0 ? 0.0f : 1.0f);
  };
  for (int i = 0; i < segments; ++i) {
    const float e0 = static_cast<float>(i) * length / static_cast<float>(segments);
    const float e1 = static_cast<float>(i + 1) * length / static_cast<float>(segments);
    corner(e0, -1), corner(e1, -1), corner(e1, 1);
    corner(e0, -1), corner(e1, 1), corner(e0, 1);
  }
  ready = 1;
}

int KNSkillAimDecal::FrameMove(uint32_t) {
  // The remainder keeps the number small enough for a float to resolve single milliseconds; the
  // value stays below 25 and starts again every 100 s.
  animationAngle = static_cast<float>(EffectClock() % 100000) * 0.00025f;
  return 1;
}

int KNSkillAimDecal::Render() {
  RenderDevice* device = g_RenderDevice;
  if (ready == 0 || outline.empty() || device == nullptr) return 1;
  // The vertices are already in world coordinates.
  const D3DMATRIX identity = D3DMATRIX::Identity();
  device->device->SetTransform(D3DTS_WORLD, &identity);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_FOGENABLE, 0);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // The marker leaves no depth behind, so it cannot hide what is drawn over it later.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->device->SetFVF(kEffectFvf);
  for (const auto& [vertices, texture] :
       {std::pair{&outline, kOutlineTexture}, std::pair{&fill, kFillTexture}}) {
    device->SetTexture(0, UseEffectTexture(texture, kBillboardTextureLife));
    device->device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(vertices->size() / 3),
                                    vertices->data(), sizeof(EffectVertex));
  }
  RestoreSceneStates(*device);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  return 1;
}
