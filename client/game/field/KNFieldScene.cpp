#include "game/field/KNFieldScene.h"

#include <initializer_list>
#include <string>

#include "game/core/app/NewApp.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/WeatherArea.h"
#include "game/field/BotReconnectState.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/SListBox.h"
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

KNFieldScene::KNFieldScene() {
  Kind = kKindField;
  if (g_RenderDevice != nullptr) g_RenderDevice->fogEnabled = 1;
}

KNFieldScene::~KNFieldScene() = default;

bool KNFieldScene::IsMoveHeld(uint32_t now) const {
  constexpr uint32_t kHold = 6000;
  for (uint32_t stamp : {g_QuitRequestTime, actionStamp1, actionStamp2, actionStamp3, actionStamp4})
    if (stamp != 0 && now - stamp < kHold) return true;
  return false;
}

int KNFieldScene::SelectSkillBarSlot(int key) {
  if (key < '0' || key > '9' || g_ObjectManager == nullptr) return 0;
  g_ObjectManager->SelectedSkillBarSlot = static_cast<uint8_t>(key == '0' ? 9 : key - '1');
  return 1;
}

int KNFieldScene::InitializeScene() {
  if (KNScene::InitializeScene() == 0) return 0;
  chatList = new SListBox(-1, 200, 8, 0, 400, 300, 128, 0, 4, 1, 2);
  chatList->SetControlID(65667);
  ControlContainer->AddControl(chatList);
  messageLogList = new SListBox(-1, 100, 8, 0, 200, 300, 128, 0, 4, 1, 2);
  ControlContainer->AddControl(messageLogList);
  messageLogNotice = new SControl(0, 0, 16, 16);
  messageLogNotice->SetVisible(0);
  ControlContainer->AddControl(messageLogNotice);
  LoadFirstField();
  return 1;
}

uint32_t g_LoopingSoundStamp = 0;
static constexpr int kLoopingMachineSound = 6;

int KNFieldScene::FrameMove(uint32_t time) {
  if (g_QuitRequestTime != 0 && g_TimerManager != nullptr &&
      g_TimerManager->GetServerTime() - g_QuitRequestTime >= 5000)
    platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
  if (g_TimerManager != nullptr && g_TimerManager->GetServerTime() - g_LoopingSoundStamp > 1000)
    StopLoopingSound(kLoopingMachineSound);
  return KNScene::FrameMove(time);
}

int KNFieldScene::OnControlEvent(uint32_t controlId, int) {
  // The quit request: the window's close runs the quit exchange with the server.
  if (controlId == 65882 && g_App != nullptr)
    g_App->MsgProc(g_hWnd, platform::WM_CLOSE, 0, 0);
  return 1;
}

void KNFieldScene::AddSystemTextToChat(std::string_view text, uint32_t color) {
  if (chatList == nullptr) return;
  chatList->AddItem(
      new SListBoxItem(std::string(text).c_str(), color, 0, 0, 300, 16, 0x77777777, 1));
  if (g_TimerManager != nullptr) lastChatTime = g_TimerManager->GetServerTime();
}

int IsLocalChatCommand(const char* line) {
  const std::string_view text = line != nullptr ? line : "";
  for (std::string_view command : {"/effects", "/effectold"})
    if (text.substr(0, command.size()) == command &&
        (text.size() == command.size() || text[command.size()] == ' '))
      return 1;
  return 0;
}
