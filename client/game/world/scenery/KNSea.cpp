// The sea's grid, waves and looks.
#include "game/world/scenery/KNSea.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/skin/SkinLogOnce.h"
#include "game/render/texture/TextureManager.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/WorldCoordinates.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Builds a flat grid mesh for a stretch of water, moves its vertices and texture coordinates by
// the server clock, and draws it in one of three looks. InitObject must run before
// SetPositionAlias, because the water rectangle is computed from columns and rows. FrameMove
// rewrites the vertex buffer on each call; Render then sets material and textures through
// ApplyLook and draws at the sea's position. FrameMove and ApplyLook choose the look by the same
// two tests, so waves and textures match.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kMaxGridVertices = 65536;  // what 16-bit indices reach
constexpr int32_t kStartTexture = 3;
constexpr uint32_t kSpecialTextureLife = 5000, kModelTextureLife = 10000;
constexpr float kNearTarget = 36.0f;

D3DCOLORVALUE Grey(float v, float a) { return {v, v, v, a}; }

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

bool SnowyZone() { return g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4; }

bool InFieldBlocks(float x, float z, int x0, int x1, int z0, int z1) {
  const int bx = TruncCoordinate(x) / 128, bz = TruncCoordinate(z) / 128;
  return bx >= x0 && bx <= x1 && bz >= z0 && bz <= z1;
}

IDirect3DTexture9* ListTexture(TextureList list, int index, uint32_t life) {
  return g_TextureManager != nullptr ? g_TextureManager->UseTexture(list, index, life) : nullptr;
}

}  // namespace

KNSea::~KNSea() { delete seaMesh; }

// Covers x from 3584 up to 3840 and z from 2816 up to 3072. The test uses the sea's own position,
// so it has no meaning before the sea is placed.
bool KNSea::IsSpecialSea() const { return InFieldBlocks(x, z, 28, 29, 22, 23); }

void KNSea::FillGrid(SeaVertex* vertices) const {
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= columns; ++j) {
      SeaVertex& v = vertices[i * (columns + 1) + j];
      // Vertices lie row by row, columns + 1 to a row and 2 units apart, centred on the origin: 10
      // columns run from x = -10 to 10. FrameMove and the index buffer rely on this same order.
      v = {static_cast<float>((j - columns / 2) * 2), 0, static_cast<float>((i - rows / 2) * 2), 0xFFFFFFFF,
           static_cast<float>(j) * 0.5f, static_cast<float>(i) * 0.5f, static_cast<float>(j) / 12, static_cast<float>(i) / 12};
    }
}

int KNSea::InitObject() {
  // The two extents are in world units and a cell is 2 units wide, so an extent of 40 gives 20
  // cells and 21 vertices. param2 is cleared once read, so the extents serve a single call.
  columns = param2 / 2, rows = param1 / 2;
  param2 = 0;
  if (seaMesh != nullptr) return 0;
  // The record's extents are outside data: a negative grid, or one whose vertices 16-bit
  // indices cannot reach, is no sea.
  const int64_t vertexCount = (int64_t{columns} + 1) * (int64_t{rows} + 1);
  // The count is taken in 64 bits so that large extents cannot overflow before the test. 255 x 255
  // cells make 65536 vertices and just pass; 256 x 255 make 65792 and are refused. The signs need
  // their own test, as two negative sides can multiply to a small positive count.
  if (columns < 0 || rows < 0 || vertexCount > kMaxGridVertices) {
    LogOncePrintf("Sea of %d x %d cells refused: no grid of 16-bit indices\r\n", columns, rows);
    return 0;
  }
  RenderDevice* device = g_RenderDevice;
  auto* mesh = new KNMesh;
  mesh->vertexStride = sizeof(SeaVertex), mesh->vertexFormat = kSeaFvf;
  mesh->subsetCount = 1;
  mesh->textureIndices[0] = kStartTexture;
  const uint32_t faces = static_cast<uint32_t>(columns * rows * 2);
  mesh->subsets[0] = {0, 0, faces, 0, static_cast<uint32_t>(vertexCount)};
  const uint32_t vertexBytes = static_cast<uint32_t>(vertexCount) * sizeof(SeaVertex);
  // Direct3D keeps a system memory copy of managed buffers and restores them after a device loss,
  // so the grid needs no rebuilding then.
  if (device == nullptr || FAILED(device->device->CreateVertexBuffer(vertexBytes, 0, kSeaFvf, D3DPOOL_MANAGED,
                                                                     &mesh->vertexBuffer, nullptr))) {
    LogPrintf("Can't Create Vertex Buffer in SeaMesh\r\n");
    delete mesh;
    return 0;
  }
  void* data = nullptr;
  if (SUCCEEDED(mesh->vertexBuffer->Lock(0, 0, &data, 0))) {
    FillGrid(static_cast<SeaVertex*>(data));
    mesh->vertexBuffer->Unlock();
  }
  const uint32_t indexBytes = faces * 3 * sizeof(uint16_t);
  if (FAILED(device->device->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &mesh->indexBuffer,
                                               nullptr))) {
    LogPrintf("Can't Create Index Buffer in SeaMesh\r\n");
    delete mesh;
    return 0;
  }
  if (SUCCEEDED(mesh->indexBuffer->Lock(0, 0, &data, 0))) {
    auto* index = static_cast<uint16_t*>(data);
    const auto at = [&](int row, int column) { return static_cast<uint16_t>(row * (columns + 1) + column); };
    for (int j = 0; j < rows; ++j)
      for (int k = 0; k < columns; ++k) {
        // Two triangles share the cell's diagonal. With 3 columns the first cell is 0, 4, 1 and 4,
        // 5, 1. FillGrid's stride of columns + 1 must match the one used here.
        const uint16_t cell[6] = {at(j, k), at(j + 1, k), at(j, k + 1), at(j + 1, k), at(j + 1, k + 1), at(j, k + 1)};
        std::memcpy(index, cell, sizeof cell);
        index += 6;
      }
    mesh->indexBuffer->Unlock();
  }
  // Set only once both buffers exist, so a non-null seaMesh means that creation succeeded.
  seaMesh = mesh;
  return 1;
}

void KNSea::SetPositionAlias(float px, float pheight, float pz) {
  SetPosition(px, pheight, pz);
  // Order is low x, low z, high x, high z. Cells are 2 units wide, so half the width equals the
  // number of columns: 20 columns at x = 100 give 80 to 120.
  waterRect[0] = static_cast<int32_t>(px - static_cast<float>(columns));
  waterRect[1] = static_cast<int32_t>(pz - static_cast<float>(rows));
  waterRect[2] = static_cast<int32_t>(px + static_cast<float>(columns));
  waterRect[3] = static_cast<int32_t>(pz + static_cast<float>(rows));
}

int KNSea::FrameMove(uint32_t) {
  waveClock = Now();
  if (seaMesh == nullptr || seaMesh->vertexBuffer == nullptr) return 1;
  void* data = nullptr;
  if (FAILED(seaMesh->vertexBuffer->Lock(0, 0, &data, 0))) return 1;
  auto* vertices = static_cast<SeaVertex*>(data);
  // The clock is reduced to a short cycle before it becomes a float; a large millisecond count
  // would lose the precision that smooth motion needs.
  const float t12 = static_cast<float>(waveClock % 12000), t18 = static_cast<float>(waveClock % 18000);
  const bool special = IsSpecialSea(), snowy = SnowyZone();
  const float trough = g_ZoneType == 2 ? 0.05f : 0.1f;
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= columns; ++j) {
      SeaVertex& v = vertices[i * (columns + 1) + j];
      const float fj = static_cast<float>(j), fi = static_cast<float>(i);
      // The special sea moves both texture layers, one along v and one along u, by one whole
      // texture in 18 s. Its waves are much higher, from -1.0 to 0.8.
      if (special) {
        v.u0 = fj / 9.5f, v.v0 = fi / 9.5f + t18 / 18000;
        v.u1 = fj / 3.8f + t18 / 18000, v.v1 = fi / 3.8f;
        v.y = std::sin(t12 / 6000 * 2 + fj * kPi / 4.5f) * 0.9f - 0.1f;
        continue;
      }
      // In snowy zones only the second layer's v moves; the other coordinates keep what FillGrid
      // wrote. Elsewhere the first layer moves and the second keeps its values.
      if (snowy) {
        v.v1 = t12 / 12000 + fi / 3;
      } else {
        v.u0 = fj / 1.8f, v.v0 = t12 / 12000 + fi / 1.2f;
      }
      // Two full waves pass in the 12 s cycle, so the wrap shows no jump. A wave spans 4 columns,
      // or 8 units, and depends on the column alone, so crests run along z. The surface stays at
      // or below the sea's own height: -0.10 to 0 in zone 2, -0.15 to -0.05 elsewhere.
      v.y = std::sin(t12 / 6000 * 2 * kPi + fj * kPi * 0.5f) * 0.05f - trough;
    }
  seaMesh->vertexBuffer->Unlock();
  return 1;
}

void KNSea::ApplyLook(RenderDevice& device) {
  // Read before the looks overwrite it: the specular alpha set at the end is the diffuse alpha of
  // the previous call.
  const float previousAlpha = seaMaterial.Diffuse.a;
  int32_t meshTexture = 8;
  // Tested before the zone, so the special sea keeps its look in a snowy zone too.
  if (IsSpecialSea()) {
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    seaMaterial.Diffuse = seaMaterial.Ambient = Grey(0.9f, 0.9f);
    seaMaterial.Specular = seaMaterial.Emissive = Grey(0.9f, 0);
    meshTexture = 406;
    device.SetTexture(1, ListTexture(TextureList::Effect, 406, kSpecialTextureLife));
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVSRCCOLOR);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  } else if (SnowyZone()) {
    seaMaterial.Diffuse = seaMaterial.Ambient = Grey(0.5f, 0.9f);
    seaMaterial.Specular = Grey(0.5f, 0);
    seaMaterial.Emissive = Grey(0.1f, 0);
    meshTexture = 2;
    device.SetTexture(1, ListTexture(TextureList::Model, 3, kModelTextureLife));
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  } else {
    seaMaterial.Diffuse = Grey(0.5f, 0.5f);
    seaMaterial.Ambient = Grey(0.5f, 0);
    seaMaterial.Specular = Grey(0.5f, 0);
    seaMaterial.Emissive = Grey(0, 0);
    device.SetTexture(1, ListTexture(TextureList::Model, 9, kModelTextureLife));
    device.SetRenderState(D3DRS_LIGHTING, 1);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  seaMaterial.Specular.a = previousAlpha;
  // Only recorded here; Render binds this texture after ApplyLook returns, while the looks above
  // bind stage 1 themselves.
  seaMesh->textureIndices[0] = meshTexture;
  // Stage 1 reads the second pair of coordinates, the one FrameMove moves for the special and
  // snowy seas.
  device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device.SetRenderState(D3DRS_FOGENABLE, 0);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.device->SetMaterial(&seaMaterial);
}

int KNSea::Render() {
  if (g_HideScenery != 0 || IsInViewRange() == 0) return 0;
  RenderDevice* device = g_RenderDevice;
  if (seaMesh == nullptr || device == nullptr || device->device == nullptr) return 1;
  // Has to come before ApplyLook, which turns blending on for the special sea whatever blendFlag
  // says.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, blendFlag != 0);
  ApplyLook(*device);
  D3DXMATRIX base(device->world), lift;
  D3DXMatrixTranslation(&lift, x, height, z);
  // Direct3D multiplies row vectors, so the device's world matrix applies first and the move to
  // the sea's position second.
  const D3DXMATRIX world = base * lift;
  device->device->SetTransform(D3DTS_WORLD, &world);
  seaMesh->SetTexture(seaMesh->textureIndices[0]);
  seaMesh->Draw(0, 0);
  // Puts culling, the colour stages and the blend factors back, since the looks set them
  // differently and later draws would inherit them.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  return 1;
}

int KNSea::IsInViewRange() {
  const KNScene* current = g_CurrentScene;
  const int32_t kind = current != nullptr ? current->Kind : 0;
  // The server selection scene answers 1 without touching visible.
  if (kind == kKindSelectServer) return 1;
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (camera == nullptr) return visible = 0;
  if (const KNMesh* mesh = Mesh()) {
    const float dx = x - camera->eye[0], dy = height - camera->eye[1], dz = z - camera->eye[2];
    // Inside the mesh's radius the sea counts as visible whichever way the camera looks, since its
    // centre may be behind an eye that stands over the water. Offsets of 30, 0 and 40 make a
    // distance of 50.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= mesh->radius) return visible = 1;
    // A positive dot product means that the centre lies ahead of the eye; the screen test then
    // decides alone. Only a centre beside or behind the eye goes on to the target test below.
    if (dx * camera->viewDir[0] + dy * camera->viewDir[1] + dz * camera->viewDir[2] > 0) return visible = IsOnScreen();
  }
  // A sea larger than its mesh's reach stays drawn while the followed object is near it.
  const KNObject* target = camera->GetTarget();
  const bool near = target != nullptr && std::fabs(target->x - x) <= kNearTarget && std::fabs(target->z - z) <= kNearTarget;
  return visible = near ? 1 : 0;
}
