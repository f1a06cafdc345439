// The terrain field on files written by the tools: zones, edges and blocking, heights,
// colours, ground kinds, water, seams, refused files, "cdata.bin" and cursor picks.
#include <cmath>
#include <cstring>

#include "../WorldFixture.h"
#include "game/characters/KNHuman.h"
#include "game/render/CursorPickRay.h"
#include "game/ui/controls/SCursor.h"
#include "game/core/net/PacketType.h"
#include "game/world/scenery/KNSea.h"

namespace {

using GroundTest = WorldFixture;

// ZoneTypeOf takes a field's map coordinates, not world ones. The cases 15/26 and 16/26 lie one
// column apart and give zones 2 and 1, which pins the border between those two zones.
TEST(ZoneTypeOf, FollowsTheFieldMap) {
  struct Case {
    int x, y, zone;
  };
  for (const Case c : {Case{26, 10, 5}, Case{9, 30, 2}, Case{3, 30, 1}, Case{12, 11, 3}, Case{5, 4, 4}, Case{0, 0, 0},
                       Case{15, 26, 2}, Case{16, 26, 1}, Case{8, 12, 3}, Case{31, 31, 1}})
    EXPECT_EQ(ZoneTypeOf(c.x, c.y), c.zone) << c.x << "/" << c.y;
}

// A field is 128 world units wide, so its origin is 128 times its coordinates: 26 * 128 = 3328 and
// 10 * 128 = 1280. Loading also writes the zone to the global g_ZoneType, so the field loaded last
// decides it.
TEST_F(GroundTest, LoadsNameCoordinatesZoneAndMaterial) {
  auto ground = Load(FlatField(26, 10));
  EXPECT_STREQ(ground->fieldName, "Test");
  EXPECT_EQ(ground->fieldX, 26);
  EXPECT_EQ(ground->fieldY, 10);
  EXPECT_FLOAT_EQ(ground->originX, 3328);
  EXPECT_FLOAT_EQ(ground->originZ, 1280);
  EXPECT_EQ(ground->zoneType, 5);
  EXPECT_EQ(g_ZoneType, 5);
  EXPECT_FLOAT_EQ(ground->groundMaterial.Emissive.r, 0.3f);
  EXPECT_FLOAT_EQ(ground->groundMaterial.Diffuse.g, 1.0f);
}

TEST_F(GroundTest, AnEmptyNameReadsTheCoordinatesFromTheNextBytes) {
  std::vector<uint8_t> bytes = terrain::WriteField(FlatField(0, 0));
  // The file opens with a length byte followed by that many name bytes. Erasing the name and
  // zeroing the length moves the two coordinate bytes up to positions 1 and 2, where 7 and 9 are
  // then written.
  const size_t nameBytes = bytes[0];
  bytes.erase(bytes.begin() + 1, bytes.begin() + 1 + static_cast<long>(nameBytes));
  bytes[0] = 0, bytes[1] = 7, bytes[2] = 9;
  folder.Write("Env/Field0709.trn", Bytes(bytes));
  KNGround ground;
  ASSERT_EQ(ground.LoadField("Env\\Field0709.trn"), 1);
  EXPECT_STREQ(ground.fieldName, "");
  EXPECT_EQ(ground.fieldX, 7);
  EXPECT_EQ(ground.fieldY, 9);
}

// A file cut short or with a name longer than the field keeps is refused whole.
TEST_F(GroundTest, RefusesMissingShortAndLongNamedFilesLeavingNothingLoaded) {
  // Only the last byte is missing, so nearly everything the loader needs is there. The result must
  // still be a field with nothing in it, not one that is partly filled.
  std::vector<uint8_t> shortFile = terrain::WriteField(FlatField(4, 4, 20));
  shortFile.pop_back();
  folder.Write("Env/Short.trn", Bytes(shortFile));
  // The length byte and the name agree at 129 characters, so the length itself is the only reason
  // to refuse this file. The rest is copied from a valid file, skipping its own length byte and
  // name.
  std::vector<uint8_t> longName = {129};
  longName.insert(longName.end(), 129, 'n');
  const std::vector<uint8_t> rest = terrain::WriteField(FlatField(4, 4, 20));
  longName.insert(longName.end(), rest.begin() + 1 + rest[0], rest.end());
  folder.Write("Env/Long.trn", Bytes(longName));

  for (const char* name : {"Env\\Short.trn", "Env\\Long.trn", "Env\\Missing.trn"}) {
    KNGround ground;
    EXPECT_EQ(ground.LoadField(name), 0) << name;
    EXPECT_EQ(ground.fieldX, 0) << name;
    // The files that exist carry height 20 on their tiles and coordinates 4/4, so zeros here show
    // that nothing read before the refusal stays in the object. Cell (64, 64) lies in the middle,
    // clear of any blocked edge strip.
    EXPECT_EQ(ground.tiles[10][10].heightStep, 0) << name;
    EXPECT_EQ(ground.walkHeights[64][64], 0) << name;
    EXPECT_NE(Log().find(std::string("Contact Support MAPERROR: ") + name), std::string::npos) << name;
  }
}

// One edge kind with the walk cells that prove its shape. Rows run north and columns east, 0 to
// 127, in cells of one world unit.
struct EdgeCase {
  const char* what;
  int edges;  // the same kind on all four sides
  // (row, column, blocked)
  std::vector<std::tuple<int, int, bool>> cells;
};

// Runs each EdgeCase with a fields file that gives field 5/5 the same kind on its four sides.
class GroundEdges : public WorldFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(GroundEdges, BlockTheirStripsOrCorners) {
  const EdgeCase& c = GetParam();
  folder.Write("Env/fields.txt", terrain::WriteFieldEdges({{5, 5, c.edges, c.edges, c.edges, c.edges}}));
  auto ground = Load(FlatField(5, 5));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(ground->edgeOpen[k], c.edges);
  for (const auto& [row, column, blocked] : c.cells)
    EXPECT_EQ(ground->walkHeights[row][column] == kBlockedCell, blocked) << "row " << row << " column " << column;
}

// Each blocked limit is paired with a free cell just past it, so a strip one cell too wide or too
// narrow fails. On the far sides the strips count back from cell 127: 114 to 127 is 14 cells, and
// 113 to 127 is 15.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GroundEdges,
    ::testing::Values(
        // Closed: 15 cells on the west and south, 14 on the east and north.
        EdgeCase{"closed", 0, {{64, 14, true}, {64, 15, false}, {64, 114, true}, {64, 113, false},
                               {14, 64, true}, {15, 64, false}, {114, 64, true}, {113, 64, false}}},
        // Open: corner squares 16 x 16 (SW), 15 x 16 (NW), 16 x 15 (SE), 15 x 15 (NE).
        EdgeCase{"open", 1, {{15, 15, true}, {16, 0, false}, {0, 16, false}, {113, 15, true}, {112, 0, false},
                             {127, 16, false}, {15, 113, true}, {0, 112, false}, {113, 113, true}, {112, 127, false},
                             {127, 112, false}, {64, 0, false}, {0, 64, false}}},
        EdgeCase{"free", 2, {{0, 0, false}, {127, 127, false}, {0, 127, false}, {127, 0, false}}}),
    [](const auto& param) { return std::string(param.param.what); });

// A single bad line discards the whole file, the valid first line included. The log names the line
// that repeats the field, and the built-in edges apply both to 3/29 and to 16/16, which the file
// never mentions.
TEST_F(GroundTest, AFieldsFileNamingAFieldTwiceIsRejectedAndTheBuiltInTableDecides) {
  folder.Write("Env/fields.txt", "3 29 1 1 0 1\n3 29 1 1 0 1\n");
  auto ground = Load(FlatField(3, 29));
  EXPECT_NE(Log().find("Env\\fields.txt: invalid line 2, using the built-in field edges"), std::string::npos);
  const uint8_t builtIn[4] = {1, 1, 0, 1};
  EXPECT_EQ(std::memcmp(ground->edgeOpen, builtIn, 4), 0);
  auto other = Load(FlatField(16, 16));
  const uint8_t field1616[4] = {0, 1, 1, 0};
  EXPECT_EQ(std::memcmp(other->edgeOpen, field1616, 4), 0);
}

// A file holding only comments and blank lines is valid, so it is logged as loaded with 0 fields
// instead of being rejected. A field it does not name falls back to the built-in table.
TEST_F(GroundTest, AFieldsFileOfCommentsLoadsNoFieldAndTheFileIsReadOncePerRun) {
  folder.Write("Env/fields.txt", "# nothing here\n\n");
  auto ground = Load(FlatField(17, 9));
  EXPECT_NE(Log().find("Env\\fields.txt: 0 fields loaded"), std::string::npos);
  const uint8_t builtIn[4] = {2, 2, 0, 1};
  EXPECT_EQ(std::memcmp(ground->edgeOpen, builtIn, 4), 0);
  folder.Write("Env/fields.txt", "17 9 0 0 0 0\n");
  auto again = Load(FlatField(17, 9));
  EXPECT_EQ(std::memcmp(again->edgeOpen, builtIn, 4), 0) << "the file is not read a second time";
  auto unknown = Load(FlatField(0, 0));
  // The four values combined with OR give 0 only if each one is 0, so a field found in neither the
  // file nor the table is closed on all its sides.
  EXPECT_EQ(unknown->edgeOpen[0] | unknown->edgeOpen[1] | unknown->edgeOpen[2] | unknown->edgeOpen[3], 0);
}

// A field sloping up to the east by one step per tile (column c has step c), row 0 and
// column 0 as the seam rule leaves them.
terrain::FieldSpec EastSlope() {
  terrain::FieldSpec field = FlatField(1, 2);
  for (int r = 0; r < terrain::kTiles; ++r)
    for (int c = 0; c < terrain::kTiles; ++c) field.At(c, r).height = static_cast<int8_t>(c);
  return field;
}

// A height step is 0.1 world units and a tile is 2 units wide. An offset of 10 is therefore column
// 5, or 0.5 high, and an offset of 11 is column 5.5, or 0.55. The field's range is half open:
// 127.9 still belongs to it and 128 does not.
TEST_F(GroundTest, HeightsAtCornersBetweenThemAndAtTheEdges) {
  auto ground = Load(EastSlope());
  const float ox = ground->originX, oz = ground->originZ;
  EXPECT_EQ(ground->Step(0, 5), 1) << "column 0 takes column 1's height";
  EXPECT_NEAR(ground->GetHeight(ox + 10, oz + 10), 0.5f, 1e-5) << "on the corner of tile (5, 5)";
  EXPECT_NEAR(ground->GetHeight(ox + 11, oz + 10.5f), 0.55f, 1e-5) << "half-way to the next column";
  // Offset 127 is column 63.5. There is no column 64 to blend with, so the height stays at that of
  // column 63, 63 steps or 6.3.
  EXPECT_NEAR(ground->GetHeight(ox + 127, oz + 10), 6.3f, 1e-5) << "the last column is flat";
  EXPECT_NEAR(ground->GetHeight(ox + 127.9f, oz + 127.9f), 6.3f, 1e-5);
  EXPECT_FLOAT_EQ(ground->GetHeight(ox + 128, oz + 10), kOutsideField) << "the neighbour answers there";
  EXPECT_FLOAT_EQ(ground->GetHeight(ox + 10, oz + 128), kOutsideField);
  EXPECT_FLOAT_EQ(ground->GetHeight(ox - 3, oz + 10), kOutsideField);
}

// A tile covers two by two walk cells, so tile (10, 10) owns rows and columns 20 and 21. Each cell
// is the mean of the four-corner average and the corner on its own side.
TEST_F(GroundTest, WalkHeightsBlendEachTileWithItsNeighbours) {
  terrain::FieldSpec field = FlatField(16, 16);
  field.At(10, 10).height = 40;
  field.At(11, 10).height = 20;
  field.At(10, 11).height = 0;
  field.At(11, 11).height = -20;
  folder.Write("Env/fields.txt", "16 16 2 2 2 2\n");
  auto ground = Load(field);
  // g = (40 + 0 + 20 - 20) / 4 = 10; cells (g + h) / 2 etc., truncated toward zero.
  EXPECT_EQ(ground->walkHeights[20][20], 25);
  // With g = 10, the east corner gives (10 + 20) / 2 = 15, the north one (10 + 0) / 2 = 5 and the
  // north-east one (10 - 20) / 2 = -5.
  EXPECT_EQ(ground->walkHeights[20][21], 15);
  EXPECT_EQ(ground->walkHeights[21][20], 5);
  EXPECT_EQ(ground->walkHeights[21][21], -5);
}

// The corner weights add up to 8 but the sum is divided by 12, and a channel byte is divided by
// 256. Plain white therefore comes out as 255 / 256 * 8 / 12, about 0.664, not 1. Alpha is 1
// whatever the tiles hold.
TEST_F(GroundTest, ColoursBlendTheCornersWithTheirWeights) {
  terrain::FieldSpec field = FlatField(1, 1);
  for (terrain::TileSpec& tile : field.tiles) tile.colour = 0xFFFFFFFF;
  field.At(63, 4).colour = 0x00800000;
  auto ground = Load(field);
  float colour[4] = {};
  ground->GetColor(ground->originX + 10, ground->originZ + 10, colour);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(colour[k], 255.0f / 256 * 8 / 12);
  EXPECT_FLOAT_EQ(colour[3], 1.0f);
  ground->GetColor(ground->originX + 126.5f, ground->originZ + 8, colour);  // tile (63, 4)
  // The tile's own red of 0x80 has weight 4.5 + 1.5 = 6 and white has weight 2, again 8 in all:
  // (0.5 * 6 + 0.996 * 2) / 12 is about 0.416.
  EXPECT_FLOAT_EQ(colour[0], (128.0f / 256 * (4 + 0.5f + 0 + 2 - 0.5f) + 255.0f / 256 * (2 + 0.5f - 0.5f)) / 12);
  ground->GetColor(ground->originX + 10, ground->originZ + 127, colour);  // the last row is black
  EXPECT_FLOAT_EQ(colour[1], 0.0f);
}

// The attribute is looked up per walk cell first and per tile second. Offset (4.5, 6.5) is cell
// row 6, column 4, inside tile (2, 3). A mark on that cell wins over the value derived from the
// tile's base texture, and an unmarked cell falls back to the texture.
TEST_F(GroundTest, AttributesComeFromMarksAndTheBaseTexture) {
  terrain::FieldSpec field = FlatField(1, 1);
  field.At(2, 3).base = 180;
  field.At(4, 3).base = 192;
  field.At(5, 3).base = 184;
  auto ground = Load(field);
  const float ox = ground->originX, oz = ground->originZ;
  EXPECT_EQ(ground->GetAttribute(ox + 4.5f, oz + 6.5f), 11);
  EXPECT_EQ(ground->GetAttribute(ox + 8.5f, oz + 7.9f), 8);
  EXPECT_EQ(ground->GetAttribute(ox + 10.5f, oz + 7), 3);
  ground->cellMarks[6][4] = 1;
  EXPECT_EQ(ground->GetAttribute(ox + 4.5f, oz + 6.5f), 1);
  EXPECT_EQ(ground->GetAttribute(ox + 5.5f, oz + 6.5f), 11) << "the other cell of the tile is not marked";
}

TEST_F(GroundTest, WaterHeightsComeFromTheRegisteredSeas) {
  auto ground = Load(FlatField(0, 0));
  float out = 123;
  EXPECT_FLOAT_EQ(ground->GetWaterHeight(&out, 20, 20), kNoWater);
  EXPECT_FLOAT_EQ(out, 123) << "no water leaves the output alone";
  KNSea sea;
  sea.height = 2.0f;
  // The rectangle is low x, low z, high x, high z. The low x edge belongs to the water and the
  // high x edge does not.
  sea.waterRect[0] = 10, sea.waterRect[1] = 10, sea.waterRect[2] = 30, sea.waterRect[3] = 40;
  sea.waveClock = 3000;  // a quarter wave
  ground->seas[3] = &sea;
  // The sine's argument comes to 6 pi, so the wave adds nothing here and the surface lies at 2.0 -
  // 0.1 = 1.9.
  const float expected = 2.0f + std::sin(10 * 3.14159265f * 0.5f + 3.14159265f) * 0.1f - 0.1f;
  EXPECT_NEAR(ground->GetWaterHeight(&out, 20, 20), expected, 1e-5);
  EXPECT_NEAR(out, expected, 1e-5);
  EXPECT_FLOAT_EQ(ground->GetWaterHeight(&out, 30, 20), kNoWater) << "right edge excluded";
  EXPECT_NE(ground->GetWaterHeight(&out, 10, 39.5f), kNoWater) << "left and top included";
  // The sea is declared after the ground and so is destroyed before it. Clearing the slot keeps
  // the ground from holding a pointer to a dead object during its own destruction.
  ground->seas[3] = nullptr;
}

TEST_F(GroundTest, NormalsFollowTheSlopeAndTheLastRowIsSafe) {
  auto ground = Load(EastSlope());
  // The slope is measured in steps per tile, not in world units: one step up per column gives (-1,
  // 1, 0), normalised to 1 / sqrt(2). In world units the rise would be only 0.1 over 2.
  const D3DXVECTOR3 n = ground->normals[10][10];
  EXPECT_NEAR(n.x, -1 / std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(n.y, 1 / std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(n.z, 0, 1e-5);
  EXPECT_EQ(ground->normals[10][63].x, ground->normals[10][62].x);
  // The arguments are column, then row. Column 0 has taken the height of column 1, so there is no
  // rise between them and the normal points straight up.
  const D3DXVECTOR3 flat = ground->ComputeNormal(0, 5);
  EXPECT_EQ(flat.y, 1.0f);
  // Column and row 63 have no neighbour beyond them: the edge stands in for it.
  const D3DXVECTOR3 edge = ground->ComputeNormal(63, 63);
  EXPECT_TRUE(std::isfinite(edge.x) && std::isfinite(edge.y) && std::isfinite(edge.z));
}

// The western or southern field owns the seam: the other field's column 0 or row 0 takes over its
// column 63 or row 63. The first call passes the eastern field and the later one the southern
// field, so the direction follows from the coordinates, not from which object is called.
TEST_F(GroundTest, NeighboursShareTheirSeamsOnlyWhenAdjacent) {
  terrain::FieldSpec west = EastSlope();
  for (terrain::TileSpec& tile : west.tiles) tile.colour = 0xFF112233;
  auto here = Load(west);  // field 1/2
  auto east = Load(FlatField(2, 2, 5));
  ASSERT_EQ(here->AttachNeighbour(east.get()), 1);
  EXPECT_EQ(here->eastField, east.get());
  EXPECT_EQ(east->westField, here.get());
  // The slope stands at step 63 in its last column, and that replaces the flat field's 5 in column
  // 0. Colour and normal come across too, so the two fields meet without a visible edge.
  EXPECT_EQ(east->Step(0, 30), 63);
  EXPECT_EQ(east->tiles[30][0].color, 0xFF112233u);
  EXPECT_EQ(east->normals[30][0].x, here->normals[30][63].x);
  EXPECT_EQ(east->Step(1, 30), 5) << "only the seam column";

  auto north = Load(FlatField(2, 3, 9));
  ASSERT_EQ(north->AttachNeighbour(east.get()), 1) << "the new field south of it";
  EXPECT_EQ(north->southField, east.get());
  EXPECT_EQ(east->northField, north.get());
  EXPECT_EQ(north->Step(7, 0), 5) << "its row 0 takes the southern field's row 63";

  auto far = Load(FlatField(9, 9));
  EXPECT_EQ(here->AttachNeighbour(far.get()), 0);
  // The link is dropped even though this call fails, so a caller that wants to keep a neighbour
  // must attach it again.
  EXPECT_EQ(here->eastField, nullptr) << "every call starts from no links";
  EXPECT_EQ(here->AttachNeighbour(nullptr), 0);
}

// A flat field with the player at (40, 40), for casting rays at the ground. The camera must look
// downwards, since a pick with the camera looking up returns the last result without testing the
// ray.
class GroundPick : public WorldFixture {
protected:
  GroundPick() {
    scene = Install(kKindSelectServer);
    ground = Load(FlatField(0, 0, 10));  // walk cells at 1.0
    scene->Ground = ground.get();
    player.x = 40, player.z = 40;
    Camera().SetTarget(&player);
    Camera().pitch = -0.7f;
  }
  // This body runs before the player and the ground are destroyed, so the camera and the scene let
  // go of them while they still exist.
  ~GroundPick() override {
    Camera().SetTarget(nullptr);
    scene->Ground = nullptr;
  }
  // The ray starts at 50, above even a blocked cell's height of 40, and points straight down, so
  // the hit must keep the x and z passed in.
  D3DXVECTOR3 Down(float x, float z) { return ground->PickAlongRay({{x, 50, z}, {0, -1, 0}}); }

  KNScene* scene = nullptr;
  std::unique_ptr<KNGround> ground;
  KNHuman player;
};

// The cell's two triangles meet the ray at (x0 + v, z0 + u) and (x0 + 1 - v, z0 + 1 - u):
// u weights the second corner and v the third, as the ray-triangle test defines them.
TEST_F(GroundPick, HitsTheWalkCellUnderTheRayAtItsHeight) {
  // The three points cover both triangles of a cell. The fractions (0.3, 0.2) add up to less than
  // 1 and fall in the first, (0.8, 0.9) add up to more and fall in the second, and (0.25, 0.75)
  // lie exactly on the shared diagonal.
  for (const auto& [x, z] : {std::pair{40.3f, 41.2f}, std::pair{40.8f, 41.9f}, std::pair{35.25f, 46.75f}}) {
    const D3DXVECTOR3 hit = Down(x, z);
    EXPECT_NEAR(hit.x, x, 1e-4);
    EXPECT_NEAR(hit.z, z, 1e-4);
    EXPECT_FLOAT_EQ(hit.y, 1.0f);
    EXPECT_EQ(lastPick, hit);
  }
  ground->walkHeights[41][40] = kBlockedCell;
  EXPECT_FLOAT_EQ(Down(40.5f, 41.5f).y, 40.0f) << "a blocked cell stands 40 high";
}

// A miss returns kOutsideField as its height and leaves lastPick alone, so the earlier pick is
// still there to be returned once the camera looks up.
TEST_F(GroundPick, OutsideTheWindowWithoutADeviceNothingCounts) {
  lastPick = D3DXVECTOR3(1, 2, 3);
  EXPECT_EQ(Down(100, 100), D3DXVECTOR3(0, kOutsideField, 0)) << "no cell near the player, no screen";
  EXPECT_EQ(lastPick, D3DXVECTOR3(1, 2, 3));
  Camera().pitch = 0.3f;
  EXPECT_EQ(Down(100, 100), D3DXVECTOR3(1, 2, 3)) << "looking up keeps the last pick";
}

TEST_F(GroundPick, TilesFarAwayCountOnlyNearTheScreenAndOffRaisedCells) {
  CreateDevice();
  auto look = [this](float eyeZ) {
    const D3DXVECTOR3 eye(20, 15, eyeZ), at(20, 0, eyeZ + 25);
    device->SetView(&eye.x, &at.x);
  };
  look(5);
  Camera().pitch = -0.5f;
  // Cells reach from 28 to 64 around the player at (40, 40); tiles from 16 to 64.
  const D3DXVECTOR3 hit = Down(20.5f, 21.5f);
  EXPECT_NEAR(hit.x, 20.5f, 1e-4);
  EXPECT_NEAR(hit.z, 21.5f, 1e-4);
  EXPECT_FLOAT_EQ(hit.y, 1.0f);
  ground->walkHeights[21][21] = 40;  // one raised cell of the four under tile (10, 10)
  EXPECT_EQ(Down(20.5f, 21.5f), D3DXVECTOR3(0, kOutsideField, 0)) << "the tile under a raised cell is skipped";
  ground->walkHeights[21][21] = 10;
  // The eye moves to z = 45 and looks further north, which puts the tile at z = 21.5 behind it.
  // The raised cell was set back to 10 first, so the screen test alone causes this miss.
  look(45);
  EXPECT_EQ(Down(20.5f, 21.5f), D3DXVECTOR3(0, kOutsideField, 0)) << "behind the camera, off the screen";
}

// The cursor's ray runs from the camera through the cursor's point of the view: at the middle
// of the view it meets the ground where the camera looks, elsewhere where that ray does.
TEST_F(GroundPick, PickCursorFollowsTheRayUnderTheCursor) {
  // The look-at point lies at height 1, exactly on the ground, so the ray through the middle of
  // the view at (400, 300) must land on it.
  CreateDevice();
  SCursor cursor;
  g_SCursor = &cursor;
  const D3DXVECTOR3 eye(40.5f, 12, 30), at(40.5f, 1, 41.5f);
  device->SetView(&eye.x, &at.x);
  cursor.x = 400, cursor.y = 300;
  const D3DXVECTOR3 hit = ground->PickCursor();
  EXPECT_NEAR(hit.x, at.x, 1e-3);
  EXPECT_NEAR(hit.z, at.z, 1e-3);
  EXPECT_FLOAT_EQ(hit.y, 1.0f);
  cursor.x = 300, cursor.y = 350;
  float origin[3], direction[3];
  GetCursorPickRay(origin, direction);
  D3DXVECTOR3 unit(direction[0], direction[1], direction[2]);
  // PickCursor is compared for exact equality below, so the ray built by hand needs a unit
  // direction, as the one inside PickCursor has. Another length could change the rounding.
  D3DXVec3Normalize(&unit, &unit);
  const D3DXVECTOR3 expected = ground->PickAlongRay({{origin[0], origin[1], origin[2]}, unit});
  EXPECT_LT(expected.x, at.x) << "left of the middle";
  EXPECT_LT(expected.z, at.z) << "below the middle, nearer the camera";
  EXPECT_EQ(ground->PickCursor(), expected);
  // The cursor is a local object, so the global must not go on pointing to it after the test.
  g_SCursor = nullptr;
}

// Constructing a KNGround is what triggers the read while g_CDataPending is set, hence the objects
// that are created and dropped at once. A missing file leaves the flag set, so a later field can
// still read it.
TEST_F(GroundTest, CDataIsReadOnceByTheFirstFieldOutsideTheFieldScene) {
  g_CDataPending = 1;
  KNScene* scene = Install(kKindSelectServer);
  { KNGround missing; }
  { KNGround again; }
  size_t reports = 0;
  // The packet type is stored low byte first at offsets 4 and 5. Only packets of this type are
  // counted, as others may be queued as well.
  for (const auto& packet : socket.Queued) reports += packet[4] == (PacketType::CriticalDataError & 0xFF) &&
                                                      packet[5] == (PacketType::CriticalDataError >> 8);
  EXPECT_EQ(reports, 1u) << "one report per scene";
  EXPECT_EQ(g_CDataPending, 1);
  EXPECT_NE(Log().find("DataFile NotFound"), std::string::npos);

  folder.Write("cdata.bin", Bytes(terrain::WriteCData()));
  scene->Kind = kKindField;
  { KNGround inField; }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "DataFile Error.");
  EXPECT_EQ(boxes.shown[0].caption, "File Error");
  EXPECT_EQ(g_CDataPending, 1) << "inside the field scene the read does not count";
  scene->Kind = kKindSelectServer;
  { KNGround backdrop; }
  // Only a successful read outside the field scene clears the flag. The same file was already in
  // place for the field before this one, so the scene's kind makes the difference.
  EXPECT_EQ(g_CDataPending, 0);
  EXPECT_EQ(g_CData[1], terrain::WriteCData()[1]);
}

}  // namespace
