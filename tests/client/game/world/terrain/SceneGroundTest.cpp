// The scene's ground queries over fixture fields written by the tools: which loaded field
// answers a point, the answers outside them, the movement-window lookups and the cursor
// pick's preference for the field nearest the player's height.
#include <cmath>
#include <limits>

#include "../WorldFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/MoveWindow.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/scenery/KNSea.h"

namespace {

// Field 16/16 with its four neighbours linked, each flat at its own height (tenths), every
// edge free so that no cell is blocked.
class SceneGround : public WorldFixture {
protected:
  SceneGround() {
    folder.Write("Env/fields.txt", terrain::WriteFieldEdges({{16, 16, 2, 2, 2, 2}, {15, 16, 2, 2, 2, 2},
                                                             {17, 16, 2, 2, 2, 2}, {16, 15, 2, 2, 2, 2},
                                                             {16, 17, 2, 2, 2, 2}}));
    scene = Install(kKindSelectServer);
  }
  ~SceneGround() override {
    Camera().SetTarget(nullptr);
    scene->Ground = nullptr;
    scene->Player = nullptr;
  }
  // Loads field 16/16 at `height` as the scene's ground and the neighbours given as
  // (edge, height) pairs.
  void LoadFields(int8_t height, std::initializer_list<std::pair<int, int8_t>> neighbours) {
    ground = Load(FlatField(16, 16, height));
    scene->Ground = ground.get();
    for (const auto& [edge, h] : neighbours) {
      static constexpr int kDx[4] = {-1, 1, 0, 0}, kDz[4] = {0, 0, -1, 1};
      auto& field = fields[static_cast<size_t>(edge)];
      field = Load(FlatField(static_cast<uint8_t>(16 + kDx[edge]), static_cast<uint8_t>(16 + kDz[edge]), h));
      KNGround** links[4] = {&ground->westField, &ground->eastField, &ground->southField, &ground->northField};
      *links[edge] = field.get();
    }
  }
  void LoadAllFields() {
    LoadFields(10, {{KNGround::kWest, 20}, {KNGround::kEast, 30}, {KNGround::kSouth, 40}, {KNGround::kNorth, 50}});
  }

  KNScene* scene = nullptr;
  std::unique_ptr<KNGround> ground;
  std::unique_ptr<KNGround> fields[4];
};

TEST_F(SceneGround, TheCurrentFieldAnswersFirstThenTheNeighbourHoldingThePoint) {
  LoadAllFields();
  struct Case {
    float x, z, height;
  };
  // Field 16/16 covers 2048 <= x, z < 2176.
  for (const Case c : {Case{2100, 2100, 1}, Case{2048, 2048, 1}, Case{2175.9f, 2175.9f, 1}, Case{2176, 2100, 3},
                       Case{2047.9f, 2100, 2}, Case{2100, 2047.5f, 4}, Case{2100, 2176, 5}, Case{1920, 2100, 2},
                       Case{2303.9f, 2100, 3}, Case{2176, 2176, kOutsideField}, Case{2047, 2047, kOutsideField},
                       Case{1919.9f, 2100, kOutsideField}, Case{0, 0, kOutsideField}}) {
    EXPECT_FLOAT_EQ(scene->GetGroundHeight(c.x, c.z), c.height) << c.x << ", " << c.z;
    float colour[4] = {0, 0, 0, 0};
    scene->GetGroundColor(colour, c.x, c.z);
    if (c.height == kOutsideField) {
      for (float channel : colour) EXPECT_FLOAT_EQ(channel, 1.0f) << c.x << ", " << c.z;
    }
  }
  scene->Ground = nullptr;
  EXPECT_FLOAT_EQ(scene->GetGroundHeight(2100, 2100), kOutsideField) << "no field loaded";
}

TEST_F(SceneGround, ColoursAndGroundKindsComeFromTheFieldHoldingThePoint) {
  LoadAllFields();
  fields[KNGround::kEast]->tiles[50][0].color = 0xFF804020;
  fields[KNGround::kEast]->cellMarks[100][1] = 1;
  float expected[4], colour[4];
  fields[KNGround::kEast]->GetColor(2177, 2148, expected);
  scene->GetGroundColor(colour, 2177, 2148);
  for (int channel = 0; channel < 4; ++channel) EXPECT_FLOAT_EQ(colour[channel], expected[channel]);

  struct Case {
    float x, z;
    uint8_t kind;
  };
  for (const Case c : {Case{2177.5f, 2148.5f, 1}, Case{2100, 2100, 3}, Case{2176, 2176, 0}, Case{-5, 7, 0}})
    EXPECT_EQ(KNScene::GetTileValue(c.x, c.z), c.kind) << c.x << ", " << c.z;

  // Tile colours are written in the first field holding the point, two units a tile.
  SetGroundColor(2176.5f, 2101.9f, 0xFF112233);
  EXPECT_EQ(fields[KNGround::kEast]->tiles[26][0].color, 0xFF112233u);
  SetGroundColor(2175.9f, 2049, 0xFF445566);
  EXPECT_EQ(ground->tiles[0][63].color, 0xFF445566u);
  SetGroundColor(2176, 2176, 0xFF000000);  // no field: nothing to write

  g_CurrentScene = nullptr;
  EXPECT_EQ(KNScene::GetTileValue(2100, 2100), 0) << "the queries of the current scene need one";
  SetGroundColor(2100, 2100, 0xFF000000);
}

TEST_F(SceneGround, WaterAreasAnswerWithTheirLevelOrTheirMovingSurface) {
  LoadAllFields();
  KNSea sea;
  sea.height = 2.5f;
  sea.waveClock = 3000;
  sea.waterRect[0] = 2180, sea.waterRect[1] = 2090, sea.waterRect[2] = 2200, sea.waterRect[3] = 2110;
  fields[KNGround::kEast]->seas[3] = &sea;

  float level = -1;
  EXPECT_EQ(scene->GetWaterHeight(2190, 2100, 1.0f, &level), 1);
  EXPECT_FLOAT_EQ(level, 2.5f);
  level = -1;
  EXPECT_EQ(scene->GetWaterHeight(2190, 2100, 2.5f, &level), 0) << "level not above the height";
  EXPECT_EQ(scene->GetWaterHeight(2200, 2100, 1.0f, &level), 0) << "right edge outside";
  EXPECT_EQ(scene->GetWaterHeight(2100, 2100, 1.0f, &level), 0) << "the current field has no water";
  EXPECT_FLOAT_EQ(level, -1);

  float wave = 7;
  const float expected = fields[KNGround::kEast]->GetWaterHeight(&wave, 2190.5f, 2100);
  wave = 7;
  EXPECT_FLOAT_EQ(scene->GetWaveHeight(&wave, 2190.5f, 2100), expected);
  EXPECT_FLOAT_EQ(wave, expected);
  EXPECT_NE(expected, 2.5f) << "the surface moves";
  for (const auto& [x, z] : {std::pair{2100.0f, 2100.0f}, std::pair{2176.0f, 2176.0f}}) {
    wave = 7;
    EXPECT_FLOAT_EQ(scene->GetWaveHeight(&wave, x, z), kNoWater) << x << ", " << z;
    EXPECT_FLOAT_EQ(wave, 7) << "left alone";
  }
  fields[KNGround::kEast]->seas[3] = nullptr;
}

class MoveWindowQueries : public SceneGround {
protected:
  MoveWindowQueries() {
    g_MoveOriginX = 2048, g_MoveOriginZ = 1920;
    for (int row = 0; row < kMoveWindowSide; ++row)
      for (int column = 0; column < kMoveWindowSide; ++column)
        scene->MoveWindow[row][column] = static_cast<int8_t>((row * 7 + column * 3) % 120);
  }
  ~MoveWindowQueries() override { g_MoveOriginX = g_MoveOriginZ = 0; }
  int8_t At(int row, int column) const { return scene->MoveWindow[row][column]; }
};

TEST_F(MoveWindowQueries, TheCellIsClampedIntoTheWindowBeforeItBecomesAnInteger) {
  constexpr float kInf = std::numeric_limits<float>::infinity(), kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, z;
    int row, column;
  };
  for (const Case c : {Case{2100.7f, 2000.2f, 80, 52}, Case{2048, 1920, 0, 0}, Case{2038, 2000, 80, 0},
                       Case{2048 + 300, 2000, 80, 255}, Case{2100, 1920 + 255.9f, 255, 52}, Case{2100, 1e20f, 255, 52},
                       Case{-1e20f, 2000, 80, 0}, Case{kInf, -kInf, 0, 255}, Case{kNaN, kNaN, 0, 0},
                       Case{2047.5f, 1919.5f, 0, 0}})
    EXPECT_EQ(scene->GetMoveAttribute(c.x, c.z), At(c.row, c.column)) << c.x << ", " << c.z;
}

TEST_F(MoveWindowQueries, WaterLevelAboveComparesTheWindowGroundOfTheCurrentScene) {
  LoadAllFields();
  KNSea sea;
  sea.height = 2.0f;
  sea.waterRect[0] = 2090, sea.waterRect[1] = 2090, sea.waterRect[2] = 2110, sea.waterRect[3] = 2110;
  ground->seas[0] = &sea;
  const int row = 2095 - 1920, column = 2095 - 2048;
  struct Case {
    int8_t cell;
    int answer;
  };
  for (const Case c : {Case{10, 1}, Case{19, 1}, Case{20, 0}, Case{kBlockedCell, 0}, Case{-30, 1}}) {
    scene->MoveWindow[row][column] = c.cell;
    float level = -1;
    EXPECT_EQ(GetWaterLevelAbove(2095.5f, 2095.5f, &level), c.answer) << int{c.cell};
    EXPECT_FLOAT_EQ(level, c.answer == 1 ? 2.0f : -1.0f) << int{c.cell};
  }
  g_CurrentScene = nullptr;
  float level = -1;
  EXPECT_EQ(GetWaterLevelAbove(2095.5f, 2095.5f, &level), 0);
  ground->seas[0] = nullptr;
}

// The cursor looks down a slanted ray that crosses a neighbour (flat at its height) 10 units
// before the seam and meets field 16/16 (flat at 0) 10 units after it; the followed player
// stands on the seam, so both fields' walk cells lie in reach of the pick.
struct PickCase {
  const char* what;
  int edge;        // kWest or kEast
  int8_t tenths;   // the neighbour's height
  float player;    // the player's height; NaN for no player
  bool neighbour;  // the neighbour's hit wins; else the current field's
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.what; }

class GroundPreference : public SceneGround, public ::testing::WithParamInterface<PickCase> {};

TEST_P(GroundPreference, PrefersTheFieldWhoseHitLiesNearestThePlayersHeight) {
  const PickCase& c = GetParam();
  CreateDevice();
  LoadFields(0, {{c.edge, c.tenths}});
  const float neighbourHeight = static_cast<float>(c.tenths) * 0.1f;
  const float seam = c.edge == KNGround::kWest ? 2048 : 2176, inward = c.edge == KNGround::kWest ? 1 : -1;
  const float z = 2100.5f, groundHit = seam + 10 * inward;
  // From the ground hit back up: 20 units across for the neighbour's height, up to 20 high.
  const float run = 20 * 20 / neighbourHeight;
  const D3DXVECTOR3 eye(groundHit - run * inward, 20, z), at(groundHit, 0, z);
  device->SetView(&eye.x, &at.x);
  SCursor cursor;
  g_SCursor = &cursor;
  cursor.x = 400, cursor.y = 300;
  KNHuman player;
  player.x = seam, player.z = z;
  Camera().SetTarget(&player);
  Camera().pitch = -0.5f;
  if (!std::isnan(c.player)) {
    player.height = c.player;
    scene->Player = &player;
  }

  D3DXVECTOR3 out(1, 2, 3);
  const D3DXVECTOR3 pick = scene->PickGround(&out);
  EXPECT_EQ(out, pick);
  if (std::isnan(c.player)) {
    EXPECT_EQ(pick, D3DXVECTOR3(0, kOutsideField, 0)) << "without a player no hit is near enough";
  } else if (c.neighbour) {
    EXPECT_NEAR(pick.x, seam - 10 * inward, 1e-3);
    EXPECT_FLOAT_EQ(pick.y, neighbourHeight);
  } else {
    EXPECT_NEAR(pick.x, groundHit, 1e-3);
    EXPECT_FLOAT_EQ(pick.y, 0);
  }
  g_SCursor = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroundPreference,
    ::testing::Values(PickCase{"OnTheCurrentField", KNGround::kEast, 100, 0.5f, false},
                      PickCase{"OnTheNeighbour", KNGround::kEast, 100, 10, true},
                      PickCase{"NearerTheNeighbour", KNGround::kEast, 100, 6, true},
                      PickCase{"NearerTheCurrentField", KNGround::kEast, 100, 3, false},
                      // Both within 4: the current field's hit, nearer, stays against x + 1 ...
                      PickCase{"EastOnlyWhenNearer", KNGround::kEast, 50, 2, false},
                      // ... but the x - 1 neighbour takes any hit within 4 of the player.
                      PickCase{"WestWithinFour", KNGround::kWest, 50, 2, true},
                      PickCase{"WestFarBelow", KNGround::kWest, 100, 0, false},
                      PickCase{"NoPlayer", KNGround::kEast, 100, std::numeric_limits<float>::quiet_NaN(), false}),
    [](const auto& param) { return std::string(param.param.what); });

TEST_F(SceneGround, WithoutAFieldThePickIsNothing) {
  D3DXVECTOR3 out(1, 2, 3);
  EXPECT_EQ(scene->PickGround(&out), D3DXVECTOR3(0, kOutsideField, 0));
  EXPECT_EQ(out, D3DXVECTOR3(0, kOutsideField, 0));
}

}  // namespace
