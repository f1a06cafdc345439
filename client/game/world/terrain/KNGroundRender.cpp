// Drawing a terrain field: the tiles of a window ahead of the camera, far tiles merged two
// by two, each tile a textured quad drawn when one of its corners is near the screen; the
// zone decides the overlay or the animated water and lava (which throws up effects); a
// ground ripple may run over the vertices. The scene's point lights stay off while the
// terrain is drawn.
#include <cmath>
#include <cstdlib>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/KNLight.h"
#include "game/world/terrain/GroundScreenTest.h"
#include "game/world/terrain/GroundTextures.h"
#include "game/world/terrain/GroundTileLook.h"
#include "game/world/terrain/KNGround.h"

namespace {

// Position + normal + colour + two texture coordinate sets, in tile units.
struct GroundVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t colour;
  float u0, v0, u1, v1;
};
static_assert(sizeof(GroundVertex) == 44);
constexpr uint32_t kGroundFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2;

constexpr int kFarDistance = 16;

// The tiles drawn this frame: a square ahead of the camera.
struct TileWindow {
  int cameraColumn, cameraRow;
  int firstColumn, lastColumn, firstRow, lastRow;
};

TileWindow WindowAhead(const KNGround& g, const KNCamera& camera) {
  TileWindow w{};
  w.cameraColumn = static_cast<int>(camera.eye[0] - g.originX) / 2;
  w.cameraRow = static_cast<int>(camera.eye[2] - g.originZ) / 2;
  int n = static_cast<int>(camera.distance + 1);
  const int zone = g.zoneType;
  if (zone == 1 || zone == 5)
    n = std::max(n, 6);
  else
    n = camera.pitch > -0.7f ? 13 : std::max(n, 6);
  int h = n + 2;
  const int fx = static_cast<int>(camera.eye[0]) / 128, fz = static_cast<int>(camera.eye[2]) / 128;
  if (fx >= 27 && fx <= 30 && fz >= 21 && fz <= 24) {
    h += camera.pitch > -0.6f ? 10 : camera.pitch > -0.66f ? 4 : camera.pitch > -0.68f ? 3 : 0;
  } else if (camera.pitch > -0.6f) {
    h += 3;
  }
  if (g_ViewDistanceScale > 1.0f) h = static_cast<int>(std::ceil(static_cast<float>(h) * g_ViewDistanceScale));
  const int wc = (static_cast<int>(static_cast<float>(h) * std::cos(camera.yaw)) + 2 * w.cameraColumn) / 2;
  const int wr = (static_cast<int>(static_cast<float>(h) * std::sin(camera.yaw)) + 2 * w.cameraRow) / 2;
  w.firstColumn = wc - h, w.lastColumn = wc + h - 1;
  w.firstRow = wr - h, w.lastRow = wr + h - 1;
  return w;
}

// How wide a tile is drawn along one axis: 1 near the camera; far away every other tile
// is skipped (0) and the others drawn two wide.
int FarSpan(int index, int cameraIndex) {
  const int d = std::abs(index - cameraIndex);
  const bool odd = (cameraIndex & 1) != 0;
  if (d <= kFarDistance + (odd ? 1 : 0)) return 1;
  return (d & 1) == (odd ? 1 : 0) ? 0 : 2;
}

}  // namespace

int KNGround::Render() {
  if (g_HideScenery != 0) return 0;
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  const KNScene* scene = g_CurrentScene;
  RenderDevice* device = g_RenderDevice;
  if (drawEnabled == 0 || camera == nullptr || device == nullptr || device->device == nullptr) return 1;
  if (camera->pitch > 0.4f || (scene != nullptr && scene->Kind == kKindSelectChar)) return 1;

  RestoreSceneLights();
  if (scene != nullptr && scene->Kind == kKindField) SuspendSceneLights();
  BeginTerrainStates(*device);
  const TileWindow window = WindowAhead(*this, *camera);
  for (int row = std::max(window.firstRow, 0); row <= std::min(window.lastRow, kFieldTiles - 1); ++row) {
    const int dz = FarSpan(row, window.cameraRow);
    if (dz == 0) continue;
    for (int column = std::max(window.firstColumn, 0); column <= std::min(window.lastColumn, kFieldTiles - 1);
         ++column) {
      const int dx = FarSpan(column, window.cameraColumn);
      if (dx != 0) DrawTile(*device, column, row, dx, dz);
    }
  }
  if (frameTime - lastEffectTime > 2000) lastEffectTime = frameTime;
  EndTerrainStates(*device);
  RestoreSceneLights();
  return 1;
}

void KNGround::BeginTerrainStates(RenderDevice& device) const {
  D3DXMATRIX scale, translation, world;
  D3DXMatrixScaling(&scale, 2, 0.1f, 2);
  D3DXMatrixTranslation(&translation, originX, 0, originZ);
  const D3DXMATRIX base(device.world);
  D3DXMatrixMultiply(&world, &scale, &base);
  D3DXMatrixMultiply(&world, &world, &translation);
  device.device->SetTransform(D3DTS_WORLD, &world);
  if (wireframe == 1) device.SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  device.SetRenderState(D3DRS_RANGEFOGENABLE, 0);
  device.SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  device.SetRenderState(D3DRS_COLORVERTEX, 1);
  device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device.SetTextureStageState(1, D3DTSS_COLOROP, ZoneHasOverlay(zoneType) ? D3DTOP_MODULATE : D3DTOP_DISABLE);
  device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device.device->SetMaterial(&groundMaterial);
  device.device->SetFVF(kGroundFvf);
}

void KNGround::EndTerrainStates(RenderDevice& device) const {
  device.SetRenderState(D3DRS_COLORVERTEX, 0);
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device.SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  if (wireframe == 1) device.SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}

void KNGround::DrawTile(RenderDevice& device, int column, int row, int dx, int dz) {
  const TileLook look = ChooseTileLook(zoneType, tiles[row][column], frameTime);
  // Once for each corner, drawn or not.
  if (look.lava)
    for (int k = 0; k < 4; ++k) SpawnLavaEffects(column, row);
  // Corners in strip order: (c, r), (c, r + dz), (c + dx, r), (c + dx, r + dz), each with its
  // own height, colour and normal; past the last row or column a corner repeats the edge's.
  const int cs[4] = {column, column, column + dx, column + dx}, rs[4] = {row, row + dz, row, row + dz};
  const float xs[4] = {0, 0, static_cast<float>(dx), static_cast<float>(dx)};
  const float zs[4] = {0, static_cast<float>(dz), 0, static_cast<float>(dz)};
  GroundVertex v[4];
  for (int k = 0; k < 4; ++k) {
    const int c = std::min(cs[k], kFieldTiles - 1), r = std::min(rs[k], kFieldTiles - 1);
    const TerrainTile& corner = tiles[r][c];
    const D3DXVECTOR3& n = normals[r][c];
    v[k] = {static_cast<float>(column) + xs[k], static_cast<float>(corner.heightStep), static_cast<float>(row) + zs[k],
            n.x, n.y, n.z, corner.color, look.uv0[k][0], look.uv0[k][1], look.uv1[k][0], look.uv1[k][1]};
  }
  ApplyRipple(v[0].x, &v[0].y, v[0].z);
  ApplyRipple(v[1].x, &v[1].y, v[1].z);
  ApplyRipple(v[2].x, &v[2].y, v[2].z);
  ApplyRipple(v[3].x, &v[3].y, v[3].z);
  bool visible = false;
  for (int k = 0; k < 4 && !visible; ++k)
    visible = NearViewport(device, D3DXVECTOR3(2 * v[k].x + originX, 0.1f * v[k].y, 2 * v[k].z + originZ), 50);
  if (!visible) return;
  BindEnvTexture(device, 0, look.stage0);
  if (look.stage1 >= 0) {
    device.SetTextureStageState(1, D3DTSS_COLOROP, look.stage1Operation);
    BindEnvTexture(device, 1, look.stage1);
  } else if (!ZoneHasOverlay(zoneType)) {
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  }
  device.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(GroundVertex));
}

void KNGround::ApplyRipple(float x, float* y, float z) const {
  if (rippleStart == 0 || frameTime >= rippleStart + 2000) return;
  const float a = (static_cast<float>(frameTime) - static_cast<float>(rippleStart) - 2000) * rippleStrength * 4 / 2000;
  *y += std::cos((rippleZ - z) * (rippleX - x) / 10 + static_cast<float>(frameTime) / 300) * a;
}
