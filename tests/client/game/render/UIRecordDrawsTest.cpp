// DrawUISpriteRecord by record kind: texture-set pictures, badges, guild marks, plain
// quads and 3-D item models, and the records that draw nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>

#include "DrawFixture.h"
#include "game/core/TimerManager.h"
#include "game/render/DrawUISpriteRecord.h"
#include "game/render/KNFont2.h"
#include "game/render/MeshManager.h"
#include "game/ui/layout/UISpriteRecord.h"

namespace render_testing {
namespace {

// A mesh that writes down how the UI asked it to draw.
class RecordingMesh : public KNMesh {
public:
  // Only notes the call and submits nothing, so every recorded draw comes from the UI code around
  // the model, such as its glow.
  int RenderInUI(int x, int y, float, float scale, uint32_t, int, int, int16_t) override {
    ++calls;
    lastX = x, lastY = y, lastScale = scale;
    return 1;
  }
  int calls = 0, lastX = 0, lastY = 0;
  float lastScale = 0;
};

class UIRecordDrawsTest : public DrawFixture {
protected:
  void SetUp() override {
    DrawFixture::SetUp();
    g_TimerManager = &timer;
    picture = PlaceTexture(20, 256, 256);
    badges = PlaceTexture(338, 512, 128);
    // An entry reads texture, x, y, width, height, offset x, offset y. Entry 0 is the 48 x 40 area
    // at (16, 32) of the 256 x 256 picture, placed 5 right and 3 up; the tests below derive their
    // coordinates from these numbers.
    PlaceSet(30, {{20, 16, 32, 48, 40, 5, -3}, {20, 0, 0, 8, 8, 0, 0}});
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it is cleared before that member is
    // destroyed.
    g_TimerManager = nullptr;
    DrawFixture::TearDown();
  }

  // The record spans (100, 200) to (148, 272). It is as wide as entry 0 but 72 high against 40, so
  // a vertical stretch shows up as a factor of 1.8.
  UISpriteRecord Record(int kind, int textureIndex, int setEntry = 0) {
    UISpriteRecord record;
    record.Set(kind, textureIndex, 100, 200, 48, 72, 0xFF336699);
    record.setEntry = setEntry;
    return record;
  }
  // Clears the earlier draws first, so the count belongs to this record alone; its draws stay in
  // system.Draws() for the caller to inspect.
  size_t DrawnBy(const UISpriteRecord& record) {
    system.ClearDraws();
    DrawUISpriteRecord(&record);
    return system.Draws().size();
  }

  TimerManager timer;
  IDirect3DTexture9* picture = nullptr;
  IDirect3DTexture9* badges = nullptr;
};

// Each row changes what would otherwise be a drawable record and must leave no draw. INT_MIN has a
// row of its own because negating it, as a rotated set's index is negated, does not fit an int.
TEST_F(UIRecordDrawsTest, RecordsThatDrawNothing) {
  EXPECT_EQ(1u, DrawnBy(Record(2, 30)));  // the reference record draws once
  // A null record has to be accepted; the test here is that the call returns.
  DrawUISpriteRecord(nullptr);
  struct Case {
    const char* name;
    int kind, texture, entry, visible;
  } cases[] = {
      {"hidden", 2, 30, 0, 0},        {"visible is only 1", 2, 30, 0, 2},
      {"kind 7", 7, 30, 0, 1},        {"kind -1", -1, 30, 0, 1},
      {"empty set", 2, 31, 0, 1},     {"entry past the set", 2, 30, 2, 1},
      {"negative entry", 2, 30, -1, 1}, {"set 640", 2, 640, 0, 1},
      {"set 700", 4, 700, 0, 1},      {"rotated set -640", 2, -640, 0, 1},
      {"lowest index", 2, INT_MIN, 0, 1}, {"kind 6 draws no picture", 6, 30, 0, 1},
      // Entries naming no UI texture (outside 0..511), for every kind that draws a set.
      {"texture 512 kind 2", 2, 32, 0, 1}, {"texture 512 kind 3", 3, 32, 0, 1},
      {"texture -1 kind 3", 3, 32, 1, 1},  {"texture -1 kind 4", 4, 32, 1, 1},
      {"texture 512 rotated", 2, -32, 0, 1}, {"texture -1 rotated", 2, -32, 1, 1},
  };
  // Entry 0 names texture 512 and entry 1 texture -1, just past either end of the valid range, so
  // the table's entry column picks the side tested.
  PlaceSet(32, {{512, 0, 0, 8, 8, 0, 0}, {-1, 0, 0, 8, 8, 0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UISpriteRecord record = Record(c.kind, c.texture, c.entry);
    record.visible = c.visible;
    EXPECT_EQ(0u, DrawnBy(record));
  }
}

// With a slot outside 0..63 the record is no guild mark and falls back to a plain quad. Its
// corners are the record's own, 100 + 48 = 148 and 200 + 72 = 272, without the half-pixel shift
// the sprites have.
TEST_F(UIRecordDrawsTest, PlainQuadsAreOpaqueForMinusOneAndBlendedForMinusTwo) {
  for (int slot : {-1, 64, 1000}) {  // slot 64 is past the 64 guild-mark slots
    for (int texture : {-1, -2}) {
      SCOPED_TRACE(testing::Message() << slot << " " << texture);
      UISpriteRecord record = Record(2, texture);
      record.dynamicSlot = slot;
      ASSERT_EQ(1u, DrawnBy(record));
      const auto& draw = system.Draws()[0];
      EXPECT_EQ(nullptr, draw.texture0);
      EXPECT_EQ(texture == -2 ? 1u : 0u, draw.renderStates[D3DRS_ALPHABLENDENABLE]);
      const auto v = Vertices(draw);
      EXPECT_EQ(0xFF336699u, v[0].colour);
      EXPECT_FLOAT_EQ(148, v[2].x);
      EXPECT_FLOAT_EQ(272, v[2].y);
    }
  }
}

TEST_F(UIRecordDrawsTest, GuildMarksGrowUpAndLeftWithTheirFrame) {
  // The 16 x 12 mark becomes 32 x 18, and the growth of 16 and 6 is taken from its left and top.
  // Its right edge therefore stays at 100 + 16 = 116 and its bottom at 200 + 12 = 212, before the
  // half-pixel shift.
  g_UIScaleX = 2.0f, g_UIScaleY = 1.5f;
  IDirect3DTexture9* mark = NewTexture(16, 12);
  textures->dynamicSlots[5].texture = mark;
  clock.ms = 4321;
  // Styles 1 and 2 put a coloured quad behind the mark, so they make two draws; style 3 has no
  // frame and leaves the mark alone.
  struct Case {
    int frame;
    size_t draws;
    uint32_t frameColour;
  } cases[] = {{1, 2, 0xFFFFD700}, {2, 2, 0xFFC0C0C0}, {3, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    UISpriteRecord record = Record(2, -1);
    record.dynamicSlot = 5;
    record.frameStyle = c.frame;
    ASSERT_EQ(c.draws, DrawnBy(record));
    if (c.frameColour != 0) {
      const auto frame = Vertices(system.Draws()[0]);
      EXPECT_EQ(c.frameColour, frame[0].colour);
      EXPECT_FLOAT_EQ(100 - 2 - 16, frame[0].x);  // 16 sx - 16 = 16
      EXPECT_FLOAT_EQ(200 - 2 - 6, frame[0].y);   // 12 sy - 12 = 6
      // The frame starts 2 pixels outside the mark, at 82, and is 37 wide, so it ends at 119.
      EXPECT_FLOAT_EQ(100 - 2 - 16 + 37, frame[2].x);
    }
    const auto& sprite = system.Draws().back();
    EXPECT_EQ(mark, sprite.texture0);
    const auto v = Vertices(sprite);
    EXPECT_FLOAT_EQ(100 - 16 - 0.5f, v[0].x);
    EXPECT_FLOAT_EQ(100 - 16 + 32 - 0.5f, v[2].x);
    EXPECT_FLOAT_EQ(200 - 6 + 18 - 0.5f, v[2].y);
  }
  // Drawing stamps the slot with the clock's time, which was set to 4321 above.
  EXPECT_EQ(4321u, textures->dynamicSlots[5].lastUse);
  // A slot without its picture yet draws nothing, not even the plain quad.
  textures->dynamicSlots[6].texture = nullptr;
  UISpriteRecord waiting = Record(2, -1);
  waiting.dynamicSlot = 6;
  EXPECT_EQ(0u, DrawnBy(waiting));
}

TEST_F(UIRecordDrawsTest, SpritesAndTilesPlaceTheEntryByItsScaledOffset) {
  // The two factors differ, so a mix-up of the axes cannot pass.
  g_UIScaleX = 2.0f, g_UIScaleY = 3.0f;
  clock.ms = 777;
  ASSERT_EQ(1u, DrawnBy(Record(2, 30)));
  auto v = Vertices(system.Draws()[0]);
  EXPECT_EQ(picture, system.Draws()[0].texture0);
  // The offset is scaled, the record's position is not: 100 + 5 * 2 = 110 and 200 - 3 * 3 = 191,
  // each less half a pixel.
  EXPECT_FLOAT_EQ(100 + 5 * 2 - 0.5f, v[0].x);
  EXPECT_FLOAT_EQ(200 - 3 * 3 - 0.5f, v[0].y);
  EXPECT_FLOAT_EQ(100 + 10 + 48 * 2 - 0.5f, v[2].x);  // drawn at the UI scale
  EXPECT_FLOAT_EQ(16.0f / 256, v[0].u);
  // The lower edge of the entry in the picture is 32 + 40 = 72.
  EXPECT_FLOAT_EQ(72.0f / 256, v[2].v);
  EXPECT_EQ(777u, textures->uiList[20].lastUse);
  EXPECT_EQ(2000u, textures->uiList[20].timeToLive);

  // Kind 3 repeats the picture over the record: coordinates run to record / entry size.
  ASSERT_EQ(1u, DrawnBy(Record(3, 30)));
  v = Vertices(system.Draws()[0]);
  // A tile's offset is scaled as a sprite's is, but its size stays the record's 48 x 72, and there
  // is no half-pixel shift.
  EXPECT_FLOAT_EQ(110, v[0].x);
  EXPECT_FLOAT_EQ(110 + 48, v[2].x);
  EXPECT_FLOAT_EQ(191 + 72, v[2].y);
  EXPECT_FLOAT_EQ(48.0f / 48, v[2].u);
  // 72 / 40 = 1.8, so the picture repeats vertically once in full and then for 0.8 of its height.
  EXPECT_FLOAT_EQ(72.0f / 40, v[2].v);
  EXPECT_EQ(0xFF336699u, v[1].colour);

  // A negative index below -2 draws set -t as a rotated quad in the record colour.
  ASSERT_EQ(1u, DrawnBy(Record(2, -30)));
  v = Vertices(system.Draws()[0]);
  EXPECT_FLOAT_EQ(110, v[0].x);
  EXPECT_FLOAT_EQ(110 + 48, v[2].x);
  EXPECT_EQ(0xFF336699u, v[0].colour);
}

TEST_F(UIRecordDrawsTest, FillBarsDrawASliceOfThePicture) {
  UISpriteRecord record = Record(4, 30);
  // The crop counts in the entry's own rows: 12 to 30 are rows 44 to 62 of the texture, since the
  // entry starts at row 32.
  record.cropMode = 1;
  record.cropTop = 12;
  record.cropBottom = 30;
  ASSERT_EQ(1u, DrawnBy(record));
  const auto v = Vertices(system.Draws()[0]);
  EXPECT_FLOAT_EQ((32.0f + 12) / 256, v[0].v);
  EXPECT_FLOAT_EQ((32.0f + 30) / 256, v[2].v);
  EXPECT_FLOAT_EQ(200 - 3 + 12 - 0.5f, v[0].y);
  // The 18 rows are stretched by 72 / 40 = 1.8 to 32.4 pixels.
  EXPECT_FLOAT_EQ(18 * 72.0f / 40, v[2].y - v[0].y);  // slice height times the record scale
}

// Cells are 35 pixels wide. The refine value n takes column n - 1, so 5 gives 4 * 35 = 140. The
// grade follows no single formula: 9 gives 9 * 35 = 315, but 6 gives 350 and 118 lies in the
// second row at 170. With both set, the refine cell is drawn first.
TEST_F(UIRecordDrawsTest, ItemPicturesTakeTheirBadgeCells) {
  struct Case {
    int16_t grade, refine;
    std::vector<std::pair<float, float>> cells;  // badge draws before the picture, in order
  } cases[] = {
      {9, 0, {{315, 0}}},   {118, 0, {{170, 35}}}, {50, 0, {}},        {3, 0, {{0, 0}}},
      {126, 0, {{0, 0}}},   {12, 0, {{420, 0}}},   {0, 1, {{0, 0}}},   {0, 5, {{140, 0}}},
      {6, 2, {{35, 0}, {350, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grade << " " << c.refine);
    UISpriteRecord record = Record(4, 30);
    record.badgeCode = c.grade;
    record.levelBadge = c.refine;
    // One draw more than the cells: the item picture comes last and so lies over its badges.
    ASSERT_EQ(c.cells.size() + 1, DrawnBy(record));
    for (size_t i = 0; i < c.cells.size(); ++i) {
      const auto& draw = system.Draws()[i];
      EXPECT_EQ(badges, draw.texture0);
      const auto v = Vertices(draw);
      EXPECT_FLOAT_EQ(c.cells[i].first / 512, v[0].u);
      EXPECT_FLOAT_EQ(c.cells[i].second / 128, v[0].v);
      EXPECT_FLOAT_EQ((c.cells[i].first + 35) / 512, v[2].u);
      // The frame is the record grown by 2.4125 and moved up-left by 1.20625 (UI scale 1).
      EXPECT_NEAR(100 + 5 - 1.20625f - 0.5f, v[0].x, 1e-4);
      // The growth is twice the shift, 2 * 1.20625 = 2.4125, which keeps the badge centred on the
      // picture.
      EXPECT_NEAR(48 + 2.4125f, v[2].x - v[0].x, 1e-3);
    }
    EXPECT_EQ(picture, system.Draws().back().texture0);
  }
  EXPECT_EQ(2000u, textures->uiList[338].timeToLive);
}

// Mesh 500 takes the factor 0.9, and 0.8 as well under a white highlight; mesh 940 keeps 0.5 in
// both of its cases. Any highlight other than 0 adds one glow draw.
TEST_F(UIRecordDrawsTest, ItemModelsScaleByTheirMeshAndGlowByTheirColour) {
  device->meshManager = new MeshManager;
  auto* plain = new RecordingMesh;
  auto* small = new RecordingMesh;
  device->meshManager->meshes[500].mesh = plain;
  device->meshManager->meshes[940].mesh = small;
  g_UIScaleX = 2.0f;
  PlaceTexture(273, 64, 64, TextureList::Effect);
  PlaceTexture(123, 64, 64, TextureList::Effect);
  struct Case {
    RecordingMesh* mesh;
    int index;
    uint32_t highlight;
    float size;  // the size factor before 1.20625 x sx x record scale
    size_t glowDraws;
  } cases[] = {
      {plain, 500, 0, 0.5f * 0.9f, 0},
      {plain, 500, 0xFFFFFFFF, 0.5f * 0.8f * 0.9f, 1},
      {plain, 500, 0xFF00FF00, 0.5f * 0.9f, 1},
      {small, 940, 0xFFFFFFFF, 0.5f, 1},
      {small, 940, 0, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << std::hex << c.highlight);
    UISpriteRecord record = Record(5, 0);
    record.meshIndex = c.index;
    record.scale = 3.0f;
    record.highlightColor = c.highlight;
    record.highlightWidth = record.highlightHeight = 10;
    // The meshes are shared between the cases, so the count starts again for each.
    c.mesh->calls = 0;
    ASSERT_EQ(c.glowDraws, DrawnBy(record));
    EXPECT_EQ(1, c.mesh->calls);
    EXPECT_EQ(100, c.mesh->lastX);
    // For the first case this is 0.45 * 1.20625 * 2 * 3 = 3.256875; the white highlight lowers it
    // to 0.36 * 7.2375 = 2.6055.
    EXPECT_NEAR(c.size * 1.20625f * 2.0f * 3.0f, c.mesh->lastScale, 1e-5);
    uint32_t fog = 0, zfunc = 0;
    device->device->GetRenderState(D3DRS_FOGENABLE, &fog);
    device->device->GetRenderState(D3DRS_ZFUNC, &zfunc);
    // The fog state must match the device's setting again and the depth test its usual comparison,
    // or later drawing would inherit the model's states.
    EXPECT_EQ(static_cast<uint32_t>(device->fogEnabled), fog);
    EXPECT_EQ(static_cast<uint32_t>(D3DCMP_LESSEQUAL), zfunc);
    if (c.glowDraws == 0) continue;
    const auto& glow = system.Draws()[0];
    EXPECT_EQ(D3DPT_TRIANGLESTRIP, glow.type);
    EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_ONE), glow.renderStates[D3DRS_DESTBLEND]);
    // Pure white selects effect texture 273; the other highlight colour uses 123.
    EXPECT_EQ(textures->effectHandles[c.highlight == 0xFFFFFFFF ? 273 : 123], glow.texture0);
    const auto v = Vertices(glow);
    // Half size 10 x 0.5 x scale 3, doubled for white.
    const float half = c.highlight == 0xFFFFFFFF ? 30.0f : 15.0f;
    // A model's record position is the centre of its glow, not its top left corner. The glow
    // ignores the UI scale: 10 * 0.5 * 3 = 15 although the x factor is 2.
    EXPECT_FLOAT_EQ(100 - half, v[0].x);
    EXPECT_FLOAT_EQ(200 + half, v[3].y);
    EXPECT_EQ(0xFFu, v[0].colour >> 24);
  }
}

TEST_F(UIRecordDrawsTest, GemsAreRecolouredWhereTheirFormatKeepsTheColour) {
  // The formats are Direct3D vertex flags. 0x142 is position (12 bytes), colour (4) and one
  // texture set (8), 24 in all with the colour at 12. 0x252 adds a normal (12) and a second set
  // (8), 44 in all with the colour at 24. 0x212 has no colour: 12 + 12 + 16 = 40.
  struct Case {
    const char* what;
    uint32_t format, stride;
    int colourAt;  // -1: the mesh has no vertex colour and keeps its bytes
  } cases[] = {
      {"coloured format as stored", 0x142, 24, 12},
      {"normals and colour, widened to two sets", 0x252, 44, 24},
      {"normals without colour", 0x212, 40, -1},
  };
  device->meshManager = new MeshManager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* gem = new RecordingMesh;
    device->meshManager->meshes[738].mesh = gem;
    gem->vertexFormat = c.format;
    gem->vertexStride = c.stride;
    ASSERT_EQ(D3D_OK, device->device->CreateVertexBuffer(3 * c.stride, 0, c.format, D3DPOOL_MANAGED,
                                                         &gem->vertexBuffer, nullptr));
    UISpriteRecord record = Record(5, 0);
    record.meshIndex = 738;
    record.scale = 2.0f;
    EXPECT_EQ(0u, DrawnBy(record));
    EXPECT_EQ(1, gem->calls);
    // A gem takes the record's scale as it is, without the 1.20625 and mesh factors of other
    // models.
    EXPECT_FLOAT_EQ(2.0f, gem->lastScale);
    EXPECT_EQ(204, gem->textureIndices[0]);
    const std::vector<uint8_t>& bytes = gem->vertexBuffer->Bytes();
    // Walks the three vertices in four-byte steps. With stride 44 the colour words are at 24, 68
    // and 112; every other word must still be 0, which shows that nothing beside the colour was
    // written.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      uint32_t word;
      std::memcpy(&word, bytes.data() + at, 4);
      const bool colour = c.colourAt >= 0 && at % c.stride == static_cast<size_t>(c.colourAt);
      EXPECT_EQ(colour ? 0xFFFFF74Eu : 0u, word) << "byte " << at;
    }
    gem->vertexBuffer->Release();
    // Released and nulled before the mesh goes, so that deleting the mesh cannot release the
    // buffer again.
    gem->vertexBuffer = nullptr;
    delete gem;
    // Leaves no dangling pointer in the manager's table.
    device->meshManager->meshes[738].mesh = nullptr;
  }
}

TEST_F(UIRecordDrawsTest, TextsAndCaptionsDrawWithTheRecordFont) {
  // Setting the fields directly fixes the line width at 20, on which the expected positions of the
  // centred and right-aligned captions rest.
  KNFont2 font;  // one 20-pixel line, set by hand
  std::strcpy(font.text, "12");
  font.lineCount = 1;
  font.lineWidths[0] = 20;
  font.layout = 1;
  font.texture = NewTexture(512, 64);
  PlaceSet(526, {{20, 0, 0, 100, 100, 0, 0}});
  // 63 characters is the longest caption drawn; one more and the record draws its picture without
  // any text.
  const std::string longest(63, 'x');
  const float h = static_cast<float>(g_TextFontHeight);
  // A centred caption starts at 100 + (48 - 20) / 2 = 114. The count caption is right-aligned and
  // sits near the bottom: 100 + 48 - 20 = 128 and 200 + 72 - 18 + 1 = 255.
  struct Case {
    const char* name;
    int kind, texture;
    std::string caption;
    bool withFont;
    size_t draws;      // picture, then shadow and text
    float textX, textY;  // where the text's top left lands
  } cases[] = {
      {"plain text", 0, -1, "", true, 1, 100, 201},
      {"shadowed text", 1, -1, "", true, 2, 100, 201},
      {"text without a font", 1, -1, "", false, 0, 0, 0},
      {"centred caption", 2, 30, "abc", true, 3, 100 + 14, std::trunc(200 + (72 - h) / 2) + 1},
      {"longest caption", 3, 30, longest, true, 3, 100 + 14, std::trunc(200 + (72 - h) / 2) + 1},
      {"caption too long", 2, 30, longest + "x", true, 1, 0, 0},
      {"caption without a font", 2, 30, "abc", false, 1, 0, 0},
      {"count caption", 6, 526, "15", true, 2, 100 + 48 - 20, 200 + 72 - 18 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UISpriteRecord record = Record(c.kind, c.texture);
    std::snprintf(record.caption, sizeof record.caption, "%s", c.caption.c_str());
    record.font = c.withFont ? &font : nullptr;
    ASSERT_EQ(c.draws, DrawnBy(record));
    // A textX of 0 marks the cases without text, which have no position to check.
    if (c.textX == 0) continue;
    // The shadow is drawn before the text, so the last draw is the text itself.
    const auto v = Vertices(system.Draws().back());
    EXPECT_EQ(font.texture, system.Draws().back().texture0);
    // The text's quad begins half a pixel before the pixel it starts on.
    EXPECT_FLOAT_EQ(c.textX - 0.5f, v[0].x);
    EXPECT_FLOAT_EQ(c.textY - 0.5f, v[0].y);
  }
}

}  // namespace
}  // namespace render_testing
