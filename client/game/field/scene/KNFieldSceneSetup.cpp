// The field scene's set-up: everything the scene needs before its first frame, built
// behind the loading screen. Set-up never fails: a missing layout, terrain or object file
// leaves the scene with fewer controls or an empty ground.
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/loading/LoadingScreenHold.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/core/data/Weather.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/UIContext.h"

using namespace fieldcontrols;

// Builds the field scene in one fixed sequence and finds the layout controls that the later steps
// work on. InitializeScene loads the layout, LookUpControls turns it into the controls_ map and
// the typed member pointers, and the panel, grid and character steps then read those. The own
// character's record runs through the whole sequence: it picks the field, creates the character,
// fills the grids and finally places the character. RestoreMessageLog and SendTitleCommand bring
// back state held outside the scene, so they run once the controls and the character exist.
int KNFieldScene::InitializeScene() {
  savedGridIndex = -1;
  ClearAutoLogin();
  LogPrintf(">> Init Field Scene::Start\r\n");
  const CharacterRecord* record = OwnCharacterRecord();
  LoadingScreenHold hold(record != nullptr ? record->TileX : 0, record != nullptr ? record->TileY : 0);
  if (LoadLayout("UI\\FieldScene2.txt") == 0) LogPrintf("Field layout not loaded\r\n");
  // LookUpControls and the Build steps call through the container without testing it, so a layout
  // that left none gets an empty one here.
  if (ControlContainer == nullptr) ControlContainer = new SControlContainer(this);
  SetLoadingProgress(25);
  // No HUD reserve below the view in the field.
  if (g_RenderDevice != nullptr) g_RenderDevice->viewInsetHeight = 0;
  LookUpControls();
  BuildQuizPanel();
  SetUpChat();
  FillMessageBuffers();
  std::memset(skillLastUseTime, 0, sizeof skillLastUseTime);
  slashWordIndex = chatHistoryIndex = 0;
  std::memset(chatHistory, 0, sizeof chatHistory);
  std::memset(slashHistoryWords, 0, sizeof slashHistoryWords);
  BuildClockTexts();
  // SetUpWindows creates hpText, which CreateOwnCharacter writes to, so it has to come first.
  SetUpWindows();
  BuildOptionsMenu();
  FillDescriptionLists();
  BuildTooltipSurface();
  BuildTargetPanel();
  SetUpSocialPanels();
  ApplyCharStateSkin();
  noticeTime = UINow();
  noticeState = 0;
  // Sets Ground and leaves the object container with its field numbers in the pending members,
  // where LoadFieldObjects picks them up.
  LoadFieldOfRecord();
  LoadMinimapData();
  // Takes the name hue from byte 12 of the record's name and then clears that byte in the record
  // itself, so a second run on the same unrefilled record would read hue 0.
  CreateOwnCharacter();
  SetUpGrids();
  PlaceLayoutConstants();
  BuildPlatinumBar();
  BuildExtraSlotFrame();
  BuildSkillBarSkin();
  // Needs the grid pointers from LookUpControls. Each grid gets its own copy of an item, so a
  // change to a grid's item does not reach the record.
  PlaceRecordItems();
  FinishOwnCharacter();
  RefreshStatusDisplay(0);
  RebuildSkillBar();
  SelectFirstSkillBarSlots();
  AdjustSkillTable();
  // The player joins the character group only in this step, after FinishOwnCharacter has given it
  // its equipment, position and camera.
  LoadFieldObjects();
  CreateWorldEffects();
  SetUpMinimap();
  // The items, cannons and gates on the ground.
  ThirdGroup = new TreeNode(0);
  AddChild(ThirdGroup);
  BuildTextLists();
  // Comes after CreateWorldEffects, which runs CreateWeather.
  SetWeather(g_WeatherType);
  RestoreMessageLog();
  BuildReelPanels();
  SendTitleCommand();
  // The reset view holds for its timed view, so the cycle right after it changes nothing.
  ResetCameraView();
  CycleCameraView();
  PlaceImeText();
  BuildItemButtons();
  ToggleAutoAttack();
  std::memset(actionPacket, 0, sizeof actionPacket);
  initTime = initTime2 = UINow();
  initCounter = 0;
  ResetCameraZoomAndTextures();
  BuildBuffTexts();
  ShowQuestTypeNames();
  LogPrintf(">> Init Field Scene::End\r\n");
  g_LookRefreshPending = 1;
  return 1;
}

void KNFieldScene::LookUpControls() {
  controls_.clear();
  SControlContainer* root = ControlContainer;
  // Stores found controls only, so the map never holds a null entry for a missing id.
  const auto look = [&](uint32_t id) {
    if (SControl* control = root->FindControl(id)) controls_[id] = control;
  };
  // The last id is included and step is the stride: first 10, last 14, step 2 looks up 10, 12 and
  // 14. A step of 0 would never leave the loop.
  for (const IdRun& run : kLookedUp)
    for (uint32_t id = run.first; id <= run.last; id += run.step) look(id);
  for (const GridSpec& grid : Grids()) look(grid.id), look(grid.parent);
  for (uint32_t id : {kInventoryWindow, kCharacterWindow, kSkillWindow, kTextInputBox, kShopWindow,
                      kStorageWindow, kSkillShopWindow, kTradeWindow, kHelpWindow, kQuestWindow, kChatList,
                      kMessageLogList, kMessageLogNotice, kPkCheckBox, kChatPanel, kChatInput, kAutoAttackPanel,
                      kStatusFrame, kHudBar, kHudButtonPanel, kItemButtonPanel, kDestinationPanel, kReelParent,
                      kHpTextParent, kMinimapPanel, kStatusBar1, kStatusBar2, kAutoAttackButton,
                      kPartyLeaveButton})
    look(id);

  inventoryWindow = Control(kInventoryWindow), characterWindow = Control(kCharacterWindow);
  skillWindow = Control(kSkillWindow), textInputBox = Control(kTextInputBox);
  // shopWindow and storageWindow2 are two names for one control; storageWindow is looked up under
  // its own id. Hiding either of the first two hides both.
  shopWindow = storageWindow2 = Control(kShopWindow);
  storageWindow = Control(kStorageWindow), skillShopWindow = Control(kSkillShopWindow);
  tradeWindow = Control(kTradeWindow), helpWindow = Control(kHelpWindow), questWindow = Control(kQuestWindow);
  chatList = As<SListBox>(kChatList), messageLogList = As<SListBox>(kMessageLogList);
  messageLogNotice = Control(kMessageLogNotice), pkCheckBox = Control(kPkCheckBox);
  control65628 = Control(kHudBar), control65648 = Control(kAutoAttackPanel);
  control65671 = Control(kChatInput), control65672 = Control(kChatPanel);
  control69634 = Control(kStatusFrame), control1054273 = Control(1054273);
  // The order of the ids is the page order that PlaceRecordItems relies on: with 15 cells to a
  // page, inventory slot 17 goes to inventoryGrids[1], column 2, row 0.
  for (int i = 0; i < kInventoryPages; ++i) inventoryGrids[i] = As<SGridControl>(kInventoryGrids[i]);
  for (int i = 0; i < kStoragePages; ++i) storageGrids[i] = As<SGridControl>(kStorageGrids[i]);
  for (int i = 0; i < kEquipmentGridCount; ++i) equipmentGrids[i] = As<SGridControl>(kEquipmentGrids[i]);
  for (int i = 0; i < 2; ++i) skillBarGrids[i] = As<SGridControl>(kSkillBarGrids[i]);
  for (int i = 0; i < 5; ++i) itemHotkeyGrids[i] = As<SGridControl>(kItemHotkeyGrids[i]);
  shopGrid = As<SGridControl>(kShopGrid), skillShopGrid = As<SGridControl>(kSkillShopGrid);
  // Covers the same ids 65614 to 65617 that are taken as texts below, so these controls are
  // reached through two sets of members.
  for (int i = 0; i < 4; ++i) statusFrameControls[i] = Control(65614 + i);
  // The own hit points and mana as the character records write them: texts 65614..65617
  // over the two status bars.
  control65614 = As<SText>(65614), hudMaxHpText = As<SText>(65615);
  hudMpText = As<SText>(65616), hudMaxMpText = As<SText>(65617);
  control65621 = As<SProgressBar>(kStatusBar1), hudMpBar = As<SProgressBar>(kStatusBar2);
}

// The newest rows the store keeps come back; an empty row followed by another empty one
// ends the rows.
void KNFieldScene::RestoreMessageLog() {
  if (messageLogList == nullptr || g_ObjectManager == nullptr) return;
  const PendingLetter* store = g_ObjectManager->PendingLetters;
  int added = 0;
  for (int i = 0; i < kMessageLogStore; ++i) {
    const bool lastEmpty = store[i].text[0] == '\0';
    // A single empty row between two filled ones is kept. Rows "a", "", "b", "", "" add three
    // items and stop at index 3. The end test comes first so that the last row never reads past
    // the store.
    if (lastEmpty && (i + 1 == kMessageLogStore || store[i + 1].text[0] == '\0')) break;
    // The extra zero byte ends a text that fills its whole field without a terminator.
    char text[sizeof store[i].text + 1] = {};
    std::memcpy(text, store[i].text, sizeof store[i].text);
    messageLogList->AddItem(new SListBoxItem(text, store[i].color, 0, 0, 300, 16, 0x77777777, 1));
    ++added;
  }
  if (added > 0 && messageLogNotice != nullptr) messageLogNotice->SetVisible(1);
}

// The title the player chose before the scene changed, for the character that chose it.
void KNFieldScene::SendTitleCommand() {
  const CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr || g_TitleRequestName[0] == '\0') return;
  if (g_TitleRequestText[0] == '\0' || g_TitleRequestText[0] == ' ') return;
  // strnlen keeps the read inside the array even when no zero byte ends the name; the text below
  // is bounded the same way.
  const std::string_view name(g_TitleRequestName, strnlen(g_TitleRequestName, sizeof g_TitleRequestName));
  if (name != record->NameText()) return;
  // The request is not cleared here, so a later set-up for the same character sends it again while
  // the globals still hold it.
  SendChatCommand("tab", std::string_view(g_TitleRequestText, strnlen(g_TitleRequestText, sizeof g_TitleRequestText)));
}
