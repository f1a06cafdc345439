// The world-object base: area culling, the attribute map with its off-map report, special
// blocks, footprints in the walk heights, the occluder fade and the saved record.
#include <cmath>
#include <cstdio>
#include <vector>

#include "ObjectFixture.h"
#include "game/render/ObjectFootprints.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// Places objects at chosen coordinates and checks what they read from and write to the world's
// shared tables: shown area ids, attribute map, footprint masks, walk heights and move window. The
// derived fixtures add what a group needs: a footprint mask, a device with a viewport, or a wall
// between camera and character. Much of this state is global or held by raw pointer, so tests that
// change it often have to put it back. Several calls give a return value and also store a result
// in the object or scene, and both are checked.
class ObjectTest : public ObjectFixture {};

TEST_F(ObjectTest, TheActiveAreaDecidesWhetherABlockIsSteppedAndDrawn) {
  Install(kKindSelectServer);
  // One matching entry anywhere in the list is enough, so a middle one is used.
  g_ShownAreaIds[4] = AreaKeyOf(100, 200);
  struct Case {
    int32_t tag, areaCulled, type;
    int active, step, draw;
  };
  const int32_t shown = AreaKeyOf(100, 200), other = AreaKeyOf(300, 200);
  // An object is active if its tag is in the list, if areaCulled is 0 or if its tag is -1. Type 3
  // is the exception in the last case: outside the area it is still stepped, but not drawn.
  for (const Case c : {Case{shown, 1, -1, 1, 1, 1}, Case{other, 1, -1, 0, 0, 0}, Case{other, 0, -1, 1, 1, 1},
                       Case{-1, 1, -1, 1, 1, 1}, Case{other, 1, 3, 0, 1, 0}}) {
    KNObject object;
    object.Tag = c.tag, object.areaCulled = c.areaCulled, object.type = c.type;
    EXPECT_EQ(object.IsInActiveArea(), c.active) << c.tag << " " << c.areaCulled;
    EXPECT_EQ(object.FrameMove(0), c.step) << c.tag << " type " << c.type;
    EXPECT_EQ(object.Render(), c.draw) << c.tag << " type " << c.type;
  }
  EXPECT_EQ(AreaKeyOf(100, 200), 192 * 2048 + 3) << "z block 6 x 65536 + x block 3";
}

TEST_F(ObjectTest, FourFixedObjectsArePinnedToTheGround) {
  Install(kKindField);
  struct Case {
    int32_t type;
    float x, z;
    float height;
  };
  // Coordinates are compared as whole numbers, so 2540.7 matches 2540 while 2541 does not. The
  // start height of 7 shows which objects were left alone.
  for (const Case c : {Case{443, 2540.7f, 2086.2f, 0}, Case{454, 2542, 2090, 0}, Case{454, 2540, 2082, 0},
                       Case{449, 2540, 2094, 0}, Case{449, 2540, 2095, 7}, Case{443, 2541, 2086, 7}}) {
    KNObject object;
    object.type = c.type, object.x = c.x, object.z = c.z, object.height = 7;
    object.FrameMove(0);
    EXPECT_EQ(object.height, c.height) << c.type << " at " << c.x << ", " << c.z;
  }
}

TEST_F(ObjectTest, AttributeBitsUnderTheObjectDivideTowardZero) {
  Install(kKindField);
  g_AttributeMap[0][0] = 0x01 | 0x08;         // bits 0 and 3
  g_AttributeMap[2][1] = 0x40;                // bit 6 at column 1, row 2
  KNObject object;
  // Cells are 4 units wide: -1.5 / 4 cut toward zero is 0, where rounding down would give -1 and
  // leave the map.
  object.x = -1.5f, object.z = 3.9f;          // column 0 (not -1), row 0
  EXPECT_EQ(object.GetCellBit0(), 1);
  EXPECT_EQ(object.GetCellBit3(), 1);
  EXPECT_EQ(object.GetCellBit6(), 0);
  // 7.9 / 4 gives column 1 and 8.0 / 4 gives row 2. The map is indexed by row first, then column.
  object.x = 7.9f, object.z = 8.0f;
  EXPECT_EQ(object.GetCellBit6(), 1);
  EXPECT_EQ(object.GetCellBit0(), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ObjectTest, AnOffMapObjectIsReportedOnceUntilAnExemptAreaClearsTheFlag) {
  KNScene* scene = Install(kKindField);
  KNObject outside, another, followed;
  outside.type = 77, outside.Id = 5, outside.x = 4096, outside.z = 10;
  another.type = 78, another.x = -9000, another.z = 10;
  // x 4096 / 4 is column 1024, one past the last, and z 10 / 4 is row 2; these are the numbers in
  // the log line. The reading is then 0, as for a clear bit.
  EXPECT_EQ(outside.GetCellBit6(), 0);
  EXPECT_NE(Log().find("\nWrong Position [X:1024 Y:2]\n"), std::string::npos);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("00000005 , Critical Data Err Cl,77,0,0,4096,10, 7"), std::string::npos) << Reports()[0];
  EXPECT_EQ(another.GetCellBit3(), 0);
  EXPECT_EQ(another.GetCellBit0(), 0);
  EXPECT_EQ(Reports().size(), 1u) << "the once-only flag holds back the second object";
  // This flag is also what limits the reports: while it is set, further objects off the map are
  // not reported.
  EXPECT_EQ(scene->FieldHalted, 1);

  followed.x = 1700, followed.z = 4000;  // in the first exempt area
  Camera().SetTarget(&followed);
  // The exemption depends on where the followed character stands, not on the object, which is
  // still off the map.
  EXPECT_EQ(another.GetCellBit0(), 0);
  EXPECT_EQ(scene->FieldHalted, 0) << "the exempt area clears the flag";
  EXPECT_EQ(Reports().size(), 1u);
  // With the flag cleared by the bit 0 call, this call can report again, so the order of the two
  // matters.
  EXPECT_EQ(another.GetCellBit3(), 0) << "only bit 0 is exempt";
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_NE(Reports()[1].find(",78,"), std::string::npos);
  EXPECT_EQ(Reports()[1].rfind("-0000001 , Critical Data Err Cl,78,", 0), 0u) << "a new object's id is -1: " << Reports()[1];
  // The last number tells the readers apart: GetCellBit6 ended its report with 7, GetCellBit3 ends
  // with 9.
  EXPECT_NE(Reports()[1].find(", 9"), std::string::npos);
  // The followed object is local to this test, and the camera must not keep a pointer to it.
  Camera().SetTarget(nullptr);
}

TEST_F(ObjectTest, NonFiniteAndFarPositionsReadNoCell) {
  Install(kKindField);
  // None of these values can be converted to an int32_t: 3e9 is above its limit of about 2.147e9,
  // and C++ leaves the result of such a conversion undefined. They have to be caught while still
  // floats.
  for (const float bad : {NAN, INFINITY, -INFINITY, 3e9f, -3e9f}) {
    KNObject object;
    object.x = bad, object.z = bad;
    EXPECT_EQ(object.GetCellBit0(), 0);
    EXPECT_EQ(object.IsInSpecialZone(), 0);
  }
}

TEST_F(ObjectTest, SpecialZonesAreFiveMapBlocks) {
  struct Case {
    float x, z;
    int zone;
  };
  // Blocks are 128 units wide. The hits are blocks (8, 13), (8, 15), (8, 16) and (9, 15); the
  // misses are (8, 14), (10, 15) and (9, 13), so the zone is not one rectangle.
  for (const Case c : {Case{1024, 1664, 1}, Case{1024, 1792, 0}, Case{1100, 1930, 1}, Case{1151, 2100, 1},
                       Case{1152 + 10, 1920, 1}, Case{1280, 1920, 0}, Case{1180, 1700, 0}}) {
    KNObject object;
    object.x = c.x, object.z = c.z;
    EXPECT_EQ(object.IsInSpecialZone(), c.zone) << c.x << ", " << c.z;
  }
}

// Fills one mask of the global footprint table. A mask is 16 x 16 cells of one byte, so number 5
// starts at byte 5 * 256.
class FootprintTest : public ObjectTest {
protected:
  FootprintTest() {
    // Mask 5: every cell 2.
    std::memset(g_ObjectFootprints + 5 * 256, 2, 256);
  }
  // The table outlives the test, so the mask is zeroed again for the tests that follow.
  ~FootprintTest() override { std::memset(g_ObjectFootprints + 5 * 256, 0, 256); }
  // Lists the columns of one row that are not 0. A new ground is expected to start at 0, so these
  // are the stamped ones.
  std::vector<int> StampedColumns(int row) {
    std::vector<int> columns;
    for (int c = 0; c < kFieldCells; ++c)
      if (ground.walkHeights[row][c] != 0) columns.push_back(c);
    return columns;
  }
  KNGround ground;
};

TEST_F(FootprintTest, AFootprintNearTheEdgeStampsOnlyInsideTheGrid) {
  KNObject object;
  object.param2 = 5, object.height = 0;
  ground.walkHeights[64][3] = 100;
  // The position comes from the arguments, not from the object. A mask reaches from 7 cells before
  // it to 8 after it, so x 2 covers columns -5 to 10, and being cut at the edge still returns 1.
  EXPECT_EQ(object.StampFootprint(&ground, 2.0f, 64.0f), 1);
  std::vector<int> expected;
  for (int c = 0; c <= 10; ++c) expected.push_back(c);
  EXPECT_EQ(StampedColumns(64), expected) << "columns -5..-1 are skipped";
  EXPECT_EQ(ground.walkHeights[64][0], 6) << "3 x 2 at height 0";
  EXPECT_EQ(ground.walkHeights[64][3], 100) << "a higher cell keeps its value";
  EXPECT_EQ(ground.walkHeights[56][5], 0) << "rows 64 - 7 .. 64 + 8";
  EXPECT_EQ(ground.walkHeights[57][5], 6);
  EXPECT_EQ(ground.walkHeights[72][5], 6);
  EXPECT_EQ(ground.walkHeights[73][5], 0);
}

TEST_F(FootprintTest, HeightRaisesTheStampUpTo127) {
  struct Case {
    float height;
    int value;
  };
  // The whole sum 3 x 2 + height / 0.1 is cut toward zero, then 1 is added above ground.
  for (const Case c : {Case{1.0f, 6 + 10 + 1}, Case{0.25f, 9}, Case{-0.5f, 1}, Case{-0.25f, 3}, Case{-0.05f, 5},
                       Case{50.0f, 127}}) {
    // A new ground for each case, because a stamp never lowers a cell and an earlier, higher value
    // would stay.
    KNGround field;
    KNObject object;
    object.param2 = 5, object.height = c.height;
    object.StampFootprint(&field, 64, 64);
    EXPECT_EQ(field.walkHeights[64][64], c.value) << c.height;
  }
}

TEST_F(FootprintTest, AFootprintNumberOutsideTheTableStampsNothing) {
  // 2048 is the first number past the table. 1 << 30 times 256 does not fit 32 bits, so the number
  // has to be checked before it is turned into an offset.
  for (const int32_t number : {2048, -1, 1 << 30}) {
    KNObject object;
    object.param2 = number;
    EXPECT_EQ(object.StampFootprint(&ground, 64, 64), 1);
    EXPECT_TRUE(StampedColumns(64).empty()) << number;
  }
  KNObject object;
  // Only a missing ground gives 0; a bad footprint number still returns 1.
  EXPECT_EQ(object.StampFootprint(nullptr, 64, 64), 0);
}

TEST_F(ObjectTest, SaveWritesTheRecordInWorldCoordinates) {
  KNObject object;
  object.type = 540, object.x = 2100.5f, object.z = 2050.25f, object.height = 1.5f, object.angle = 0.75f;
  object.param1 = -3, object.param2 = 12;
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // 4 bytes of type, 16 for the four floats and 8 for the two parameters make 28.
  EXPECT_EQ(object.Save(file), 28);
  // C requires a reposition or a flush between writing and reading the same stream.
  std::rewind(file);
  // The buffer is larger than the record so that extra bytes would show up in the count read.
  uint8_t bytes[40] = {};
  ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, file), 28u) << "no size pair, even for a sized type";
  std::fclose(file);
  int32_t type = 0, params[2] = {};
  float floats[4] = {};
  std::memcpy(&type, bytes, 4);
  // The floats follow the type in the order x, z, height, angle.
  std::memcpy(floats, bytes + 4, 16);
  std::memcpy(params, bytes + 20, 8);
  EXPECT_EQ(type, 540);
  EXPECT_EQ(floats[0], 2100.5f);
  EXPECT_EQ(floats[1], 2050.25f);
  EXPECT_EQ(floats[2], 1.5f);
  EXPECT_EQ(floats[3], 0.75f);
  EXPECT_EQ(params[0], -3);
  EXPECT_EQ(params[1], 12);
}

class ViewTest : public ObjectTest {
protected:
  void SetUp() override {
    CreateDevice();
    device->SetViewport(0, 0, 800, 600);
  }
};

TEST_F(ViewTest, ViewRangeAndScreenTests) {
  Install(kKindSelectServer);
  BoxMesh(40, 1, 2, 5);
  const float eye[3] = {100, 2, 100}, at[3] = {100, 2, 101};
  // The device view and the camera are set separately and have to agree: both look along z from x
  // 100, z 100.
  device->SetView(eye, at);
  LookFrom(100, 2, 100, 0, 0, 1);
  struct Case {
    int32_t type;
    float x, z;
    int visible;
  };
  for (const Case c : {Case{40, 100, 104, 1},   // within the mesh's view range
                       Case{40, 100, 130, 1},   // ahead and on screen
                       Case{40, 100, 70, 0},    // behind the eye
                       Case{40, 140, 110, 0},   // ahead but far off to the side
                       Case{41, 100, 104, 0}}) {  // no mesh
    KNObject object;
    object.type = c.type, object.x = c.x, object.z = c.z;
    // The answer is returned and also kept in visible, so the two must match.
    EXPECT_EQ(object.IsInViewRange(), c.visible) << c.type << " at " << c.x << ", " << c.z;
    EXPECT_EQ(object.visible, c.visible);
  }
}

TEST_F(ViewTest, SelectionScenesAlwaysShowTheirStageObjects) {
  Install(kKindSelectChar);
  LookFrom(0, 0, 0, 0, 0, 1);
  for (const int32_t type : {1562, 3, 506}) {
    KNObject object;
    // The other objects of these tests depend on distance or screen position; for these types
    // neither is consulted.
    object.type = type, object.x = 5000;  // no mesh, far away
    EXPECT_EQ(object.IsInViewRange(), 1) << type;
  }
}

TEST_F(ViewTest, TheFurtherPregameSceneShowsItsFloatOnlyWhileTheUICursorIsHidden) {
  KNScene* scene = Install(kKindDemo);
  LookFrom(0, 0, 0, 0, 0, 1);
  struct Case {
    int32_t type;
    int cursorShown;  // -1: the scene has no control container
    int visible;
  };
  // The case without a container has to come last, because it deletes the container that the other
  // cases use.
  for (const Case c : {Case{3, 0, 1}, Case{3, 1, 0}, Case{4, 0, 0}, Case{3, -1, 0}}) {  // no container last
    if (c.cursorShown < 0) {
      delete scene->ControlContainer;
      // Cleared after the delete so that the scene does not keep a pointer to freed memory.
      scene->ControlContainer = nullptr;
    } else {
      scene->ControlContainer->cursor->SetVisible(c.cursorShown);
    }
    KNObject object;
    object.type = c.type, object.x = 5000;  // no mesh, far away
    EXPECT_EQ(object.IsInViewRange(), c.visible) << "type " << c.type << " cursor " << c.cursorShown;
    EXPECT_EQ(object.visible, c.visible);
  }
}

// An object standing between the camera and the followed character in a fade block.
class FadeTest : public ViewTest {
protected:
  // The wall's x is 1674, in block 13 (1664 to 1791). The move window starts 100 units before the
  // wall on both axes, so the wall's cell is [100][100], row z first. The eye stands 5 units in
  // front of it, in row 95.
  void SetUp() override {
    ViewTest::SetUp();
    Install(kKindField);
    BoxMesh(1870, 1, 4, 50);
    wall.type = 1870, wall.fadesWhenOccluding = 1;
    wall.x = 13 * 128 + 10, wall.z = 200;  // block x 13
    g_MoveOriginX = static_cast<int32_t>(wall.x) - 100, g_MoveOriginZ = 100;
    g_CurrentScene->MoveWindow[100][100] = 127;  // the wall's cell is blocked
    LookFrom(wall.x, 2, wall.z - 5, 0, 0, 1);
    Camera().SetTarget(&followed);
  }
  // The camera points at a member of this fixture and the origins are global, so both are reset
  // before the next test.
  void TearDown() override {
    Camera().SetTarget(nullptr);
    g_MoveOriginX = g_MoveOriginZ = 0;
  }
  // Hidden puts the character at z 205, beyond the wall at 200 as seen from the eye at 195.
  // Otherwise it stands at 192, so the wall is not between them.
  void Hidden(bool hidden) {
    followed.x = wall.x, followed.height = 0;
    followed.z = hidden ? wall.z + 5 : wall.z - 8;
  }
  KNObject wall, followed;
};

TEST_F(FadeTest, TheWallFadesWhileItHidesTheCharacterAndComesBack) {
  Hidden(false);
  ASSERT_EQ(wall.Render(), 1);
  EXPECT_EQ(wall.fadeAlpha, 1.0f) << "full after the first draw";
  EXPECT_EQ(wall.fadeState, 0);
  Hidden(true);
  EXPECT_EQ(wall.OccludesCamera(), 1);
  std::vector<float> falling;
  // The alpha moves by a fixed amount for each Render call; no clock is involved.
  for (int i = 0; i < 15; ++i) {
    wall.Render();
    falling.push_back(wall.fadeAlpha);
  }
  EXPECT_NEAR(falling[0], 0.98f, 1e-4);
  EXPECT_NEAR(falling[11], 0.76f, 1e-4);
  EXPECT_NEAR(falling[12], 0.74f, 1e-4);
  // The limit is tested on the value before the step: 0.76 still falls by 0.02 to 0.74, and the
  // next draw finds 0.74 and jumps.
  EXPECT_EQ(falling[13], 0.7f) << "at or below 0.75 it jumps to 0.7";
  EXPECT_EQ(falling[14], 0.7f);
  EXPECT_EQ(wall.fadeState, 1);
  Hidden(false);
  std::vector<float> rising;
  for (int i = 0; i < 7; ++i) {
    wall.Render();
    rising.push_back(wall.fadeAlpha);
  }
  // Coming back is faster, 0.05 a draw: 0.7 becomes 0.75, and the fifth draw reaches 0.95.
  EXPECT_NEAR(rising[0], 0.75f, 1e-4);
  EXPECT_NEAR(rising[4], 0.95f, 1e-4);
  EXPECT_EQ(rising[5], 1.0f) << "snaps on the first frame at 0.95 or more";
  EXPECT_EQ(wall.fadeState, 0);
}

TEST_F(FadeTest, OnlyBlockedCellsAndObjectsInFrontOfTheCharacterOcclude) {
  Hidden(true);
  EXPECT_EQ(wall.OccludesCamera(), 1);
  g_CurrentScene->MoveWindow[95][100] = 127;  // the eye's own cell blocked too
  // 1 means that only the object's cell is blocked, 2 that the cell of the eye is blocked as well.
  EXPECT_EQ(wall.OccludesCamera(), 2);
  Hidden(false);
  EXPECT_EQ(wall.OccludesCamera(), 0) << "the wall stands beyond the character";
  Hidden(true);
  g_CurrentScene->MoveWindow[100][100] = 125;
  EXPECT_EQ(wall.OccludesCamera(), 0) << "an open cell never occludes";
  // x becomes 2174, in block 16.
  wall.x += 500;  // outside the fade blocks
  g_CurrentScene->MoveWindow[100][100] = 127;
  wall.Render();
  EXPECT_EQ(wall.fadeState, 0);
}

TEST_F(ObjectTest, HiddenSceneryAndHiddenObjectsDrawNothing) {
  Install(kKindField);
  KNObject object;
  object.type = 40, object.hidden = 1;
  // A hidden object still returns 1 from Render, while the global switch returns 0, so the result
  // does not tell whether something was drawn.
  EXPECT_EQ(object.Render(), 1);
  g_HideScenery = 1;
  EXPECT_EQ(object.Render(), 0);
  // The switch is global and would stop drawing in later tests.
  g_HideScenery = 0;
}

}  // namespace
