// Loading a neighbouring field beside the current one, and the soft reload of a distant
// field, over fixture fields written by the tools: the slots, the movement window's
// blocks and origin, the tree links, the failures and what they leave.
#include <cmath>
#include <cstring>

#include "FieldObjectWriter.h"
#include "WorldFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/Weather.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSetUpValues.h"
#include "game/ui/SControl.h"
#include "game/ui/controls/SPanel.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

// It differs from the heights the fixture writes, 10 to 50 in tenths, so an untouched block cannot
// be mistaken for a loaded one.
constexpr int kKeep = 99;  // what the window held before a load

// Field 16/16 (height 1.0) and its four neighbours (2.0 west, 3.0 east, 4.0 south, 5.0
// north), every edge open to loading, each with an empty object file.
class FieldLoading : public WorldFixture {
protected:
  FieldLoading() {
    // Each entry is a field's x and y followed by the kinds of its four edges; only kind 1 lets a
    // neighbour load. 16/18 is listed here but gets its files only in the test that needs it.
    folder.Write("Env/fields.txt", terrain::WriteFieldEdges({{16, 16, 1, 1, 1, 1}, {15, 16, 1, 1, 1, 1},
                                                             {17, 16, 1, 1, 1, 1}, {16, 15, 1, 1, 1, 1},
                                                             {16, 17, 1, 1, 1, 1}, {16, 18, 2, 0, 2, 2}}));
    for (const auto& [x, y, tenths] : {std::tuple{16, 16, 10}, {15, 16, 20}, {17, 16, 30}, {16, 15, 40}, {16, 17, 50}})
      WriteFieldWithObjects(x, y, static_cast<int8_t>(tenths));
  }
  // The zone is a global that the soft reload tests change, so it is put back for whatever runs
  // next.
  ~FieldLoading() override { g_ZoneType = 0; }

  // Writes both files a load needs, terrain and objects. The tests make their failures by removing
  // one of them or by writing the terrain alone.
  void WriteFieldWithObjects(int x, int y, int8_t tenths) {
    WriteField(FlatField(static_cast<uint8_t>(x), static_cast<uint8_t>(y), tenths));
    char name[32];
    std::snprintf(name, sizeof name, "Env/Field%02d%02d.dat", x, y);
    folder.Write(name, Bytes(terrain::WriteFieldObjects({})));
  }
  // Makes field (x, y) the scene's only field in `slot`, the rest of the window `kKeep`.
  void Start(KNScene* into, int slot, int x = 16, int y = 16) {
    scene = into;
    auto* field = new KNGround;
    // A failed assertion leaves only this helper; the calling test would go on with a scene that
    // has no field.
    ASSERT_EQ(field->LoadField(FieldFileName(x, y).c_str()), 1);
    std::memset(scene->MoveWindow, kKeep, sizeof scene->MoveWindow);
    scene->SetCurrentField(field, new KNObjectContainer(field), scene->ObjectGroup);
    // SetCurrentField fills slot 0, so starting from slot 1 means swapping both pairs and moving
    // CurrentSlot with them. Terrain and objects must share a slot, since the index serves both
    // arrays.
    if (slot == 1) {
      std::swap(scene->FieldGrounds[0], scene->FieldGrounds[1]);
      std::swap(scene->FieldObjects[0], scene->FieldObjects[1]);
      scene->CurrentSlot = 1;
    }
  }
  KNGround* Other() const { return scene->FieldGrounds[1 - scene->CurrentSlot]; }
  KNObjectContainer* OtherObjects() const { return scene->FieldObjects[1 - scene->CurrentSlot]; }
  // Whether the window's block at (row, column) holds the field's walk heights.
  bool BlockHolds(int row, int column, const KNGround& field) const {
    // Compared row by row because a window row is longer than a field row; the field's cells are
    // not contiguous in the window.
    for (int r = 0; r < kFieldCells; ++r)
      if (std::memcmp(&scene->MoveWindow[row + r][column], field.walkHeights[r], kFieldCells) != 0) return false;
    return true;
  }
  bool BlockKept(int row, int column) const {
    for (int r = 0; r < kFieldCells; ++r)
      for (int c = 0; c < kFieldCells; ++c)
        if (scene->MoveWindow[row + r][column + c] != kKeep) return false;
    return true;
  }

  // Start sets it. A test that rebuilds `objects` has to call Start again before using it, since
  // the old scene goes with the old manager.
  KNScene* scene = nullptr;
};

// Runs each direction from both slots, with a fresh manager and scene every time.
TEST_F(FieldLoading, EachWayFromEitherSlotTheWindowHoldsBothFieldsAndTheObjectsStandBeside) {
  // The blocks are given by their top row and left column in the window. `keptRow` is the row
  // whose two blocks stay untouched, or -1 when the untouched pair is the column at 128 instead.
  // The origin is the world position of window cell (0, 0): field 16 starts at 16 x 128 = 2048,
  // and a western or southern neighbour moves it back to 15 x 128 = 1920.
  struct Case {
    int direction;
    int newRow, newColumn, currentRow, currentColumn, keptRow;
    int originX, originZ;
  };
  const Case cases[] = {{KNGround::kWest, 0, 0, 0, 128, 128, 1920, 2048},
                        {KNGround::kEast, 0, 128, 0, 0, 128, 2048, 2048},
                        {KNGround::kSouth, 0, 0, 128, 0, -1, 2048, 1920},
                        {KNGround::kNorth, 128, 0, 0, 0, -1, 2048, 2048}};
  for (const Case& c : cases) {
    for (int slot = 0; slot < 2; ++slot) {
      SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", from slot " << slot);
      // Reset comes first so that the old manager is gone before the new one is built; assigning
      // directly would have both alive for a moment.
      objects.reset();
      objects = std::make_unique<ObjectManager>();
      Start(Install(kKindSelectServer), slot);
      // Set after Start, so the FieldLoadTime compared below has to be stamped by the load itself.
      timer.SetServerTime(5000 + static_cast<uint32_t>(c.direction));
      KNGround* current = scene->Ground;
      ASSERT_EQ(scene->LoadField(c.direction), 1);
      KNGround* loaded = Other();
      ASSERT_NE(loaded, nullptr);
      // Loading a neighbour only adds it in the other slot; the current field and slot do not
      // change.
      EXPECT_EQ(scene->Ground, current);
      EXPECT_EQ(scene->CurrentSlot, slot);
      EXPECT_EQ(current->Neighbour(c.direction), loaded);
      EXPECT_EQ(loaded->Parent, scene->TerrainGroup);
      EXPECT_TRUE(BlockHolds(c.newRow, c.newColumn, *loaded));
      EXPECT_TRUE(BlockHolds(c.currentRow, c.currentColumn, *current));
      if (c.keptRow >= 0) {
        EXPECT_TRUE(BlockKept(c.keptRow, 0));
        EXPECT_TRUE(BlockKept(c.keptRow, 128));
      } else {
        EXPECT_TRUE(BlockKept(0, 128));
        EXPECT_TRUE(BlockKept(128, 128));
      }
      EXPECT_EQ(g_MoveOriginX, c.originX);
      EXPECT_EQ(g_MoveOriginZ, c.originZ);
      // The window and its base copy must be equal after a load, so a rebuild has to update both.
      EXPECT_EQ(std::memcmp(scene->MoveWindow, scene->MoveWindowBase, sizeof scene->MoveWindow), 0);
      EXPECT_EQ(scene->FieldLoadTime, timer.GetServerTime());
      EXPECT_EQ(scene->FieldSettled, 0);
      KNObjectContainer* beside = scene->FieldObjects[slot];
      ASSERT_NE(OtherObjects(), nullptr);
      EXPECT_EQ(OtherObjects()->Parent, scene->ObjectGroup);
      // The sibling order depends on the direction: a northern field's objects go before the
      // current ones, the others after them.
      if (c.direction == KNGround::kNorth) {
        EXPECT_EQ(beside->PrevSibling, OtherObjects());
        EXPECT_EQ(OtherObjects()->NextSibling, beside);
      } else {
        EXPECT_EQ(beside->NextSibling, OtherObjects());
        EXPECT_EQ(OtherObjects()->PrevSibling, beside);
      }
    }
  }
}

TEST_F(FieldLoading, ALoadReplacingANeighbourTakesTheCurrentBlockFromBesideIt) {
  Start(Install(kKindSelectServer), 0);
  KNGround* current = scene->Ground;
  // Each load replaces the one before; the current field's block moves each time.
  struct Step {
    int direction, currentRow, currentColumn;
  };
  // The current block has to change place between loads. After West it lies at column 128, and
  // North needs it back at column 0, so a load that left it where it was would fail here.
  for (const Step s : {Step{KNGround::kEast, 0, 0}, Step{KNGround::kWest, 0, 128}, Step{KNGround::kNorth, 0, 0},
                       Step{KNGround::kSouth, 128, 0}, Step{KNGround::kEast, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "direction " << s.direction);
    ASSERT_EQ(scene->LoadField(s.direction), 1);
    EXPECT_TRUE(BlockHolds(s.currentRow, s.currentColumn, *current));
    int links = 0;
    // Each comparison adds 0 or 1, so the sum counts linked edges. A link left to the replaced
    // neighbour would make it 2.
    for (int edge = 0; edge < 4; ++edge) links += current->Neighbour(edge) != nullptr;
    EXPECT_EQ(links, 1) << "only the new neighbour is linked";
    int objectContainers = 0;
    // The cast picks out the object containers, whatever else hangs in the group. Two must remain,
    // the current field's and the newest neighbour's.
    for (TreeNode* n = scene->ObjectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      objectContainers += dynamic_cast<KNObjectContainer*>(n) != nullptr;
    EXPECT_EQ(objectContainers, 2) << "the replaced field's objects are gone";
  }
}

TEST_F(FieldLoading, ClosedEdgesPresentNeighboursAndMissingTerrainLoadNothing) {
  WriteFieldWithObjects(16, 18, 10);
  // The edge list still says that 15/16 is open, so the load gets past the edge check and fails
  // only at the missing file.
  std::remove((folder.Path() / "Env/Field1516.trn").c_str());
  struct Case {
    const char* what;
    int fieldY, direction;
  };
  for (const Case c : {Case{"edge kind 0", 18, KNGround::kEast}, Case{"edge kind 2", 18, KNGround::kWest},
                       Case{"edge unlisted", 18, KNGround::kNorth}, Case{"neighbour present", 16, KNGround::kEast},
                       Case{"terrain missing", 16, KNGround::kWest}}) {
    SCOPED_TRACE(c.what);
    objects.reset();
    objects = std::make_unique<ObjectManager>();
    Start(Install(kKindSelectServer), 0, 16, c.fieldY);
    // The two cases on 16/16 begin with the eastern neighbour loaded. One asks for it again, and
    // the other must leave it in its slot when the western terrain is missing.
    if (c.fieldY == 16) {
      ASSERT_EQ(scene->LoadField(KNGround::kEast), 1);
    }
    KNGround* other = Other();
    // The cells are one byte wide, so sizeof is also their count and the copy covers the whole
    // window.
    std::vector<int8_t> window(&scene->MoveWindow[0][0], &scene->MoveWindow[0][0] + sizeof scene->MoveWindow);
    const int32_t originX = g_MoveOriginX;
    EXPECT_EQ(scene->LoadField(c.direction), 0);
    EXPECT_EQ(Other(), other);
    EXPECT_EQ(std::memcmp(window.data(), scene->MoveWindow, window.size()), 0);
    EXPECT_EQ(g_MoveOriginX, originX);
    // These refusals leave the scene running; only the missing object file in the next test halts
    // it.
    EXPECT_EQ(scene->FieldHalted, 0);
  }
  scene->Ground = nullptr;
  EXPECT_EQ(scene->LoadField(KNGround::kEast), 0) << "no current field";
}

TEST_F(FieldLoading, AMissingObjectFileKeepsTheTerrainLogsAndHalts) {
  std::remove((folder.Path() / "Env/Field1716.dat").c_str());
  Start(Install(kKindSelectServer), 0);
  const std::vector<int8_t> window(&scene->MoveWindow[0][0], &scene->MoveWindow[0][0] + sizeof scene->MoveWindow);
  // The result is 0 although the terrain has been attached: the slot and the edge link are filled,
  // the objects and the window are not. A caller cannot take 0 to mean that nothing changed.
  EXPECT_EQ(scene->LoadField(KNGround::kEast), 0);
  ASSERT_NE(Other(), nullptr);
  EXPECT_EQ(Other()->fieldX, 17);
  EXPECT_EQ(scene->Ground->eastField, Other());
  EXPECT_EQ(OtherObjects(), nullptr);
  EXPECT_EQ(scene->FieldHalted, 1);
  EXPECT_EQ(std::memcmp(window.data(), scene->MoveWindow, window.size()), 0) << "window not rebuilt";
  EXPECT_NE(Log().find("DataFile Not Found : Env\\Field1716.dat\r\n"), std::string::npos) << Log();
}

TEST_F(FieldLoading, ObjectsWithNoContainerBesideThemLeaveWithTheScene) {
  Start(Install(kKindSelectServer), 0);
  delete scene->FieldObjects[0];
  // Cleared by hand, since the slot would otherwise keep pointing at the deleted container.
  scene->FieldObjects[0] = nullptr;
  ASSERT_EQ(scene->LoadField(KNGround::kEast), 1);
  ASSERT_NE(OtherObjects(), nullptr);
  EXPECT_EQ(OtherObjects()->Parent, nullptr) << "in no tree";
  objects.reset();  // the leak checker sees the container if the scene forgets it
}

// Soft reloads, in the field scene.
class SoftReload : public FieldLoading {
protected:
  // The scene is made current and hung under the root before Start gives it a field in slot 0. The
  // result has the derived type because `scene` gives access only to the base.
  KNFieldScene* StartField() {
    auto* field = new KNFieldScene;
    objects->SetCurrentScene(field);
    objects->Root->AddChild(field);
    Start(field, 0);
    return field;
  }
};

TEST_F(SoftReload, ToTheCurrentTheOtherAndANewField) {
  KNFieldScene* field = StartField();
  ASSERT_EQ(scene->LoadField(KNGround::kEast), 1);
  KNGround* first = scene->Ground;
  KNGround* east = Other();

  // The field asked for is already the current one, so neither the ground nor the slot moves.
  scene->ReloadFieldSoft(16, 16);
  EXPECT_EQ(scene->Ground, first);
  EXPECT_EQ(scene->CurrentSlot, 0);

  // 17/16 is already loaded in the other slot, so the reload switches to that same object instead
  // of reading it again.
  scene->ReloadFieldSoft(17, 16);
  EXPECT_EQ(scene->Ground, east);
  EXPECT_EQ(scene->CurrentSlot, 1);

  timer.SetServerTime(9000);
  // 16/15 is in neither slot. It is loaded fresh into slot 0, and slot 1 is emptied of terrain and
  // objects.
  scene->ReloadFieldSoft(16, 15);
  ASSERT_NE(scene->Ground, nullptr);
  EXPECT_EQ(scene->Ground->fieldY, 15);
  EXPECT_EQ(scene->CurrentSlot, 0);
  EXPECT_EQ(scene->FieldGrounds[0], scene->Ground);
  EXPECT_EQ(scene->FieldGrounds[1], nullptr);
  EXPECT_EQ(scene->FieldObjects[1], nullptr);
  EXPECT_EQ(scene->TerrainGroup->FirstChild, scene->Ground);
  EXPECT_EQ(scene->Ground->NextSibling, scene->FieldObjects[0]);
  EXPECT_TRUE(BlockHolds(0, 0, *scene->Ground));
  // The origin follows the new field: 16 x 128 = 2048 and 15 x 128 = 1920.
  EXPECT_EQ(g_MoveOriginX, 2048);
  EXPECT_EQ(g_MoveOriginZ, 1920);
  EXPECT_EQ(scene->FieldLoadTime, 9000u);
  EXPECT_EQ(std::memcmp(scene->MoveWindow, scene->MoveWindowBase, sizeof scene->MoveWindow), 0);
  EXPECT_EQ(g_LoadingScreen.openCount, 0) << "released";
  EXPECT_EQ(field->appliedWeather, g_WeatherType);
}

TEST_F(SoftReload, AMissingTerrainKeepsThePlayerInsideTheCurrentField) {
  StartField();
  KNHuman player;
  scene->Player = &player;
  // The position is clamped to 2 units inside the field's edges, 2050 to 2174: x 2180 becomes 2174
  // and z 2040 becomes 2050, while 2100.25 stays as it is. `cell` is the walk height in tenths at
  // the resulting place, so 124 gives 12.4, but 125 gives height 0.
  struct Case {
    int fieldX, fieldY;
    float x, z;
    int8_t cell;
    float wantX, wantZ, wantHeight;
  };
  // Field 16/16: 2048 <= x, z < 2176. Field 10/116 exists: its name is the one 101/16 would build.
  WriteField(FlatField(10, 116));
  for (const Case c : {Case{5, 5, 2049.5f, 2100.25f, 30, 2050, 2100.25f, 3.0f},
                       Case{5, 5, 2180, 2040, 124, 2174, 2050, 12.4f}, Case{5, 5, 2100, 2100, 125, 2100, 2100, 0},
                       Case{101, 16, 2100, 2100, 10, 2100, 2100, 1.0f}, Case{32, 16, 2100, 2100, 10, 2100, 2100, 1.0f},
                       Case{-1, 16, 2100, 2100, 10, 2100, 2100, 1.0f},
                       // Not a number or far off: inside all the same, with defined cells.
                       Case{5, 5, std::nanf(""), std::nanf(""), 20, 2174, 2174, 2.0f},
                       Case{5, 5, 3e9f, -3e9f, 40, 2174, 2050, 4.0f}}) {
    SCOPED_TRACE(testing::Message() << c.fieldX << "/" << c.fieldY << " at " << c.x << ", " << c.z);
    // The window starts at world 2048 on both axes, with z as the row: 2100.25 is cut to 2100 and
    // lands in row 52. The cell is written at the place expected after clamping, so the height
    // also proves where it was read.
    scene->MoveWindow[static_cast<int>(c.wantZ) - 2048][static_cast<int>(c.wantX) - 2048] = c.cell;
    player.SetPosition(c.x, 7, c.z);
    KNGround* before = scene->Ground;
    scene->ReloadFieldSoft(c.fieldX, c.fieldY);
    EXPECT_EQ(scene->Ground, before);
    EXPECT_FLOAT_EQ(player.x, c.wantX);
    EXPECT_FLOAT_EQ(player.z, c.wantZ);
    EXPECT_FLOAT_EQ(player.height, c.wantHeight);
    EXPECT_EQ(player.CellX, static_cast<int>(c.wantX));
    EXPECT_EQ(player.CellZ, static_cast<int>(c.wantZ));
  }
  EXPECT_NE(Log().find("Load Tile Map Fail (soft): env\\Field0505.trn\r\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find("Load Tile Map Fail (soft): env\\Field10116.trn\r\n"), std::string::npos);
  EXPECT_EQ(g_LoadingScreen.openCount, 0);
  // The player is a local and dies before the fixture, so the scene must let go of it first.
  scene->Player = nullptr;
}

TEST_F(SoftReload, AMissingObjectFileChangesNothing) {
  StartField();
  // Only the terrain is written, so the reload fails at the second of the two files.
  WriteField(FlatField(16, 20));
  KNGround* before = scene->Ground;
  scene->ReloadFieldSoft(16, 20);
  EXPECT_EQ(scene->Ground, before);
  EXPECT_EQ(scene->FieldGrounds[0], before);
  EXPECT_EQ(g_MoveOriginZ, 2048);
  EXPECT_NE(Log().find("DataFile Not Found (soft): env\\Field1620.dat\r\n"), std::string::npos) << Log();
  // Unlike LoadField with a missing object file, the soft reload keeps nothing of the new field
  // and does not halt the scene.
  EXPECT_EQ(scene->FieldHalted, 0);
  EXPECT_EQ(g_LoadingScreen.openCount, 0);
}

TEST_F(SoftReload, TheZoneDecidesWhetherTheWeatherReturns) {
  KNFieldScene* field = StartField();
  field->CreateWeather();
  SControl indicator(0, 0, 8, 8);
  field->bracketIndicator = &indicator;
  SPanel minimap(-2, 0, 0, 8, 8, 0xFF123456, 4);
  field->mapPanel = &minimap;
  struct Case {
    int zone;
    int32_t weatherBefore, weatherAfter, applied;
    int32_t visible[3];
    int32_t statusFlag;
  };
  // Zones 0, 3 and 4 keep the weather type and apply it again, zone 0 with all three effects and
  // the other two with rain alone. Zones 1 and 5 set the type to 0, leave nothing applied, hide
  // the effects and raise the status flag.
  for (const Case c : {Case{0, 2, 2, 2, {1, 1, 1}, 0}, Case{3, 1, 1, 1, {1, 0, 0}, 0}, Case{4, 2, 2, 2, {1, 0, 0}, 0},
                       Case{1, 2, 0, -1, {0, 0, 0}, 1}, Case{5, 3, 0, -1, {0, 0, 0}, 1}}) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone);
    g_ZoneType = c.zone;
    g_WeatherType = c.weatherBefore;
    // Everything checked below is first set to a value the reload has to change in at least one
    // case, so a step that is skipped shows up.
    field->appliedWeather = -1;
    field->statusDisplayFlag = 0;
    field->ShowWeather(true, true, true);
    field->SubclassWords2[0] = 1;
    indicator.SetVisible(1);
    minimap.sprite.color = 0xFF123456;
    Camera().yaw = 0;
    // The target is the current field, so no terrain is loaded, yet the zone's handling still
    // runs.
    scene->ReloadFieldSoft(16, 16);
    EXPECT_EQ(minimap.sprite.color, kMinimapColour) << "the minimap's tint again, last";
    EXPECT_EQ(g_WeatherType, c.weatherAfter);
    EXPECT_EQ(field->appliedWeather, c.applied);
    const int32_t visible[3] = {field->rain->enabled, field->snow->enabled, field->snow2->enabled};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(visible[i], c.visible[i]) << i;
    EXPECT_EQ(field->statusDisplayFlag, c.statusFlag);
    // The camera turns to an eighth of a circle only where weather is applied; elsewhere it keeps
    // the 0 set above.
    EXPECT_FLOAT_EQ(Camera().yaw, c.applied >= 0 ? 3.14159265f / 4 : 0);
    EXPECT_EQ(field->SubclassWords2[0], 0);
    EXPECT_EQ(indicator.visible, 0);
  }
  // The indicator and the minimap are locals, so the scene's pointers to them are cleared before
  // they go out of scope.
  field->bracketIndicator = nullptr;
  g_WeatherType = 2;
  scene->FieldHalted = 1;
  // Zone 1 cleared the weather in the table above, so a type that stays 2 shows that the halt
  // stops the reload before the zone is looked at.
  g_ZoneType = 1;
  minimap.sprite.color = 0xFF123456;
  scene->ReloadFieldSoft(16, 16);
  EXPECT_EQ(g_WeatherType, 2) << "a halted field does nothing";
  EXPECT_EQ(minimap.sprite.color, 0xFF123456u);
  field->mapPanel = nullptr;
  g_WeatherType = 0;
}

}  // namespace
