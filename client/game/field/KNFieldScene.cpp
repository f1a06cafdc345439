#include "game/field/KNFieldScene.h"
#include "game/field/chat/ChatLineRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/effects/weather/WeatherArea.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/hunt/BotReconnectState.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/touch/TouchHud.h"
#include "game/world/KNObject.h"
#include "platform/MessageLoop.h"

BotReconnectState g_BotReconnect;
BotPathRecorder g_BotPathRecorder;
int16_t g_FieldHoverItemIndex = -1;
int32_t g_LocalMoveSpeed = 3;
int32_t g_NoLabelsArea = 0;
uint8_t g_NameTagTable[kNameTagTableSize] = {};
int32_t g_AutoHuntMode = 0;
int32_t g_SpecialFieldFlag = 0;
int32_t g_PkMode = 0;
int32_t g_ClickedNpcId = 0;
int32_t g_LastMoveType = 0;
int32_t g_EventAreaState = 0;
int32_t g_WarState = 0;
uint16_t g_CritRollIndex = 0;
int32_t g_LookRefreshPending = 0;
char g_TitleRequestName[16] = {};
char g_TitleRequestText[96] = {};
SGridControl* g_InventoryPageGrids[kInventoryPages] = {};
int32_t g_MacroPercentA = 30, g_MacroPercentB = 30;

namespace {

constexpr int kMachineSound = 6, kFieldAmbientSound = 107;
// The roster page: four names of 16 bytes from offset 16, four experiences from 872.
constexpr int kPageNames = 16, kPageNameSize = 16, kPageExperience = 872;

}  // namespace

KNFieldScene::KNFieldScene() {
  LogPrintf(">> New Field Scene\r\n");
  Id = kKindField;
  Kind = kKindField;
  g_PkMode = 0, g_ClickedNpcId = 0, g_LastMoveType = 0, g_AutoHuntMode = 0;
  g_EventAreaState = 0, g_WarState = 0, g_CritRollIndex = 0;
  if (g_ObjectManager != nullptr) g_ObjectManager->SelectedSkillBarSlot = 0;
  if (g_RenderDevice != nullptr) g_RenderDevice->fogEnabled = 1;
  OptionFlag = 1;
  Player = nullptr;
}

// The message log goes into the store while the next scene is not yet set up: a field
// that follows restores it at its set-up, before this scene is freed.
void KNFieldScene::OnReplaced() { SaveMessageLog(); }

KNFieldScene::~KNFieldScene() {
  savedGridIndex = -1;
  // The special store's view reserve ends with the field.
  if (g_RenderDevice != nullptr) g_RenderDevice->viewInsetWidth = 0;
  StopLoopingSound(kFieldAmbientSound);
  StopLoopingSound(kMachineSound);
  // The music goes on into another field scene and into server selection.
  if (g_CurrentScene != nullptr && g_CurrentScene != this && g_CurrentScene->Kind != kKindField &&
      g_CurrentScene->Kind != kKindSelectServer && g_App != nullptr && g_App->Music != nullptr)
    g_App->Music->Stop();
  CopyExperienceToRoster();
  // Its controls go with the control tree; the HUD itself is the scene's.
  delete touchHud;
  // The scroll macros keep the pages between scenes; they must not reach freed grids.
  for (SGridControl*& page : g_InventoryPageGrids)
    if (std::find(std::begin(inventoryGrids), std::end(inventoryGrids), page) != std::end(inventoryGrids)) page = nullptr;
}

// The newest rows of the list, at most the store's 100, in order from the store's start.
void KNFieldScene::SaveMessageLog() {
  if (messageLogList == nullptr || g_ObjectManager == nullptr) return;
  PendingLetter* store = g_ObjectManager->PendingLetters;
  std::memset(store, 0, sizeof g_ObjectManager->PendingLetters);
  const int rows = messageLogList->rowCount;
  const int first = std::max(0, rows - kMessageLogStore);
  for (int i = first; i < rows; ++i) {
    const SListBoxItem* row = messageLogList->GetItem(i);
    if (row == nullptr) continue;
    PendingLetter& entry = store[i - first];
    entry.color = row->TextColor();
    // A row longer than the store's text is kept cut.
    std::snprintf(entry.text, sizeof entry.text, "%.*s", static_cast<int>(sizeof entry.text - 1),
                  row->GetText() != nullptr ? row->GetText() : "");
  }
}

// The character selection shows the experience the character reached.
void KNFieldScene::CopyExperienceToRoster() {
  if (Player == nullptr || g_ObjectManager == nullptr) return;
  uint8_t* page = g_ObjectManager->CharacterPage;
  for (int c = 0; c < 4; ++c) {
    if (std::strncmp(reinterpret_cast<const char*>(page + kPageNames + kPageNameSize * c), Player->Name,
                     kPageNameSize) != 0)
      continue;
    const uint64_t experience = g_ObjectManager->OwnCharacter.Experience;
    WriteU32(page + kPageExperience + 8 * c, static_cast<uint32_t>(experience));
    WriteU32(page + kPageExperience + 8 * c + 4, static_cast<uint32_t>(experience >> 32));
    return;
  }
}

SControl* KNFieldScene::Control(uint32_t id) const {
  const auto found = controls_.find(id);
  return found != controls_.end() ? found->second : nullptr;
}

void KNFieldScene::ResetLayout() {
  const float screenW = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->width) : 0;
  const float screenH = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->height) : 0;
  if (control65628 != nullptr)
    control65628->SetPos((screenW - control65628->width) * 0.5f, screenH - control65628->height);
  contextMenu.CloseFrom(0);
  if (inspectWindow.panel != nullptr && inspectWindow.panel->visible != 0) CloseInspectWindow();
  auctionWindow.Close();
  readyCheckWindow.OnLayoutReset();
  CenterResurrectionBar();
  exchangeWindow.Close();
  if (control1054273 != nullptr && control65628 != nullptr)
    control1054273->SetPos(control65628->x + 300 * g_UIScaleX, control65628->y - 480 * g_UIScaleY);
  PlaceChatList();
  LoadFriendPanelPosition(0);
  PlaceSystemList();
  LayoutHudMenu();
  if (touchHud != nullptr) touchHud->Layout();
  if (NoticePanel != nullptr && messagePanelShifted == 0 && g_UIScale > 0)
    messagePanelHomeY = NoticePanel->y / g_UIScale;
}

void KNFieldScene::SetHeightObjectsRaised(bool raised) {
  if (std::any_of(std::begin(heightObjects), std::end(heightObjects), [](KNObject* o) { return o == nullptr; }))
    return;
  const float heights[3] = {raised ? -8.3f : -20.0f, raised ? -4.73f : -20.0f, raised ? -7.8f : -20.0f};
  for (int i = 0; i < 3; ++i) heightObjects[i]->height = heights[i];
}

bool KNFieldScene::IsMoveHeld(uint32_t now) const {
  constexpr uint32_t kHold = 6000;
  for (uint32_t stamp : {g_QuitRequestTime, actionStamp1, actionStamp2, actionStamp3, actionStamp4})
    if (stamp != 0 && now - stamp < kHold) return true;
  return false;
}

int IsLocalChatCommand(const char* line) { return chatline::IsLocalCommand(line != nullptr ? line : "") ? 1 : 0; }
