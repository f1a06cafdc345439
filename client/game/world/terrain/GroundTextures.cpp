// The terrain's texture calls: environment textures of the tiles and the minimap composite.
#include "game/world/terrain/GroundTextures.h"

#include <cstdio>

#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/world/terrain/KNGround.h"

namespace {

// The UI entry drawn for a minimap tile the UI list does not name.
constexpr int kMissingMinimapTile = 13;
constexpr int kMinimapTileSide = 128;

// The UI entry of the minimap tile of field (x, y); the list entry's own extension stands in
// for ours, so a tile may be stored in either container form.
int MinimapTile(TextureManager& textures, int x, int y) {
  char name[32];
  std::snprintf(name, sizeof name, "UI\\m%02d%02d.rnt", x, y);
  const int index = textures.FindUITextureIndex(name);
  return index < 0 ? kMissingMinimapTile : index;
}

}  // namespace

void BindEnvTexture(RenderDevice& device, uint32_t stage, int entry) {
  IDirect3DTexture9* texture =
      g_TextureManager != nullptr ? g_TextureManager->UseTexture(TextureList::Env, entry, kEnvTextureLife) : nullptr;
  device.SetTexture(stage, texture);
}

void KNGround::BuildMinimap() {
  if (g_TextureManager == nullptr) return;
  // Row by row from the southern neighbours; the south row lands at the bottom of the map.
  int minimapTiles[9];
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) minimapTiles[dy * 3 + dx] = MinimapTile(*g_TextureManager, fieldX - 1 + dx, fieldY - 1 + dy);
  if (g_TextureManager->ComposeMinimap(minimapTiles)) return;
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx)
      g_TextureManager->BlitMinimapTile(minimapTiles[dy * 3 + dx], dx * kMinimapTileSide, (2 - dy) * kMinimapTileSide);
}

void FrameMinimapView(const KNGround& ground, float x, float z) {
  UITextureSetEntry* view =
      g_TextureManager != nullptr ? g_TextureManager->SetEntry(TextureManager::kMinimapViewSet, 0) : nullptr;
  if (view == nullptr) return;
  // At the large size one world unit is one pixel of the composite, whose middle tile is
  // the player's field and whose top row is the north.
  const int w = g_MinimapWidth, h = g_MinimapHeight;
  const int scale = 512 / w;
  const float zoom = g_MinimapScale;
  const int px = static_cast<int>(x - ground.originX + 128) / scale;
  const int pz = static_cast<int>(z - ground.originZ + 256) / scale;
  view->x = px - static_cast<int>(static_cast<float>(w) * 0.125f * zoom);
  view->y = static_cast<int>(static_cast<float>(h - pz) - static_cast<float>(h) * 0.125f * zoom) - 4;
  view->width = static_cast<int>(static_cast<float>(w) * 0.25f * zoom);
  view->height = static_cast<int>(static_cast<float>(h) * 0.25f * zoom);
}
