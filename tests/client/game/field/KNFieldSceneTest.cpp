// The field scene object and its set-up over the made layout: initial state, the markers,
// lights, minimap, description lists and layout constants, the field of the record's
// tile, the items in their grids, the skill-bar selection, the message log's
// way through a scene change, the title command, the experience copy and the re-layout.
#include <cstring>
#include <string>

#include "Found.h"
#include "SceneFileWriters.h"
#include "../core/scene/SceneFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/core/net/ChatCommand.h"
#include "game/field/chat/FieldChatSkin.h"
#include "game/core/data/MoveWindow.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldSetUpValues.h"
#include "game/field/KNFieldScene.h"
#include "game/pregame/CharacterPage.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/KNObject.h"

namespace {

using namespace fieldcontrols;

// Writes a complete set of scene files for field 16/16 and a character record, but enters nothing
// by itself. A test first changes the record, roster or globals it is about and then calls Enter,
// since set-up reads them at that moment.
class FieldSceneTest : public SceneFixture {
protected:
  FieldSceneTest() {
    scenefiles::SaveFieldSceneLayout(folder.Path().string());
    scenefiles::SaveCharacterSet(folder.Path().string());
    scenefiles::SaveEmptyField(folder.Path().string(), 16, 16);
    record().TileX = record().TileY = 2100;
    std::memcpy(record().Name, "Ana", 3);
    objects->OwnObjectId = 77;
    // 255 marks a skill-bar slot as empty, so tests begin with no skill on the bar.
    std::memset(objects->SkillBar, 255, sizeof objects->SkillBar);
  }
  CharacterRecord& record() { return objects->OwnCharacter; }
  // Enters the field scene (anew when it is the current one); the scene it replaces goes.
  KNFieldScene* Enter() {
    // When the field is already current, the recreate number is used to build a fresh scene.
    // Purging then frees the replaced scene, so pointers taken from an earlier Enter, its controls
    // included, must not be used afterwards.
    objects->ChangeScene(objects->SceneNumber == kSceneField ? kSceneRecreate : kSceneField);
    objects->PurgeRemovedNodes();
    return dynamic_cast<KNFieldScene*>(g_CurrentScene);
  }
  // Leaves for character selection; the field scene goes.
  void Leave() {
    // The purge matters here too: work done when the scene is destroyed has happened by the time
    // this returns.
    objects->ChangeScene(kSceneSelectChar);
    objects->PurgeRemovedNodes();
  }
  static ItemData Item(int16_t index) {
    ItemData item;
    item.ItemIndex = index;
    return item;
  }
  // Gives 0 for a missing grid, an empty cell or an item without data, so a wrong layout fails a
  // comparison instead of crashing the test.
  static int16_t ItemAt(SGridControl* grid, int column, int row) {
    SGridControlItem* item = grid != nullptr ? grid->GetItemByOrigin(column, row) : nullptr;
    return item != nullptr && item->GetItemData() != nullptr ? item->GetItemData()->ItemIndex : 0;
  }
  // Counts the queued records of type 700. The queue is not emptied by entering, so a test that
  // enters twice clears it in between.
  int CriticalErrors() const {
    int n = 0;
    for (const auto& p : socket.Queued) n += ReadU16(p.data() + 4) == 700 ? 1 : 0;
    return n;
  }
};

TEST_F(FieldSceneTest, ANewSceneStartsWithItsInitialState) {
  // These globals outlive a scene. They are given other values first, so the zeros below show that
  // constructing a scene resets them.
  g_AutoHuntMode = 3;
  g_PkMode = 1;
  objects->SelectedSkillBarSlot = 6;
  KNFieldScene scene;
  EXPECT_EQ(scene.Kind, kKindField);
  EXPECT_EQ(scene.Id, kKindField);
  EXPECT_EQ(scene.selectedTargetId, 0);
  EXPECT_EQ(scene.autoAttackOn, 0);
  EXPECT_EQ(scene.huntAnchorMode, 2);
  EXPECT_EQ(g_AutoHuntMode, 0);
  EXPECT_EQ(g_PkMode, 0);
  EXPECT_EQ(objects->SelectedSkillBarSlot, 0);
  EXPECT_EQ(scene.cameraViewMode, 1);
  EXPECT_EQ(scene.autoAttackLevel, 4);
  EXPECT_EQ(scene.chatSizeStep, 0);
  EXPECT_EQ(scene.savedGridIndex, -1);
  EXPECT_EQ(scene.targetShownValues[3], -1);
  EXPECT_FLOAT_EQ(scene.screenFlashDuration, 2000.0f);
  EXPECT_EQ(scene.reelStake, 1000);
  EXPECT_EQ(scene.macroSubMode, 1);
  EXPECT_FLOAT_EQ(scene.rideStepScale, 0.6f);
  EXPECT_EQ(scene.serverFlagByte, 0xFF);
  EXPECT_EQ(scene.frameIntervalMs, 2000u);
  EXPECT_EQ(scene.showFlag, 1);
  EXPECT_EQ(scene.mouseFirstMove, 1);
  EXPECT_EQ(scene.pendingItemSlotA, 0xFFFF);
  EXPECT_EQ(scene.dailyMissionValues[1], -1);
  // The scene is only constructed, not entered, so no character exists yet.
  EXPECT_EQ(scene.Player, nullptr);
}

TEST_F(FieldSceneTest, SetUpBuildsTheSceneBehindTheLoadingScreen) {
  KNFieldScene* scene = Enter();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(g_LoadingScreen.openCount, 0) << "released";
  ASSERT_NE(scene->Ground, nullptr);
  // A field spans 128 tiles, so tile 2100 lies in field 16.
  EXPECT_EQ(scene->Ground->fieldX, 16);
  EXPECT_EQ(scene->FieldHalted, 0);
  ASSERT_NE(scene->Player, nullptr);
  EXPECT_EQ(scene->Player->Id, 77);
  EXPECT_STREQ(scene->Player->Name, "Ana");
  // The character stands in the middle of its tile: 2100 becomes 2100.5.
  EXPECT_FLOAT_EQ(scene->Player->x, 2100.5f);
  EXPECT_FLOAT_EQ(scene->Player->z, 2100.5f);
  EXPECT_EQ(objects->Camera->GetTarget(), scene->Player);
  // Every control the scene names is there, and the windows start hidden.
  for (SControl* control : {scene->inventoryWindow, scene->characterWindow, scene->storageWindow, scene->shopWindow,
                            scene->tradeWindow, scene->skillWindow, scene->skillShopWindow}) {
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->visible, 0) << control->GetControlID();
  }
  ASSERT_NE(scene->chatList, nullptr);
  ASSERT_NE(scene->messageLogList, nullptr);
  for (SGridControl* grid : scene->equipmentGrids) ASSERT_NE(grid, nullptr);
  EXPECT_EQ(scene->currentInventoryGrid, scene->inventoryGrids[0]);
  EXPECT_EQ(scene->inventoryGrids[0]->visible, 1);
  EXPECT_EQ(scene->inventoryGrids[1]->visible, 0);
  EXPECT_EQ(scene->currentStorageGrid, scene->storageGrids[0]);
  EXPECT_EQ(scene->storageGrids[2]->gridKind, kGridStorage);
  EXPECT_EQ(scene->skillBarGrids[1]->visible, 0);
  EXPECT_EQ(scene->itemHotkeyGrids[4]->gridKind, 22);
  // Automatic attack switched on once; the quiz and target frames wait hidden.
  EXPECT_EQ(scene->autoAttackOn, 1);
  EXPECT_EQ(scene->control65648->visible, 1);
  EXPECT_EQ(scene->quizPanel->visible, 0);
  EXPECT_EQ(scene->targetPanel->visible, 0);
  EXPECT_NE(scene->hotkeyItemButtons[99], nullptr);
  EXPECT_EQ(scene->hotkeyItemButtons[99]->GetControlID(), 8805u);
  EXPECT_EQ(g_LookRefreshPending, 1);
  // Fixed messages are prepared during set-up, with the type at byte 4 and the own object's ID at
  // byte 6.
  EXPECT_EQ(ReadU16(objects->FixedMessages[1] + 4), 960);
  EXPECT_EQ(ReadU16(objects->FixedMessages[0] + 6), 77);
  EXPECT_EQ(objects->TradeMessage[146], 0xFF);
  EXPECT_EQ(objects->TradeMessage[147], 0);
}

// The own guild is the one the roster page holds for the character entered, not the
// record's; with no character entered there is none.
TEST_F(FieldSceneTest, TheOwnGuildComesFromTheRosterPageOfTheCharacterEntered) {
  // A guild in the record that must be ignored. Slots 1 and 2 get different guilds as well, so 41
  // can come only from the selected slot.
  record().GuildId = 5;
  // Unlike the guild itself, the rank does come from the record.
  record().Byte816 = 3;
  page::SetGuild(objects->CharacterPage, 1, 40);
  page::SetGuild(objects->CharacterPage, 2, 41);
  objects->SelectedSlotIndex = 2;
  KNFieldScene* scene = Enter();
  ASSERT_NE(scene->Player, nullptr);
  EXPECT_EQ(scene->Player->GuildId, 41);
  EXPECT_EQ(scene->Player->GuildRank, 3);
  // 255 means no slot is selected; the record still says guild 5, yet the character gets 0.
  objects->SelectedSlotIndex = 255;
  scene = Enter();
  EXPECT_EQ(scene->Player->GuildId, 0);
}

// The byte behind the record's twelve name characters is the own name tag's hue: the
// character takes it before the name is cut there.
TEST_F(FieldSceneTest, TheOwnNameHueIsTheByteBehindTheRecordsTwelveNameCharacters) {
  std::memcpy(record().Name, "Cavaleirosss", 12);
  // Left in the name, 100 would read as the letter d and make a thirteenth character. The copied
  // name must therefore end after twelve.
  record().Name[12] = 100;
  record().Name[13] = record().Name[14] = 0;
  record().Name[15] = 'x';
  KNFieldScene* scene = Enter();
  ASSERT_NE(scene->Player, nullptr);
  EXPECT_EQ(scene->Player->NameHue, 100);
  EXPECT_STREQ(scene->Player->Name, "Cavaleirosss");
  // The status display's rate line counts the hue from the plain one (75).
  std::strcpy(g_StrDef[304], "%d %d%%");
  scene->RefreshStatusDisplay(0);
  const auto* rate = scene->As<SText>(65767);
  ASSERT_NE(rate, nullptr);
  // Hue 100 minus the plain 75 gives 25.
  EXPECT_EQ(std::string(rate->GetText()), "25 0%");
  g_StrDef[304][0] = '\0';
}

TEST_F(FieldSceneTest, SetUpLaysOutTheMarkersLightsMinimapAndDescriptionLists) {
  RenderDevice device(800, 600, 32, 0);
  // Clears the global device pointer when the test ends, also when an assertion leaves early. It
  // is declared after the device and so is destroyed before it.
  struct Installed {
    explicit Installed(RenderDevice* d) { g_RenderDevice = d; }
    ~Installed() { g_RenderDevice = nullptr; }
  } installed(&device);
  // Both insets start non-zero to tell them apart: entering resets the height, while the width is
  // reset on leaving.
  device.viewInsetWidth = 40, device.viewInsetHeight = 30;
  // A value other than the one set-up gives, so the 20 checked near the end must come from
  // entering.
  objects->Camera->zoom = 7;
  KNFieldScene* scene = Enter();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(device.viewInsetHeight, 0);
  EXPECT_EQ(device.viewInsetWidth, 40) << "the store's reserve lasts while the field does";

  // The click markers wait hidden in the effect layer; the ring is tinted.
  struct Marker {
    KNEffect* effect;
    int32_t additive;
  };
  for (const Marker& m : {Marker{scene->groundMarkerMesh, 1}, Marker{scene->groundMarkerBillboard, 1}}) {
    ASSERT_NE(m.effect, nullptr);
    EXPECT_EQ(m.effect->Parent, scene->EffectGroup);
    EXPECT_EQ(m.effect->enabled, 0);
    EXPECT_EQ(m.effect->additiveBlend, m.additive);
  }
  EXPECT_EQ(scene->groundMarkerMesh->meshIndex, 316);
  EXPECT_EQ(scene->groundMarkerMesh->colour, 0xFF111188u);
  EXPECT_EQ(scene->groundMarkerMesh->animation, 0) << "the mesh keeps its own texture";
  EXPECT_EQ(scene->attackMarkerMesh->meshIndex, 317);
  const KNEffectBillBoard2& ring = *scene->groundMarkerBillboard;
  EXPECT_EQ(ring.texture, 232);
  EXPECT_EQ(ring.life, 0);
  EXPECT_EQ(ring.vertices[0].colour, 0xFF9999AAu);
  // The tint is held twice, packed in the vertices and as single channels in the order alpha, red,
  // green, blue. Both have to agree: 0xFF9999AA has red 0x99 at index 1 and blue 0xAA at index 3.
  EXPECT_EQ(ring.channels[1], 0x99);
  EXPECT_EQ(ring.channels[3], 0xAA);

  // Six lighting values: the sun light white with alpha 0, the second light's red and green.
  const float lighting[6] = {device.sunLightColour[0], device.sunLightColour[1], device.sunLightColour[2],
                             device.sunLightColour[3], device.secondLightColour[0], device.secondLightColour[1]};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(lighting[i], kSetUpLighting[i]) << i;
  EXPECT_FLOAT_EQ(device.secondLightColour[2], 0.69f) << "blue stays";

  // The minimap: a hidden, tinted diamond holding a marker and a label per place.
  auto* minimap = dynamic_cast<SPanel*>(scene->ControlContainer->FindControl(kMinimapPanel));
  ASSERT_NE(minimap, nullptr);
  EXPECT_EQ(scene->mapPanel, minimap);
  EXPECT_EQ(minimap->visible, 0);
  EXPECT_EQ(minimap->acceptsMouse, 0);
  // Minus 45 degrees in radians turns the square panel into the diamond.
  EXPECT_FLOAT_EQ(minimap->sprite.rotation, -0.785398f);
  // Alpha 0x80 makes the map about half transparent.
  EXPECT_EQ(minimap->sprite.color, 0x80FFFFFFu);
  // The first marker and the last label stand for both ends of the two text tables.
  for (SText* text : {scene->minimapTexts[0][0], scene->minimapTexts[1][kMinimapRecords - 1]}) {
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Parent, minimap);
    EXPECT_EQ(text->visible, 0);
    EXPECT_EQ(text->acceptsMouse, 0);
  }
  EXPECT_STREQ(testsupport::Found(dynamic_cast<SText*>(scene->ControlContainer->FindControl(65611)))->GetText(), "Ana");

  // The mixing descriptions from "UI\mix4desc.txt", the grey line in yellow.
  auto* mixing = dynamic_cast<SListBox*>(scene->ControlContainer->FindControl(kMixDescriptionList));
  ASSERT_NE(mixing, nullptr);
  ASSERT_EQ(mixing->rowCount, 3);
  EXPECT_EQ(mixing->GetItem(2)->TextColor(), 0xFFFFFF00u);
  auto* skills = dynamic_cast<SListBox*>(scene->ControlContainer->FindControl(kSkillMasterList));
  ASSERT_NE(skills, nullptr);
  EXPECT_EQ(skills->rowCount, 1);

  // The layout constants, scaled for the screen.
  for (const fieldlayout::FixedX& place : fieldlayout::kFixedX) {
    SCOPED_TRACE(place.id);
    SControl* control = scene->ControlContainer->FindControl(place.id);
    ASSERT_NE(control, nullptr);
    EXPECT_FLOAT_EQ(control->x, ScaleVectorX(place.x));
    // A width of 0 in the table means that the control keeps the width from its layout, so only
    // its place is checked.
    if (place.width > 0) {
      EXPECT_FLOAT_EQ(control->width, ScaleVectorX(place.width));
    }
  }

  // The reel game's two panels in their window, the tip of 65768, the camera's zoom.
  SControl* reels = scene->ControlContainer->FindControl(kReelParent);
  for (SPanel* reel : {scene->reelPanelA, scene->reelPanelB}) {
    ASSERT_NE(reel, nullptr);
    // Parentage matters because a panel is shown, hidden and moved with the window that holds it.
    EXPECT_EQ(reel->Parent, reels);
    EXPECT_FLOAT_EQ(reel->width, 186 * g_UIScaleX);
  }
  EXPECT_EQ(dynamic_cast<SPanel*>(scene->ControlContainer->FindControl(65768))->hoverTip,
            scene->ControlContainer->FindControl(65771));
  EXPECT_FLOAT_EQ(objects->Camera->zoom, 20.0f);

  // Comes last, because it frees the scene and the controls checked above.
  Leave();
  EXPECT_EQ(device.viewInsetWidth, 0);
}

TEST_F(FieldSceneTest, TheFieldComesFromTheRecordsTileAndATileOffTheMapFormsNoName) {
  scenefiles::SaveEmptyField(folder.Path().string(), 2, 4);
  // 300 / 128 is 2 and 520 / 128 is 4, so this tile needs field 2/4, the file just written.
  record().TileX = 300, record().TileY = 520;
  KNFieldScene* scene = Enter();
  ASSERT_NE(scene->Ground, nullptr);
  EXPECT_EQ(scene->Ground->fieldX, 2);
  EXPECT_EQ(scene->Ground->fieldY, 4);
  EXPECT_EQ(CriticalErrors(), 0);

  // Field 40/16: its "%02d" name would be the file of another field; it takes the
  // missing-terrain path, reported once.
  scenefiles::SaveEmptyField(folder.Path().string(), 40, 16);
  // 5125 / 128 is field 40. Its file was written above, so the refusal comes from the range of the
  // field number and not from a file that is absent.
  record().TileX = 40 * 128 + 5, record().TileY = 2100;
  // Leaves just the second entry's reports in the queue.
  socket.Queued.clear();
  scene = Enter();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->FieldHalted, 1);
  EXPECT_EQ(CriticalErrors(), 1);
  EXPECT_NE(scene->Ground->fieldX, 40);
  // The loading screen has to be released on the failing path too, or it would stay open over the
  // halted field.
  EXPECT_EQ(g_LoadingScreen.openCount, 0);
}

TEST_F(FieldSceneTest, ItemsLandInTheirPagesAndTheEquipmentInItsSlotsGrid) {
  // A page holds 15 slots, so slot 15 is the first cell of the second page.
  record().Inventory[15] = Item(500);
  record().Inventory[61] = Item(501);
  // Item 40 sits exactly on the limit and is hidden; the same item in equipment slot 9 checks the
  // rule there.
  record().Inventory[3] = Item(40);
  // Each slot gets its own number, 101 to 117, so an item in the wrong grid shows up. Slot 0 is
  // left out of the check.
  for (int slot = 1; slot <= 17; ++slot) record().Equipment[slot] = Item(static_cast<int16_t>(100 + slot));
  record().Equipment[9] = Item(40);
  // Storage keeps items in encoded form, so the item is encoded into its slot instead of being
  // assigned.
  EncodeItemData(Item(600), objects->StorageItems[45]);
  KNFieldScene* scene = Enter();
  EXPECT_EQ(ItemAt(scene->inventoryGrids[1], 0, 0), 500);
  EXPECT_EQ(ItemAt(scene->inventoryGrids[0], 3, 0), 0) << "item 40 and below are not shown";
  int shown = 0;
  // Counting over all pages also catches an item that landed somewhere unexpected; only item 500
  // may be there.
  for (SGridControl* page : scene->inventoryGrids) shown += static_cast<int>(page->items.size());
  EXPECT_EQ(shown, 1) << "slot 61 belongs to no page";
  EXPECT_EQ(ItemAt(scene->storageGrids[1], 0, 1), 600);
  for (int slot = 1; slot <= 17; ++slot) {
    SCOPED_TRACE(slot);
    // Looked up by control ID through the slot table, because the scene's own grid array is in a
    // different order from the slots.
    auto* grid = dynamic_cast<SGridControl*>(scene->ControlContainer->FindControl(kEquipmentSlotGrid[slot]));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(EquipSlotBitToIndex(grid->equipSlotBit), slot);
    EXPECT_EQ(ItemAt(grid, 0, 0), slot == 9 ? 0 : 100 + slot);
  }
  EXPECT_EQ(scene->equipmentGrids[5]->GetControlID(), 65556u) << "the array keeps its lookup order";
}

TEST_F(FieldSceneTest, TheSkillBarSelectionEndsOnTheLastOfTheFirstNineSlotsWithASkill) {
  struct Case {
    std::vector<int> slots;  // counted from 1
    int selected;
  };
  // Slots count from 1 here and the selection from 0: slots 2 and 5 select 4. Slot 10 lies past
  // the first nine, so alone it leaves the selection at 0, and beside 9 it does not win over 8.
  for (const Case& c : {Case{{2, 5}, 4}, Case{{10}, 0}, Case{{}, 0}, Case{{1, 9, 10}, 8}}) {
    std::memset(objects->SkillBar, 255, sizeof objects->SkillBar);
    // A value other than 255 is enough to fill the slot.
    for (int slot : c.slots) objects->SkillBar[slot - 1] = 3;
    Enter();
    EXPECT_EQ(objects->SelectedSkillBarSlot, c.selected) << c.slots.size();
  }
}

TEST_F(FieldSceneTest, TheMessageLogSurvivesASceneChangeWithAllItsRows) {
  PendingLetter* store = objects->PendingLetters;
  // Entries 0 and 2 are filled and 1 is left empty, so a restore that stopped at the first gap
  // would bring back one row instead of three.
  std::strcpy(store[0].text, "first");
  store[0].color = 0xFFFF0000;
  std::strcpy(store[2].text, "third");
  KNFieldScene* scene = Enter();
  ASSERT_EQ(scene->messageLogList->rowCount, 3) << "an empty row between two is kept";
  EXPECT_STREQ(scene->messageLogList->GetItem(1)->GetText(), "");
  EXPECT_EQ(scene->messageLogList->GetItem(0)->TextColor(), 0xFFFF0000u);
  EXPECT_EQ(scene->messageLogNotice->visible, 1);

  // 130 rows: the newest 100 are stored, and all 100 come back.
  for (int i = 3; i < 130; ++i)
    scene->messageLogList->AddItem(new SListBoxItem(std::to_string(i).c_str(), 0xFFFFFFFF, 0, 0, 300, 16, 0, 1));
  // The rows are stored on leaving. Of 130 rows the oldest 30 are dropped, so the first one
  // restored has the text 30.
  Leave();
  scene = Enter();
  ASSERT_EQ(scene->messageLogList->rowCount, 100);
  EXPECT_STREQ(scene->messageLogList->GetItem(0)->GetText(), "30");
  EXPECT_STREQ(scene->messageLogList->GetItem(99)->GetText(), "129");
}

// A field that follows a field (a re-entry, a transfer's world entry) is set up while the
// old one still stands: the old one's rows must be in the store by then.
TEST_F(FieldSceneTest, TheMessageLogGoesFromFieldToField) {
  KNFieldScene* first = Enter();
  // Removes what set-up may have put there, so the counts below concern the test's own rows.
  first->messageLogList->Clear();
  for (const char* text : {"Bem-vindo", "Ana entrou no grupo"})
    first->messageLogList->AddItem(new SListBoxItem(text, 0xFFFFFFFF, 0, 0, 300, 16, 0, 1));
  // Called directly and not through Enter, which would purge the old scene at once. Here both
  // scenes exist while the second one's rows are checked.
  objects->ChangeScene(kSceneRecreate);
  auto* second = dynamic_cast<KNFieldScene*>(g_CurrentScene);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  ASSERT_EQ(second->messageLogList->rowCount, 2) << "restored before the old field was freed";
  EXPECT_STREQ(second->messageLogList->GetItem(1)->GetText(), "Ana entrou no grupo");
  // Now the first scene is freed. If its end stored its two old rows again after this point, the
  // third scene would miss the row added next.
  objects->PurgeRemovedNodes();
  second->messageLogList->AddItem(new SListBoxItem("depois", 0xFFFFFFFF, 0, 0, 300, 16, 0, 1));
  KNFieldScene* third = Enter();
  ASSERT_EQ(third->messageLogList->rowCount, 3) << "the freed field wrote nothing older over the store";
  EXPECT_STREQ(third->messageLogList->GetItem(2)->GetText(), "depois");
}

// Said lines (and their balloons) show while the whisper switch is on: set-up binds it on.
TEST_F(FieldSceneTest, SetUpBindsTheWhisperSwitchOn) {
  KNFieldScene* scene = Enter();
  ASSERT_NE(scene->whisperButtons[0], nullptr);
  EXPECT_EQ(scene->whisperButtons[0], scene->ControlContainer->FindControl(65679));
  EXPECT_EQ(scene->whisperButtons[0]->selected, 1);
}

// Each chat channel's switch pair: the first on (its lines show), its twin off; the kingdom
// switch alone, off. A pair left unbound drops every line it gates (plain chat of a
// character in view went nowhere while the citizen pair was unbound).
TEST_F(FieldSceneTest, SetUpBindsEachChannelSwitchPairOnAndItsTwinOff) {
  KNFieldScene* scene = Enter();
  // Points at the scene's two-button array for a channel: index 0 is the switch that starts on,
  // index 1 its twin. The IDs tie each index to its control, so a swapped pair fails even when
  // both buttons exist.
  struct Pair {
    const char* channel;
    SButton* const* buttons;
    uint32_t on, off;
  };
  const Pair pairs[] = {{"whisper", scene->whisperButtons, 65679, 65675},
                        {"citizen", scene->citizenButtons, 65678, 65674},
                        {"guild", scene->guildButtons, 65680, 65676}};
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.channel);
    ASSERT_NE(pair.buttons[0], nullptr);
    ASSERT_NE(pair.buttons[1], nullptr);
    EXPECT_EQ(pair.buttons[0], scene->ControlContainer->FindControl(pair.on));
    EXPECT_EQ(pair.buttons[1], scene->ControlContainer->FindControl(pair.off));
    EXPECT_EQ(pair.buttons[0]->selected, 1);
    EXPECT_EQ(pair.buttons[1]->selected, 0);
  }
  ASSERT_NE(scene->kingdomButton, nullptr);
  EXPECT_EQ(scene->kingdomButton, scene->ControlContainer->FindControl(131074));
  EXPECT_EQ(scene->kingdomButton->selected, 0);
}

TEST_F(FieldSceneTest, TheRememberedTitleIsSentOnlyForItsCharacter) {
  std::strcpy(g_TitleRequestText, "Heroi");
  // Counts the title commands in the queue: a chat record with the command word at byte 12 and the
  // title at byte 28. The queue is not cleared between the two entries, so the total of 1 after
  // the second shows that it alone sent one.
  const auto titles = [&] {
    int n = 0;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == kChatCommandType && std::strcmp(reinterpret_cast<const char*>(p.data() + 12), "tab") == 0 &&
          std::strcmp(reinterpret_cast<const char*>(p.data() + 28), "Heroi") == 0)
        ++n;
    return n;
  };
  // The record's name is Ana, so a title remembered for Bia must not be sent when she enters.
  std::strcpy(g_TitleRequestName, "Bia");
  Enter();
  EXPECT_EQ(titles(), 0);
  std::strcpy(g_TitleRequestName, "Ana");
  Enter();
  EXPECT_EQ(titles(), 1);
  // Both texts are global and would otherwise make a later test's entry send the title.
  g_TitleRequestName[0] = g_TitleRequestText[0] = '\0';
}

TEST_F(FieldSceneTest, LeavingCopiesTheExperienceToTheRosterByName) {
  // Roster names are 16 bytes each from byte 16, so this writes the name of slot 2.
  std::memcpy(objects->CharacterPage + 16 + 16 * 2, "Ana", 3);
  // Larger than 32 bits, so that losing the upper half would be noticed.
  record().Experience = 0x123456789ull;
  Enter();
  Leave();
  // Experience takes 8 bytes per slot from byte 872, which puts slot 2 at 888, low half first.
  EXPECT_EQ(ReadU32(objects->CharacterPage + 872 + 16), 0x23456789u);
  EXPECT_EQ(ReadU32(objects->CharacterPage + 872 + 20), 0x1u);
  // Slot 0 has another name and stays untouched.
  EXPECT_EQ(ReadU32(objects->CharacterPage + 872), 0u);
  // A scene without a player skips the copy.
  { KNFieldScene scene; }
}

TEST_F(FieldSceneTest, AResolutionChangeClosesTheWindowsAndHeightsNeedAllThreeObjects) {
  KNFieldScene* scene = Enter();
  // The panel lives on the test's stack and is only lent to the scene; the pointer is taken back
  // before the scene is destroyed.
  SPanel inspect(-2, 0, 0, 10, 10, 0, 4);
  scene->inspectWindow.panel = &inspect;
  scene->inspectTargetId = 9;
  uint8_t readyCheck[156] = {};
  scene->readyCheckWindow.Create(scene->ControlContainer);
  scene->readyCheckWindow.Update(readyCheck);
  ASSERT_TRUE(scene->readyCheckWindow.IsVisible());
  // Panels left where an older screen size put them.
  ASSERT_NE(scene->chatList, nullptr);
  ASSERT_NE(scene->control65672, nullptr);
  ASSERT_NE(scene->friendsPanel, nullptr);
  scene->chatList->SetPos(1, 1);
  // Set-up's own place is remembered before the panel is moved away, and the re-layout must arrive
  // at the same one.
  const float friendsX = scene->friendsPanel->x, friendsY = scene->friendsPanel->y;
  scene->friendsPanel->SetPos(3, 3);
  scene->ResetLayout();
  EXPECT_FLOAT_EQ(scene->chatList->x, scene->control65672->x);
  // Chat list bottom plus the scaled gap of 4 equals the top of the control below it.
  EXPECT_FLOAT_EQ(scene->chatList->y + scene->chatList->height + 4 * g_UIScale, scene->control65672->y)
      << "over the chat panel, 4 apart";
  EXPECT_FLOAT_EQ(scene->friendsPanel->x, friendsX) << "under the party panel again";
  EXPECT_FLOAT_EQ(scene->friendsPanel->y, friendsY);
  EXPECT_EQ(inspect.visible, 0);
  EXPECT_EQ(scene->inspectTargetId, 0);
  EXPECT_FALSE(scene->readyCheckWindow.IsVisible());
  EXPECT_EQ(scene->readyCheckWindow.shownSeconds, -1);
  scene->inspectWindow.panel = nullptr;

  KNObject a, b, c;
  a.height = b.height = 1;
  scene->heightObjects[0] = &a, scene->heightObjects[1] = &b;
  // With the third object still absent the call changes nothing, so the first keeps height 1.
  scene->SetHeightObjectsRaised(true);
  EXPECT_FLOAT_EQ(a.height, 1);
  scene->heightObjects[2] = &c;
  scene->SetHeightObjectsRaised(true);
  // The heights are fixed values for each object, not offsets from the old height: both a and b
  // started at 1.
  EXPECT_FLOAT_EQ(a.height, -8.3f);
  EXPECT_FLOAT_EQ(b.height, -4.73f);
  EXPECT_FLOAT_EQ(c.height, -7.8f);
  scene->SetHeightObjectsRaised(false);
  EXPECT_FLOAT_EQ(b.height, -20.0f);
  // The three objects are locals of this test, so the scene must forget them before they go out of
  // scope.
  std::fill(std::begin(scene->heightObjects), std::end(scene->heightObjects), nullptr);
}

TEST_F(FieldSceneTest, AMissingChatSkinIsTriedOnceAndSetUpStillSucceeds) {
  // The chat skin is remembered outside the scene, so an attempt made by an earlier test has to be
  // forgotten first.
  ForgetChatSkin();
  EXPECT_NE(Enter(), nullptr);
  EXPECT_EQ(GetChatSkin(), nullptr);
  // Writing the scene files again must not lead to a second try: the failed one is remembered
  // until it is forgotten.
  scenefiles::SaveFieldSceneLayout(folder.Path().string());
  EXPECT_EQ(GetChatSkin(), nullptr);
  // Lets later tests make their own first try.
  ForgetChatSkin();
  // Without a layout the scene still comes up, over fewer controls.
  std::filesystem::remove(folder.Path() / "UI" / "FieldScene2.bin");
  KNFieldScene* scene = Enter();
  ASSERT_NE(scene, nullptr);
  // Controls the scene looks up may thus be null after a set-up that succeeded, while the player
  // exists regardless of the layout.
  EXPECT_EQ(scene->chatList, nullptr);
  EXPECT_NE(scene->Player, nullptr);
}

}  // namespace
