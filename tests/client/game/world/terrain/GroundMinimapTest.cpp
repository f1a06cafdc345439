// The field's minimap: the tiles of the field and its eight neighbours looked up in the UI
// list and copied into the composite, and the view rectangle framed around the player.
#include <cstring>

#include "../WorldFixture.h"
#include "TextureFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/render/texture/TextureManager.h"
#include "platform/d3d9/Formats.h"

namespace {

constexpr uint32_t kRed = 0xFFC02020, kBlue = 0xFF2020C0;

D3DCOLOR Texel(IDirect3DTexture9* texture, uint32_t x, uint32_t y) {
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  D3DLOCKED_RECT rect;
  if (FAILED(texture->LockRect(0, &rect, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
  const auto* row = static_cast<const uint8_t*>(rect.pBits) + static_cast<size_t>(y) * static_cast<uint32_t>(rect.Pitch);
  const D3DCOLOR colour = d3d9::ReadPixel(desc.Format, row + x * d3d9::DescribeFormat(desc.Format).bytesPerBlock);
  texture->UnlockRect(0);
  return colour;
}

class GroundMinimap : public WorldFixture {
protected:
  void SetUp() override {
    CreateDevice();
    std::string error;
    for (const auto& [name, colour] : {std::pair{"UI/m1515.rnt", kRed}, std::pair{"UI/m1717.rnt", kBlue}})
      folder.Write(name, Bytes(texturefiles::WriteRnt(texturefiles::WriteTga(128, 128, std::vector<uint32_t>(128 * 128, colour)), error)));
    folder.Write("UI/UITextureListN.bin",
                 Bytes(texturefiles::WriteTextureList({{13, "UI\\minimap.rnt", 'A'}, {20, "UI\\m1515.rnt", 'A'},
                                                       {21, "UI\\m1717.rnt", 'A'}}, 512)));
    ASSERT_EQ(g_TextureManager->InitTextureLists(), 1);
    scene = Install(kKindField);
    ground = Load(FlatField(16, 16));
  }
  void TearDown() override {
    scene->Ground = nullptr;
    scene->Player = nullptr;
    g_MinimapScale = 0.6f;
  }
  IDirect3DTexture9* UI(int index) const { return g_TextureManager->Handle(TextureList::UI, index); }

  KNScene* scene = nullptr;
  std::unique_ptr<KNGround> ground;
};

// Without a double-resolution tile the tiles are copied one by one: the south-west
// neighbour's at the bottom left, the north-east one's at the top right, and neighbours the
// list does not name take the fallback tile.
TEST_F(GroundMinimap, NeighbourTilesLandByCompassWithTheFallbackForMissingOnes) {
  for (const int side : {512, 256}) {
    g_MinimapWidth = g_MinimapHeight = side;
    ground->BuildMinimap();
    IDirect3DTexture9* composite = UI(TextureManager::kMinimapTexture);
    ASSERT_NE(composite, nullptr);
    const uint32_t cell = static_cast<uint32_t>(side) / 4;
    EXPECT_EQ(Texel(composite, 5, 2 * cell + 5), kRed) << side;
    EXPECT_EQ(Texel(composite, 2 * cell + 5, 5), kBlue) << side;
    EXPECT_EQ(Texel(composite, cell + 5, cell + 5), Texel(UI(13), side == 512 ? 5 : 10, side == 512 ? 5 : 10)) << side;
    EXPECT_NE(Texel(UI(13), 5, 5), kRed);
  }
}

// The view rectangle follows the player on the scene's current field only.
TEST_F(GroundMinimap, TheViewFramesThePlayerAtTheMinimapZoom) {
  KNHuman player;
  player.x = ground->originX + 10, player.z = ground->originZ + 20;
  scene->Player = &player;
  struct Case {
    int side;
    float zoom;
    int x, y, width, height;
  };
  for (const Case c : {Case{512, 0.6f, 100, 193, 76, 76}, Case{256, 0.6f, 50, 94, 38, 38}, Case{512, 1.5f, 42, 136, 192, 192}}) {
    g_MinimapWidth = g_MinimapHeight = c.side;
    g_MinimapScale = c.zoom;
    scene->Ground = ground.get();
    ground->FrameMove(0);
    const UITextureSetEntry* view = g_TextureManager->SetEntry(TextureManager::kMinimapViewSet, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->x, c.x) << c.side << " " << c.zoom;
    EXPECT_EQ(view->y, c.y) << c.side << " " << c.zoom;
    EXPECT_EQ(view->width, c.width) << c.side << " " << c.zoom;
    EXPECT_EQ(view->height, c.height) << c.side << " " << c.zoom;
  }
  const UITextureSetEntry before = *g_TextureManager->SetEntry(TextureManager::kMinimapViewSet, 0);
  player.x += 30;
  scene->Ground = nullptr;
  ground->FrameMove(0);
  EXPECT_EQ(g_TextureManager->SetEntry(TextureManager::kMinimapViewSet, 0)->x, before.x) << "not the current field";
  scene->Ground = ground.get();
  scene->Player = nullptr;
  ground->FrameMove(0);
  EXPECT_EQ(g_TextureManager->SetEntry(TextureManager::kMinimapViewSet, 0)->x, before.x) << "no player";
}

}  // namespace
