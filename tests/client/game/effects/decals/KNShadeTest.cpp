// The ground decal on the recording device: its grid and 16-bit indices, centring, draping
// over tiles, raised cells and neighbour fields, the fades and the clear far corner,
// endless shadows, the shadow rules and hide options, and the states it draws with.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../EffectFixture.h"
#include "game/core/Log.h"
#include "game/effects/decals/KNShade.h"
#include "game/world/terrain/KNGround.h"

namespace {

using effect_testing::EffectFixture;

class Shade : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    ground->fieldX = ground->fieldY = 0;
    scene->Ground = ground.get();
  }
  void TearDown() override {
    scene->Ground = nullptr;
    g_ZoneType = 0;
    EffectFixture::TearDown();
  }
  // Every tile of a field at one height (tenths), its fine cells the same.
  static void Level(KNGround& g, int8_t tenths) {
    for (auto& row : g.tiles)
      for (TerrainTile& t : row) t.heightStep = tenths;
    for (auto& row : g.walkHeights)
      for (int8_t& h : row) h = tenths;
  }
  KNShade* Make(int n) { return CreateEffect<KNShade>(n, 7, 1.f); }

  std::unique_ptr<KNGround> ground = std::make_unique<KNGround>();
};

TEST_F(Shade, GridsHaveTwoTrianglesPerCellAndAtLeastTwoCellsASide) {
  struct Case {
    int asked, n, vertices, indices;
  };
  for (const Case& c : {Case{1, 2, 9, 24}, Case{2, 2, 9, 24}, Case{3, 3, 16, 54}, Case{255, 255, 65536, 390150}}) {
    const KNShade s(c.asked, 7, 1.f);
    EXPECT_EQ(s.gridCells, c.n);
    EXPECT_EQ(s.vertexCount, c.vertices);
    EXPECT_EQ(s.indexCount, c.indices);
    EXPECT_EQ(s.indices[static_cast<size_t>(c.indices - 1)], c.n * (c.n + 1) - 1) << "the last cell ends on b";
    EXPECT_EQ(s.indices[static_cast<size_t>(c.indices - 2)], c.vertices - 1) << "and passes the last vertex";
  }
  const KNShade two(2, 7, 1.f);
  const uint16_t first[] = {0, 3, 1, 3, 4, 1, 1, 4, 2, 4, 5, 2};
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(two.indices[i], first[i]) << i;
  for (int i = 0; i < two.vertexCount; ++i) EXPECT_EQ(two.vertices[i].colour, 0xFFFFFFFFu);
}

TEST_F(Shade, MoreCellsThanSixteenBitIndicesReachGiveAnEmptyShade) {
  KNShade* s = Make(256);
  EXPECT_EQ(s->vertices, nullptr);
  EXPECT_EQ(s->indices, nullptr);
  EXPECT_EQ(s->SetPosition(10, 10), 0);
  EXPECT_EQ(s->FrameMove(1), 0);
  s->SetColor(0xFF000000);
  s->Render();
  EXPECT_TRUE(system.Draws().empty());
  LogClose();
  EXPECT_NE(Log().find("256 cells per side"), std::string::npos);
  LogOpen();
}

TEST_F(Shade, TheGridIsCentredOnItsPoint) {
  struct Case {
    int n;
    float at;
    float first;  // x of the first column (and z of the first row)
  };
  // n = 2 sits on the nearer cell edges; larger grids start half - 1 cells left of the cell.
  const Case cases[] = {{2, 5.5f, 4}, {2, 5.0f, 2}, {2, 4.5f, 2}, {2, -5.5f, -8}, {7, 5.0f, 0},
                        {7, 5.5f, 0}, {7, 0.5f, -4}, {7, -0.5f, -6}};
  for (const Case& c : cases) {
    KNShade* s = Make(c.n);
    ASSERT_EQ(s->SetPosition(c.at, c.at), 1);
    const EffectVertex& v0 = s->vertices[0];
    const EffectVertex& last = s->vertices[static_cast<size_t>(s->vertexCount - 1)];
    EXPECT_FLOAT_EQ(v0.x, c.first) << "n " << c.n << " at " << c.at;
    EXPECT_FLOAT_EQ(v0.z, c.first);
    EXPECT_FLOAT_EQ(last.x, c.first + 2.f * static_cast<float>(c.n));
    // The texture spans 2n units centred on the point whatever the grid offset.
    EXPECT_FLOAT_EQ(v0.u, (c.first - c.at) / (2.f * static_cast<float>(c.n)) - 0.5f);
    EXPECT_FLOAT_EQ(last.u - v0.u, 1.0f);
    EXPECT_FLOAT_EQ(s->x, c.at);
  }
}

TEST_F(Shade, VerticesTakeTheGroundHeightAndRaisedCellsLiftIt) {
  struct Case {
    const char* name;
    int8_t centre;     // fine byte under the centre
    int8_t neighbour;  // fine byte of the cell east of it
    float height;      // of every vertex
  };
  // Tiles at 1.0; fine cells at 10 unless the case says otherwise.
  const Case cases[] = {
      {"a cell 0.3 higher lifts", 13, 13, 1.35f},
      {"0.2 higher does not", 12, 12, 1.05f},
      {"a high cell beside a low one counts as the low one", 13, 5, 1.05f},
      {"lower cells never pull it down", 2, 2, 1.05f},
      {"a high cell beside one below zero counts as that one", 13, -3, 1.05f},
  };
  for (const Case& c : cases) {
    Level(*ground, 10);
    ground->walkHeights[20][20] = c.centre;
    ground->walkHeights[20][21] = c.neighbour;
    KNShade* s = Make(3);
    s->SetPosition(20.5f, 20.5f);
    for (int i = 0; i < s->vertexCount; ++i) EXPECT_FLOAT_EQ(s->vertices[i].y, c.height) << c.name;
  }
}

TEST_F(Shade, AFineCellBelowZeroLiftsATileFurtherDown) {
  Level(*ground, -10);
  ground->walkHeights[20][20] = -6;  // 0.4 above its tile at -1.0
  float h = 0;
  ASSERT_TRUE(KNShade::SampleGroundHeight(true, &h, 20.5f, 20.5f, 20.5f, 20.5f));
  EXPECT_FLOAT_EQ(h, -0.6f);
}

TEST_F(Shade, FarOrUndefinedPositionsLieOutsideEveryField) {
  Level(*ground, 10);
  for (const float v : {std::nanf(""), 1e30f, -1e30f, 3e9f, -3e9f}) {
    SCOPED_TRACE(v);
    float h = -1;
    EXPECT_FALSE(KNShade::SampleGroundHeight(true, &h, v, v, v, v));
    ASSERT_TRUE(KNShade::SampleGroundHeight(true, &h, 20.5f, 20.5f, v, v));
    EXPECT_FLOAT_EQ(h, 1.0f) << "no fine cell far away lifts it";
    EXPECT_FLOAT_EQ(KNShade::GroundHeightAt(v, v), 1.0f) << "the nearest tile";
    KNShade* s = Make(3);
    EXPECT_EQ(s->SetPosition(v, v), 1);
  }
}

TEST_F(Shade, CellsOutsideTheFieldAreNeverRead) {
  Level(*ground, 0);
  ground->walkHeights[10][127] = 20;  // an edge cell, high, and high around inside the field
  ground->walkHeights[9][127] = ground->walkHeights[11][127] = ground->walkHeights[10][126] = 20;
  ground->walkHeights[11][0] = 5;  // what reading one cell past the row would find
  float h = 0;
  ASSERT_TRUE(KNShade::SampleGroundHeight(true, &h, 126, 20, 127.5f, 10.5f));
  EXPECT_FLOAT_EQ(h, 2.0f) << "the missing east neighbour does not count as low";
  ASSERT_TRUE(KNShade::SampleGroundHeight(true, &h, 126, 20, 128.5f, 10.5f));
  EXPECT_FLOAT_EQ(h, 0.0f) << "a centre past the field has no fine cell";
}

TEST_F(Shade, PointsBeyondTheFieldComeFromLinkedNeighbours) {
  ground->fieldX = ground->fieldY = 1;
  Level(*ground, 10);
  KNGround east, north;
  east.fieldX = 2, east.fieldY = 1;
  north.fieldX = 1, north.fieldY = 2;
  Level(north, 30);
  ground->eastField = &east;
  ground->northField = &north;
  float h = 0;
  EXPECT_TRUE(KNShade::SampleGroundHeight(false, &h, 150, 260, 150, 260));
  EXPECT_FLOAT_EQ(h, 3.0f) << "every neighbour is tried";
  EXPECT_FALSE(KNShade::SampleGroundHeight(true, &h, 150, 260, 150, 260))
      << "with fine heights the search ends at the first neighbour that misses";
  EXPECT_FLOAT_EQ(KNShade::GroundHeightAt(140, 500), 1.0f) << "outside all: the nearest tile of the field";
  ground->eastField = ground->northField = nullptr;
  scene->Ground = nullptr;
  EXPECT_FALSE(KNShade::SampleGroundHeight(false, &h, 150, 150, 150, 150));
  EXPECT_FLOAT_EQ(KNShade::GroundHeightAt(140, 500), 0.0f);
}

// A shade that follows its caster lays its grid on the ground again only when the first
// cell, the one-unit cell under it or the terrain changes: at every step it must lie as a
// shade placed there anew, and a changed terrain must reach it even within one cell.
TEST_F(Shade, AMovedShadeLiesAsANewOneWouldAndSeesTheTerrainChange) {
  Level(*ground, 10);
  ground->walkHeights[20][21] = 15;  // a raised one-unit cell on the way
  KNShade* moved = Make(3);
  moved->textureAngle = 0.3f;
  const auto expectLikeNew = [&](float px, float pz) {
    SCOPED_TRACE(std::to_string(px) + ", " + std::to_string(pz));
    moved->SetPosition(px, pz);
    KNShade* fresh = Make(3);
    fresh->textureAngle = moved->textureAngle;
    fresh->SetPosition(px, pz);
    for (int i = 0; i < moved->vertexCount; ++i) {
      const EffectVertex &m = moved->vertices[i], &f = fresh->vertices[i];
      EXPECT_EQ(m.x, f.x);
      EXPECT_EQ(m.y, f.y);
      EXPECT_EQ(m.z, f.z);
      EXPECT_EQ(m.u, f.u);
      EXPECT_EQ(m.v, f.v);
    }
  };
  // Within a cell, onto the raised cell and off it, across grid lines, turned on the way.
  for (const float step : {20.1f, 20.4f, 21.2f, 21.7f, 22.3f, 23.9f, 24.2f}) expectLikeNew(step, 20.5f);
  moved->textureAngle = 1.1f;
  expectLikeNew(24.3f, 20.6f);

  // The same point after the fields change: a field linked east, another field current.
  ground->fieldX = ground->fieldY = 1;
  KNShade* edge = Make(4);
  edge->SetPosition(254.5f, 150.5f);  // columns 252 .. 260: the last two past the field
  const float before = edge->vertices[4].y;
  KNGround east;
  east.fieldX = 2, east.fieldY = 1;
  Level(east, 30);
  ASSERT_EQ(1, ground->AttachNeighbour(&east));
  edge->SetPosition(254.6f, 150.5f);
  EXPECT_FLOAT_EQ(edge->vertices[4].y, 3.05f) << "was " << before;
  EXPECT_FLOAT_EQ(edge->vertices[0].y, 1.05f);
  scene->Ground = &east;
  edge->SetPosition(254.7f, 150.5f);
  EXPECT_FLOAT_EQ(edge->vertices[0].y, 1.05f) << "the west tiles from the old field, now the neighbour";
  ground->eastField = nullptr;
  scene->Ground = ground.get();
}

TEST_F(Shade, WithoutGroundOnlyVerticesOverTheFirstFieldAreLaid) {
  scene->Ground = nullptr;
  KNShade* s = Make(2);
  for (int i = 0; i < s->vertexCount; ++i) s->vertices[i].y = 9;
  s->SetPosition(127.5f, 60);  // columns at 126, 128, 130
  EXPECT_FLOAT_EQ(s->vertices[0].y, 0.05f);
  EXPECT_FLOAT_EQ(s->vertices[1].y, 0.05f) << "tile 64 counts as 63";
  EXPECT_FLOAT_EQ(s->vertices[2].y, 9.0f);
}

TEST_F(Shade, AdditiveShadesInCharacterSelectionFloatAboveTheGround) {
  scene->Kind = kKindSelectChar;
  for (int8_t tenths : {int8_t{20}, int8_t{80}}) {
    Level(*ground, tenths);
    KNShade* s = Make(2);
    s->additiveBlend = 1;
    s->SetPosition(10, 10);
    EXPECT_FLOAT_EQ(s->vertices[0].y, tenths == 20 ? 2.15f : 0.5f);
  }
}

TEST_F(Shade, ALimitedShadeFadesKeepsItsFarCornerClearAndEnds) {
  struct Case {
    int n, curve, alphaOnly;
    uint32_t colour;  // a quarter into the life, from 0xFF804020
  };
  const Case cases[] = {
      {3, 1, 0, 0xB45A2D16},  // x |sin(pi / 4)|
      {3, 1, 1, 0xB4804020},  // alpha only
      {2, 0, 0, 0xEB763B1D},  // x |cos(pi / 8)|
  };
  for (const Case& c : cases) {
    KNShade* s = Make(c.n);
    s->SetColor(0xFF804020);
    s->life = 1000, s->fadeCurve = c.curve, s->alphaOnly = c.alphaOnly;
    Step(250);
    s->FrameMove(1);
    Step(-250);
    const int n = c.n, last = (n + 1) * (n + 1) - 1;
    EXPECT_EQ(s->vertices[0].colour, c.colour) << "n " << n << " curve " << c.curve;
    const uint32_t corner = n > 2 ? 0u : c.colour;
    EXPECT_EQ(s->vertices[last].colour, corner);
    EXPECT_EQ(s->vertices[last - 1].colour, corner);
    EXPECT_EQ(s->vertices[last - n - 1].colour, corner);
    EXPECT_EQ(s->vertices[last - n - 2].colour, c.colour) << "the corner is three vertices";
  }
  KNShade* s = Make(2);
  s->life = 1000;
  Step(1001);
  EXPECT_EQ(s->FrameMove(1), 1);
  EXPECT_EQ(s->Removed, 1);
}

TEST_F(Shade, EndlessShadowsAreWhiteOrZoneGreyWhateverTheirColour) {
  KNShade* shadow = Make(2);
  KNShade* glow = Make(2);
  glow->additiveBlend = 1;
  for (KNShade* s : {shadow, glow}) s->SetColor(0x80FF0000);
  for (int zone : {0, 3}) {
    g_ZoneType = zone;
    shadow->FrameMove(1);
    glow->FrameMove(1);
    EXPECT_EQ(shadow->vertices[4].colour, zone == 3 ? 0xA0A0A0A0u : 0xFFFFFFFFu);
    EXPECT_EQ(glow->vertices[4].colour, 0x80FF0000u) << "an additive endless shade keeps its colour";
  }
}

TEST_F(Shade, ShadowLevelsAndHideOptionsDecideWhatIsDrawn) {
  struct Case {
    int level, hideEffects, hideScenery, shadow;
    int result;
    bool drawn;
  };
  const Case cases[] = {
      {1, 0, 0, 1, 1, true},  {0, 0, 0, 1, 1, false}, {3, 0, 0, 1, 1, true},   // no shadow-map casters yet
      {1, 1, 0, 1, 1, true},  {1, 1, 0, 0, 0, false}, {0, 0, 0, 0, 1, true},   // the level is for shadows only
      {1, 0, 1, 1, 0, false},
  };
  KNShade* s = Make(2);
  s->SetPosition(1, 1);
  for (const Case& c : cases) {
    g_ShadowLevel = c.level, g_HideEffects = c.hideEffects, g_HideScenery = c.hideScenery;
    s->shadow = c.shadow;
    system.ClearDraws();
    EXPECT_EQ(s->Render(), c.result) << "level " << c.level << " shadow " << c.shadow;
    EXPECT_EQ(!system.Draws().empty(), c.drawn) << "level " << c.level << " shadow " << c.shadow;
  }
}

TEST_F(Shade, ADisabledShadeKeepsItsVisibleFlagAndIsNotDrawn) {
  KNShade* s = Make(4);
  s->enabled = 0;
  s->visible = 1;
  EXPECT_EQ(s->IsVisible(), 0);
  EXPECT_EQ(s->visible, 1);
  s->Render();
  EXPECT_TRUE(system.Draws().empty());
  s->enabled = 1;
  EXPECT_EQ(s->IsVisible(), 1);
  EXPECT_FLOAT_EQ(s->scale, 2.0f);
}

TEST_F(Shade, DrawsOneIndexedListAndSetsItsStagesBack) {
  IDirect3DTexture9* texture = PlaceEffectTexture(7);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  for (int additive : {0, 1}) {
    SCOPED_TRACE(additive ? "additive" : "alpha");
    KNShade* s = Make(3);
    s->additiveBlend = additive;
    s->SetPosition(10, 10);
    system.ClearDraws();
    ASSERT_EQ(s->Render(), 1);
    const d3d9::RecordedDraw& draw = OnlyDraw();
    EXPECT_EQ(draw.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(draw.primitiveCount, 18u);
    EXPECT_EQ(draw.stride, 24u);
    EXPECT_EQ(draw.vertices.size(), 16u * 24u);
    EXPECT_EQ(draw.texture0, texture);
    EXPECT_EQ(draw.stage1ColorOp, static_cast<uint32_t>(D3DTOP_DISABLE));
    EXPECT_TRUE(D3DXMatrixIsIdentity(reinterpret_cast<const D3DXMATRIX*>(&draw.world)));
    EXPECT_EQ(draw.renderStates[D3DRS_DESTBLEND], additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(draw.renderStates[D3DRS_FOGENABLE], additive ? 0u : 1u) << "alpha decals fog as the device does";
    EXPECT_EQ(draw.renderStates[D3DRS_ALPHAREF], device->AdapterAlphaRef());
    EXPECT_EQ(draw.renderStates[D3DRS_ZWRITEENABLE], 0u);
    EXPECT_EQ(StageState(0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_SELECTARG2));
    EXPECT_EQ(StageState(1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
    EXPECT_EQ(StageState(0, D3DTSS_ALPHAOP), static_cast<uint32_t>(D3DTOP_SELECTARG1));
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA) << "left as drawn";
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 1u);
  }
}

}  // namespace
