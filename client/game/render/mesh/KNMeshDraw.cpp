// Drawing a static mesh: texture binding with its ageing stamp, the subsets, the texture
// scrolling animations, the placements and the glowing UI item.
#include <algorithm>
#include <cmath>

#include "game/core/TimerManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/ShadowCasterPass.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/mesh/StaticMeshFile.h"
#include "game/render/mesh/ListedTexture.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr size_t kFirstSet = 24, kSecondSet = 32;  // texture coordinates in a 0x212 vertex

// Without a timer manager the clock reads 0, which holds the scrolling at phase 0.
uint32_t ServerTime() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

float& At(uint8_t* vertex, size_t offset) { return *reinterpret_cast<float*>(vertex + offset); }

// The texture coordinates of one vertex under one animation mode at phase p.
void Animate(uint8_t* v, char mode, float p, bool first) {
  // All four floats must lie inside the vertex, so it needs at least 40 bytes.
  float &u1 = At(v, kFirstSet), &v1 = At(v, kFirstSet + 4), &u2 = At(v, kSecondSet), &v2 = At(v, kSecondSet + 4);
  switch (mode) {
    // Modes 1 to 5 rewrite the second set from the untouched first one, so the offset is absolute
    // and never adds up from frame to frame.
    case 1: u2 = u1 + p, v2 = v1 + p; break;
    case 2: u2 = u1 + p; break;
    case 3: v2 = v1 + p; break;
    case 4: u2 = u1 - p; break;
    case 5: v2 = v1 - p; break;
    // The first pass keeps v1 in v2 as the base; later passes scroll the first set from it. With
    // v2 = 0.75 and p = 0.25, v1 becomes 0.5.
    case 6: first ? void(v2 = v1) : void(v1 = v2 - p); break;
    // At the end of a cycle the shift is 3 whole repeats, so the jump back to phase 0 does not
    // show on a repeating texture.
    case 7: u1 = u2 - 3 * p; break;
    case 100: u1 = u2 - 2 * p; break;
    case 101:
      if (first) {
        v2 = v1;
      } else {
        v1 = v2 - p;
        u1 = u2 + p;
      }
      break;
    default: break;
  }
}

D3DMATERIAL9 Material(D3DCOLORVALUE diffuse, D3DCOLORVALUE specular, D3DCOLORVALUE emissive) {
  D3DMATERIAL9 m;
  m.Diffuse = diffuse;
  m.Ambient = {0, 0, 0, 0};
  m.Specular = specular;
  m.Emissive = emissive;
  m.Power = 0;
  return m;
}

// The effect texture of an item's glow by kind and level.
int GlowTexture(int kind, int level) {
  switch (kind) {
    case 4: return 179 + level;
    case 5: return 153 + level;
    case 6: case 10: return 166 + level;
    case 7: case 11: return 246 + level;
    case 8: return 260 + level;
    case 12: return 440 + level;
    default: break;
  }
  static constexpr int kMarks[] = {288, 301, 314, 327, 340, 353, 366, 425, 392};  // kinds 117..125
  // Levels count from 1 here: kind 119 at level 3 gives 314 + 3 - 1 = 316. The other kinds add the
  // level unchanged.
  if (kind >= 117 && kind <= 125) return kMarks[kind - 117] + level - 1;
  return 233 + level;
}

}  // namespace

// The stamp takes the longer of the mesh's own life and the list's default, so a long-lived mesh
// does not let its texture age sooner.
void KNMesh::SetTexture(int index) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  const bool effect = textureList == 1;
  device->SetTexture(0, UseListedTexture(effect, index, std::max(timeToLive, effect ? kEffectTextureLife : kPartTextureLife)));
}

// Relies on Draw having checked the device and set the stream, indices and format.
int KNMesh::DrawSubsets(int textureOffset) {
  IDirect3DDevice9* d3d = g_RenderDevice->device;
  for (uint32_t i = 0; i < subsetCount; ++i) {
    const MeshSubset& s = subsets[i];
    SetTexture(textureOffset + textureIndices[i]);
    if (g_ShadowCasterPass != 0) SetMeshRenderStates();
    // faceStart counts triangles, so it is multiplied by 3 to give the first index. The base
    // vertex is 0 because the indices already count from the start of the whole buffer.
    if (FAILED(d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, s.vertexStart, s.vertexCount, s.faceStart * 3,
                                         s.faceCount)))
      return 0;
  }
  return 1;
}

// Writes into the mesh's single vertex buffer, so all placements share the result, and a draw in
// another mode starts from what the last mode wrote.
void KNMesh::AnimateTextureCoordinates(char mode) {
  const uint32_t now = ServerTime();
  // At now = 5000 mode 100 is at 0.625 of its 8-second cycle, while the other modes are at 0.25 of
  // their second 4-second cycle.
  const float p = mode == 100 ? static_cast<float>(now % 8000) / 8000.0f : static_cast<float>(now % 4000) / 4000.0f;
  void* data = nullptr;
  if (FAILED(vertexBuffer->Lock(0, 0, &data, 0))) return;
  const bool first = uvInitPending == 1;
  auto* bytes = static_cast<uint8_t*>(data);
  const size_t size = vertexBuffer->Bytes().size();
  // Subset ranges may overlap. Visiting a vertex twice does no harm, because each mode computes
  // one set from the other instead of adding to itself.
  for (uint32_t i = 0; i < subsetCount; ++i)
    for (uint32_t v = subsets[i].vertexStart; v < subsets[i].vertexStart + subsets[i].vertexCount; ++v)
      if ((size_t{v} + 1) * vertexStride <= size) Animate(bytes + size_t{v} * vertexStride, mode, p, first);
  // Cleared only after the whole loop, so each subset has its base copy. Copying again later would
  // take an already scrolled v1 as the base. A failed lock returns earlier and leaves the first
  // pass pending.
  if ((mode == 6 || mode == 101) && first) uvInitPending = 0;
  vertexBuffer->Unlock();
}

int KNMesh::Draw(char mode, int textureOffset) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || vertexBuffer == nullptr || indexBuffer == nullptr) return 1;
  IDirect3DDevice9* d3d = device->device;
  if (FAILED(d3d->SetStreamSource(0, vertexBuffer, 0, vertexStride)) || FAILED(d3d->SetIndices(indexBuffer)) ||
      FAILED(d3d->SetFVF(vertexFormat)))
    return 1;
  device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  // Animate's fixed offsets fit only the 0x212 layout; other formats ignore the mode. The shadow
  // pass draws with the coordinates as last written.
  if (mode != 0 && vertexFormat == kFvfTwoSets && g_ShadowCasterPass == 0) AnimateTextureCoordinates(mode);
  DrawSubsets(textureOffset);
  return 1;
}

// The world transform has to be on the device before Draw issues the subsets.
int KNMesh::Place(const D3DXMATRIX& world, char mode, int textureOffset) {
  if (g_RenderDevice == nullptr) return 1;
  SetTexture(textureOffset + textureIndices[0]);
  g_RenderDevice->device->SetTransform(D3DTS_WORLD, &world);
  Draw(mode, textureOffset);
  return 1;
}

int KNMesh::RenderAt(float x, float y, float z, float yaw, float pitch, float roll, char mode, int textureOffset) {
  D3DXMATRIX r, s, t;
  // The quarter turn brings the model's z axis upright, onto world y.
  D3DXMatrixRotationYawPitchRoll(&r, yaw, pitch - kPi / 2, roll);
  D3DXMatrixScaling(&s, scaleXZ, scaleY, scaleXZ);
  D3DXMatrixTranslation(&t, x, y, z);
  // Row vectors apply the left matrix first: rotate, scale, move. Scaling after the turn makes
  // scaleY stretch the world height: model point (0, 0, 2) with no angles, scaleY 1.5 and y = 10
  // ends at height 13.
  return Place(r * s * t, mode, textureOffset);
}

int KNMesh::RenderPose(Pose pose) {
  D3DXMATRIX q, s, t;
  const D3DXQUATERNION rotation(pose.rotation[0], pose.rotation[1], pose.rotation[2], pose.rotation[3]);
  D3DXMatrixRotationQuaternion(&q, &rotation);
  D3DXMatrixScaling(&s, scaleXZ, scaleY, scaleXZ);
  D3DXMatrixTranslation(&t, pose.x, pose.y, pose.z);
  // Unlike RenderAt, no quarter turn is added, so the quaternion must already contain it if the
  // model needs one.
  return Place(q * s * t, pose.mode, pose.textureOffset);
}

int KNMesh::RenderLit(float x, float y, float z, float yaw, float pitch, float roll, char mode, int textureOffset) {
  if (g_RenderDevice == nullptr) return 1;
  IDirect3DDevice9* d3d = g_RenderDevice->device;
  D3DMATERIAL9 saved;
  // The material is device state that outlives this call, so it is read before the change and put
  // back after the draw.
  d3d->GetMaterial(&saved);
  const D3DMATERIAL9 lit = Material({1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0});
  d3d->SetMaterial(&lit);
  RenderAt(x, y, z, yaw, pitch, roll, mode, textureOffset);
  d3d->SetMaterial(&saved);
  return 1;
}

int KNMesh::RenderInUI(int x, int y, float yaw, float scale, uint32_t colour, int glowLevel, int textureOffset,
                       int16_t glowKind) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return 1;
  IDirect3DDevice9* d3d = device->device;
  const auto w = static_cast<float>(device->viewport.Width), h = static_cast<float>(device->viewport.Height);
  const float l = w / h < 1.26f ? 6.26f : 6.3f;
  // Maps the screen to a plane l wide and 4.96 high with its middle at 0. At 1024x768, l is 6.3,
  // so x = 512 gives 0, x = 768 gives 1.575 and y = 0 gives -2.48.
  const float sx = static_cast<float>(x) / (w / l) - l / 2, sy = static_cast<float>(y) / (h / 4.96f) - 2.48f;
  const float s = scale * 0.52f;
  D3DXMATRIX r, sm, t;
  // Items away from the middle are turned slightly by their position: sx = 1.575 adds about 0.03
  // radians to the yaw.
  D3DXMatrixRotationYawPitchRoll(&r, std::atan2(sx, 50.0f) + yaw, std::atan2(sy, 50.0f) - kPi / 2, 0);
  D3DXMatrixScaling(&sm, s, s, s);
  // After the quarter turn the model centre (cx, cy, cz) lies at (cx, cz, -cy). Subtracting it,
  // scaled, puts the item's middle rather than its origin on the requested spot when there is no
  // further rotation.
  D3DXMatrixTranslation(&t, -sx - center[0] * s, -sy - center[2] * s, center[1] * s);
  const D3DXMATRIX world = r * sm * t;
  d3d->SetTransform(D3DTS_WORLD, &world);
  const float cr = static_cast<float>((colour >> 16) & 0xFF) / 256, cg = static_cast<float>((colour >> 8) & 0xFF) / 256,
              cb = static_cast<float>(colour & 0xFF) / 256;
  // The emissive grey follows red alone: a red byte of 0x80 gives cr = 0.5 and e = 0.25.
  const float e = 0.3f * cr + 0.1f;
  const D3DMATERIAL9 material = Material({cr, cg, cb, 0}, {cr, cg, cb, 0}, {e, e, e, 0});
  d3d->SetMaterial(&material);
  // Kinds 4 to 8 glow even at level 0; the others need a level.
  if (glowLevel == 0 && (glowKind < 4 || glowKind > 8)) {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    Draw(1, textureOffset);
    return 1;
  }
  SetGlowStages(glowKind, glowLevel, textureOffset);
  Draw(1, textureOffset);
  // Stage settings persist on the device, so stage 1 is switched off again; otherwise the next
  // draw would still blend in the glow texture.
  device->SetTexture(1, nullptr);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  return 1;
}

void KNMesh::SetGlowStages(int kind, int level, int textureOffset) {
  RenderDevice* device = g_RenderDevice;
  // Stage 1 reads the second coordinate set, which mode 1 scrolls, so on a 0x212 mesh the glow
  // slides while the item's own texture stays still.
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device->SetTexture(1, UseListedTexture(true, GlowTexture(kind, level), kEffectTextureLife));
  const bool flaggedC = ModelTextureFormat(textureOffset + textureIndices[0]) == 'C';
  auto stages = [&](uint32_t op0, uint32_t op1) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, op0);
    device->SetTextureStageState(1, D3DTSS_COLOROP, op1);
  };
  // A device without the richer operations gets only modulate and add.
  if (device->lacksTextureOps != 0) return stages(D3DTOP_MODULATE, kind == 4 ? D3DTOP_MODULATE : D3DTOP_ADD);
  if (kind == 4) return stages(D3DTOP_MODULATE2X, D3DTOP_MODULATE);
  if (kind >= 5 && kind <= 8) return stages(D3DTOP_MODULATE, D3DTOP_ADDSMOOTH);
  if (kind >= 117 && kind <= 125) {
    stages(D3DTOP_DOTPRODUCT3, D3DTOP_MODULATE4X);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    return;
  }
  stages(level > 6 ? D3DTOP_MODULATE2X : D3DTOP_MODULATE, flaggedC ? D3DTOP_MODULATEALPHA_ADDCOLOR : D3DTOP_ADDSMOOTH);
  // This operation computes argument 1 plus its alpha times argument 2. With the stage 0 result as
  // argument 1, the item texture's alpha decides how strongly the glow shows.
  if (flaggedC) {
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  }
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  if (!flaggedC) device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  if (kind < 10 || kind > 12) device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
}
