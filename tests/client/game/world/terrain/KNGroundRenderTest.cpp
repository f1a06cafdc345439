// Drawing a field through the recording device: when nothing is drawn, the window ahead of
// the camera with its merged far tiles, the looks of water and lava tiles, the ripple, and
// the point lights kept off while the terrain draws.
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "../WorldFixture.h"
#include "TextureFileWriters.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/render/texture/TextureManager.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNLight.h"
#include "game/world/terrain/GroundTileLook.h"
#include "platform/Random.h"

namespace {

struct Vertex {
  float x, y, z, nx, ny, nz;
  uint32_t colour;
  float u0, v0, u1, v1;
};

// A drawn tile: its four vertices in strip order.
struct DrawnTile {
  Vertex v[4];
  const d3d9::RecordedDraw* draw;
};

class GroundRender : public WorldFixture {
protected:
  void SetUp() override {
    CreateDevice();
    system.recordDraws = true;
    scene = Install(kKindSelectServer);
    KNCamera& camera = Camera();
    camera.lockMode = 1;
    camera.yaw = 0, camera.pitch = -0.8f, camera.distance = 30;
    device->device->BeginScene();
  }
  // Straight down on the whole field, so every tile of the window is on the screen.
  void LookDownOn(const KNGround& ground) {
    const float cx = ground.originX + 64, cz = ground.originZ + 64;
    const D3DXVECTOR3 eye(cx, 400, cz), at(cx, 0, cz), up(0, 0, 1);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 300, 300, 1, 1000);
    device->view = view;
    device->projection = projection;
  }
  void TearDown() override {
    device->device->EndScene();
    g_HideScenery = 0;
    g_HideEffects = 0;
  }

  // Draws the field with the camera's eye over tile (column, row) and returns the tiles by
  // the corner of their first vertex.
  std::map<std::pair<int, int>, DrawnTile> Draw(KNGround& ground, int column, int row, bool ownView = false) {
    if (!ownView) LookDownOn(ground);
    KNCamera& camera = Camera();
    camera.eye[0] = ground.originX + 2.0f * static_cast<float>(column) + 1;
    camera.eye[2] = ground.originZ + 2.0f * static_cast<float>(row) + 1;
    system.ClearDraws();
    ground.FrameMove(0);
    EXPECT_EQ(ground.Render(), 1);
    std::map<std::pair<int, int>, DrawnTile> tiles;
    for (const d3d9::RecordedDraw& draw : system.Draws()) {
      EXPECT_EQ(draw.stride, sizeof(Vertex));
      EXPECT_EQ(draw.type, D3DPT_TRIANGLESTRIP);
      DrawnTile tile{};
      std::memcpy(tile.v, draw.vertices.data(), sizeof tile.v);
      tile.draw = &draw;
      tiles[{static_cast<int>(tile.v[0].x), static_cast<int>(tile.v[0].z)}] = tile;
    }
    return tiles;
  }

  // The effects of the scene's effect layer, newest first.
  template <class T>
  std::vector<T*> Effects() const {
    std::vector<T*> found;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      if (auto* effect = dynamic_cast<T*>(node)) found.push_back(effect);
    return found;
  }

  KNScene* scene = nullptr;
};

TEST_F(GroundRender, NothingIsDrawnLookingUpInCharacterSelectionOrWithSceneryHidden) {
  auto ground = Load(FlatField(16, 16));
  EXPECT_FALSE(Draw(*ground, 20, 20).empty());
  Camera().pitch = 0.41f;
  EXPECT_TRUE(Draw(*ground, 20, 20).empty());
  Camera().pitch = -0.8f;
  scene->Kind = kKindSelectChar;
  EXPECT_TRUE(Draw(*ground, 20, 20).empty());
  scene->Kind = kKindSelectServer;
  g_HideScenery = 1;
  EXPECT_EQ(ground->Render(), 0);
  g_HideScenery = 0;
  ground->drawEnabled = 0;
  EXPECT_TRUE(Draw(*ground, 20, 20).empty());
}

TEST_F(GroundRender, FarTilesAreMergedTwoByTwoAndTheEdgeStaysFlat) {
  terrain::FieldSpec field = FlatField(16, 16);
  for (int r = 0; r < terrain::kTiles; ++r) field.At(63, r).height = 30;
  field.At(38, 20).height = 90;  // under the near corner of the merged tile (37, 20): not used
  auto ground = Load(field);
  const auto tiles = Draw(*ground, 20, 20);
  // Yaw 0: the window lies east of the camera, columns 3..63 and rows 0..52.
  struct Case {
    int column, row;
    bool drawn;
    float width, depth;
  };
  for (const Case c : {Case{36, 20, true, 1, 1}, Case{37, 20, true, 2, 1}, Case{38, 20, false, 0, 0},
                       Case{39, 36, true, 2, 1}, Case{20, 37, true, 1, 2}, Case{20, 38, false, 0, 0},
                       Case{3, 20, true, 2, 1}, Case{2, 20, false, 0, 0}, Case{20, 53, false, 0, 0},
                       Case{4, 4, true, 1, 1}, Case{63, 21, true, 2, 1}}) {
    const auto found = tiles.find({c.column, c.row});
    ASSERT_EQ(found != tiles.end(), c.drawn) << c.column << ", " << c.row;
    if (!c.drawn) continue;
    const Vertex* v = found->second.v;
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, c.width) << c.column << ", " << c.row;
    EXPECT_FLOAT_EQ(v[1].z - v[0].z, c.depth) << c.column << ", " << c.row;
  }
  const Vertex* merged = tiles.at({37, 20}).v;
  EXPECT_FLOAT_EQ(merged[2].y, 0) << "a merged tile takes the heights of its far corners";
  const Vertex* east = tiles.at({63, 21}).v;
  EXPECT_FLOAT_EQ(east[2].x, 65) << "two tiles past the east edge";
  EXPECT_FLOAT_EQ(east[2].y, east[0].y) << "flat";
  EXPECT_FLOAT_EQ(east[0].y, 30);
  // The world matrix turns tile units into the field's world units.
  const D3DMATRIX& world = tiles.begin()->second.draw->world;
  EXPECT_FLOAT_EQ(world._11, 2);
  EXPECT_FLOAT_EQ(world._22, 0.1f);
  EXPECT_FLOAT_EQ(world._41, 2048);
}

TEST_F(GroundRender, TilesOffTheScreenAreNotDrawn) {
  auto ground = Load(FlatField(0, 0));
  const D3DXVECTOR3 eye(20, 30, 20), at(20, 0, 40), up(0, 1, 0);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 800.0f / 600.0f, 1, 500);
  device->view = view;
  device->projection = projection;
  Camera().yaw = 3.14159265f / 2;  // looking north
  const auto tiles = Draw(*ground, 10, 10, true);
  EXPECT_TRUE(tiles.count({10, 20}) == 1) << "ahead";
  EXPECT_TRUE(tiles.count({10, 2}) == 0) << "behind the eye";
}

TEST_F(GroundRender, ARippleStartsLowAtItsCrestsAndSettlesAfterTwoSeconds) {
  auto ground = Load(FlatField(0, 0, 50));
  timer.SetServerTime(100000);
  ground->rippleStart = 100000;
  ground->rippleStrength = 2;
  ground->rippleX = 20, ground->rippleZ = 20;
  auto tiles = Draw(*ground, 20, 20);
  // Along x = 20 the pattern's phase is frameTime / 300 everywhere.
  const float crest = std::cos(100000.0f / 300);
  EXPECT_NEAR(tiles.at({20, 24}).v[0].y, 50 - 8 * crest, 1e-3) << "0.8 world units at a crest";
  clock.Advance(1000);
  tiles = Draw(*ground, 20, 20);
  EXPECT_NEAR(tiles.at({20, 24}).v[0].y, 50 - 4 * std::cos(101000.0f / 300), 1e-3);
  clock.Advance(1000);
  tiles = Draw(*ground, 20, 20);
  EXPECT_FLOAT_EQ(tiles.at({20, 24}).v[0].y, 50);
}

TEST_F(GroundRender, WaterScrollsOverItsBaseInTheWaterZones) {
  terrain::FieldSpec field = FlatField(3, 30);  // zone 1
  field.At(22, 20).base = 28;                  // entry 38
  auto ground = Load(field);
  timer.SetServerTime(52500);
  const auto tiles = Draw(*ground, 20, 20);
  const DrawnTile& water = tiles.at({22, 20});
  EXPECT_EQ(water.draw->stage1ColorOp, static_cast<uint32_t>(D3DTOP_MODULATE2X));
  EXPECT_FLOAT_EQ(water.v[0].v1, 0.25f);
  EXPECT_FLOAT_EQ(water.v[1].v1, 1.25f);
  EXPECT_FLOAT_EQ(water.v[2].u1, 1);
  EXPECT_EQ(tiles.at({23, 20}).draw->stage1ColorOp, static_cast<uint32_t>(D3DTOP_DISABLE));
}

// Lava throws up effects as it is drawn, from the game's seeded random numbers: short
// sparks rising from any lava tile, and at most every two seconds, on even columns of rows
// that are multiples of three, a pair of floating embers with a fire under some of them.
TEST_F(GroundRender, SeededLavaThrowsSparksEmbersAndFire) {
  terrain::FieldSpec field = FlatField(3, 30, 20);  // zone 1
  for (terrain::TileSpec& tile : field.tiles) tile.base = 160;  // entry 170, lava
  for (int r = 0; r < terrain::kTiles; ++r) field.At(5, r).base = 5;  // one column of plain ground
  auto ground = Load(field);
  ASSERT_EQ(ground->zoneType, 1);
  timer.SetServerTime(100000);
  platform::srand(2024);
  ASSERT_FALSE(Draw(*ground, 20, 20).empty());

  // The tile an effect stands over: P = (2c + origin + 0.5, 1.5 + height, 2r + origin + 0.5),
  // x and z moved by up to 0.1 for a spark.
  auto tileOf = [&](float x, float z, float slack) {
    const float c = (x - ground->originX - 0.5f) / 2, r = (z - ground->originZ - 0.5f) / 2;
    EXPECT_NEAR(c, std::round(c), slack / 2 + 1e-3f);
    EXPECT_NEAR(r, std::round(r), slack / 2 + 1e-3f);
    return std::pair<int, int>(static_cast<int>(std::round(c)), static_cast<int>(std::round(r)));
  };
  const float baseHeight = 2.0f + 1.5f;
  int sparks = 0, embers = 0, embersWithFire = 0;
  std::map<std::pair<int, int>, int> emberM;  // tile -> m of its embers
  for (const KNEffectBillBoard* board : Effects<KNEffectBillBoard>()) {
    EXPECT_EQ(board->additiveBlend, 1);
    EXPECT_EQ(board->x, board->motionBase[0]);
    EXPECT_EQ(board->height, board->motionBase[1]);
    EXPECT_EQ(board->z, board->motionBase[2]);
    EXPECT_EQ(board->frameCount, 1);
    EXPECT_EQ(board->frameDuration, 80);
    if (board->texture == 0) {
      ++sparks;
      EXPECT_NE(tileOf(board->x, board->z, 0.1f).first, 5) << "plain ground throws nothing";
      EXPECT_FLOAT_EQ(board->height, baseHeight);
      EXPECT_EQ(board->life, 1000);
      const float m = std::round((board->size[1] - 0.02f) / 0.6f);
      EXPECT_NEAR(board->size[1], 0.6f * m + 0.02f, 1e-5f);
      EXPECT_NEAR(board->size[0], 0.19f * m + 0.02f, 1e-5f);
      EXPECT_EQ(board->growth[0], 0.0001f);
      EXPECT_EQ(board->vertices[0].colour, 0xFFFFAA00u);
      EXPECT_EQ(board->motionMode, 1);
      EXPECT_EQ(board->motionHeight, 0.7f);
      continue;
    }
    ASSERT_TRUE(board->texture == 56 || board->texture == 60) << board->texture;
    ++embers;
    const auto tile = tileOf(board->x, board->z, 0.1f);
    EXPECT_EQ(tile.first % 2, 0);
    EXPECT_EQ(tile.second % 3, 0);
    const float mf = std::round((board->height - baseHeight - 1.5f) / 0.2f);
    const int m = static_cast<int>(mf);
    ASSERT_GE(m, 0);
    ASSERT_LT(m, 7);
    emberM[tile] = m;
    EXPECT_EQ(board->life, 20000);
    EXPECT_EQ(board->size[0], board->texture == 56 ? 0.2f : 0.07f);
    EXPECT_EQ(board->growth[0], 0.0f);
    EXPECT_EQ(board->vertices[0].colour, board->texture == 56 ? 0xFFFFAA00u : 0xFFFFFF00u);
    EXPECT_EQ(board->motionMode, m % 3 + 6);
    EXPECT_NEAR(board->motionRadius, 0.3f * mf + 3, 1e-5f);
    EXPECT_NEAR(board->motionHeight, 0.05f * mf + 0.2f, 1e-5f);
    EXPECT_NEAR(board->motionFrequency, 0.1f * mf + 1.5f, 1e-5f);
    embersWithFire += m < 3;
  }
  const std::vector<KNSkillFire*> fires = Effects<KNSkillFire>();
  for (const KNSkillFire* fire : fires) {
    EXPECT_EQ(fire->kind, 1);
    EXPECT_EQ(fire->Target, nullptr);
    EXPECT_EQ(fire->flameColour, 0xFFFFFFFFu);
    EXPECT_EQ(fire->decalColour, 0x22331100u);
    EXPECT_EQ(fire->life, 2400u);
    EXPECT_FLOAT_EQ(fire->height, baseHeight);
    const auto found = emberM.find(tileOf(fire->x, fire->z, 0.1f));
    ASSERT_NE(found, emberM.end()) << "a fire burns under embers";
    EXPECT_LT(found->second, 3);
  }
  // Seeded, the draw throws each kind at least once.
  EXPECT_GT(sparks, 0);
  EXPECT_GT(embers, 0);
  EXPECT_EQ(embers % 2, 0) << "embers come in pairs";
  EXPECT_EQ(static_cast<int>(fires.size()) * 2, embersWithFire);
  EXPECT_FALSE(fires.empty());
  EXPECT_EQ(ground->lastEffectTime, 100000u);

  // Within two seconds of the last round only sparks are thrown.
  const size_t before = Effects<KNEffect>().size();
  clock.Advance(1500);
  Draw(*ground, 20, 20);
  const std::vector<KNEffectBillBoard*> later = Effects<KNEffectBillBoard>();
  const size_t added = Effects<KNEffect>().size() - before;
  EXPECT_GT(added, 0u);
  for (size_t i = 0; i < added; ++i) EXPECT_EQ(later[i]->texture, 0);

  // The fire ends after its life; hidden effects are not thrown at all.
  clock.Advance(1000);
  for (KNSkillFire* fire : fires) fire->FrameMove(0);
  for (KNSkillFire* fire : fires) EXPECT_EQ(fire->Removed, 1);
  g_HideEffects = 1;
  const size_t hidden = Effects<KNEffect>().size();
  clock.Advance(5000);
  Draw(*ground, 20, 20);
  g_HideEffects = 0;
  EXPECT_EQ(Effects<KNEffect>().size(), hidden);
}

TEST(ChooseTileLook, PicksTexturesByZoneAndBaseNumber) {
  TerrainTile tile{};
  struct Case {
    int zone, base, stage0, stage1;
    uint32_t operation;
  };
  for (const Case c : {Case{0, 5, 15, 256 + 7, D3DTOP_MODULATE}, Case{3, 5, 15, 263, D3DTOP_MODULATE},
                       Case{5, 5, 15, -1, D3DTOP_DISABLE}, Case{1, 28, 130, 344, D3DTOP_MODULATE2X},
                       Case{2, 29, 131, 344, D3DTOP_MODULATE2X}, Case{1, 53, 131, 349, D3DTOP_MODULATE2X},
                       Case{2, 54, 130, 350, D3DTOP_MODULATE2X}, Case{1, 160, 170, -1, D3DTOP_DISABLE},
                       Case{1, 5, 15, -1, D3DTOP_DISABLE}, Case{0, 255, 265, 263, D3DTOP_MODULATE}}) {
    tile.baseTexture = static_cast<uint8_t>(c.base);
    tile.overlayTexture = 7;
    const TileLook look = ChooseTileLook(c.zone, tile, 2500);
    EXPECT_EQ(look.stage0, c.stage0) << c.zone << "/" << c.base;
    EXPECT_EQ(look.stage1, c.stage1) << c.zone << "/" << c.base;
    EXPECT_EQ(look.stage1Operation, c.operation) << c.zone << "/" << c.base;
  }
  tile.baseTexture = 160;
  tile.baseOrientation = 1;
  const TileLook lava = ChooseTileLook(2, tile, 2500);
  EXPECT_TRUE(lava.lava);
  EXPECT_FLOAT_EQ(lava.uv0[0][0], 1.25f) << "orientation 1 starts at (1, 0), scrolled by a quarter";
  tile.baseOrientation = 200;  // beyond the table
  tile.overlayOrientation = 17;
  const TileLook odd = ChooseTileLook(0, tile, 0);
  EXPECT_FLOAT_EQ(odd.uv0[1][1], 1) << "orientation 0";
  EXPECT_FLOAT_EQ(odd.uv1[0][0], 1);
  EXPECT_FLOAT_EQ(odd.uv1[0][1], 0.5f);
}

TEST_F(GroundRender, TheSceneLightsAreOffOnlyWhileTheTerrainDraws) {
  scene->Kind = kKindField;
  auto ground = Load(FlatField(0, 0));
  KNLight light(2, D3DCOLORVALUE{1, 1, 1, 1}, 4);
  light.SetPosition(41, 0, 41);
  light.FrameMove(0);
  SelectNearestLights();
  const auto tiles = Draw(*ground, 20, 20);
  ASSERT_FALSE(tiles.empty());
  for (const auto& [corner, tile] : tiles)
    for (int i = 2; i < 8; ++i) ASSERT_FALSE(tile.draw->lightsEnabled[static_cast<size_t>(i)]);
  BOOL on = 0;
  device->device->GetLightEnable(2, &on);
  EXPECT_EQ(on, 1);
}

// Tiles draw with their environment textures: base byte + 10 on stage 0, the overlay's
// 256 + byte on stage 1; an entry the list leaves empty draws untextured; each use is stamped.
TEST_F(GroundRender, TilesBindTheirEnvironmentTexturesAndStampTheirUse) {
  folder.Write("Env/EnvTextureList3.bin",
               Bytes(texturefiles::WriteTextureList({{10, "Env\\grass.rnt", 'N'}, {300, "Env\\grass.rnt", 'N'}}, 512)));
  ASSERT_EQ(g_TextureManager->InitTextureLists(), 1);
  terrain::FieldSpec field = FlatField(16, 16);
  for (terrain::TileSpec& tile : field.tiles) tile.overlay = 44;
  field.At(21, 20).base = 1;
  auto ground = Load(field);
  ASSERT_EQ(ground->zoneType, 0);
  const auto tiles = Draw(*ground, 20, 20);
  IDirect3DTexture9* base = g_TextureManager->Handle(TextureList::Env, 10);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(tiles.at({20, 20}).draw->texture0, base);
  EXPECT_EQ(tiles.at({20, 20}).draw->texture1, g_TextureManager->Handle(TextureList::Env, 300));
  EXPECT_NE(tiles.at({20, 20}).draw->texture1, nullptr);
  EXPECT_EQ(tiles.at({21, 20}).draw->texture0, nullptr) << "entry 11 names no file";
  EXPECT_EQ(g_TextureManager->Entry(TextureList::Env, 10)->timeToLive, kEnvTextureLife);
  EXPECT_EQ(g_TextureManager->Entry(TextureList::Env, 300)->timeToLive, kEnvTextureLife);
}

}  // namespace
