#include "game/pregame/KNSelectServerScene.h"

#include <cstring>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SMessageBox.h"
#include "game/ui/SListBox.h"
#include "game/ui/SControlContainer.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "game/core/data/GameTables.h"
#include "game/world/KNCamera.h"
#include "game/world/KNGround.h"
#include "game/world/KNObjectContainer.h"
#include "game/world/KNSky.h"

KNSelectServerScene::KNSelectServerScene() {
  Kind = kKindSelectServer;
  if (g_App != nullptr && g_App->Music != nullptr) g_App->Music->PlayState(0);  // login music
}

int KNSelectServerScene::InitializeScene() {
  if (g_RenderDevice != nullptr) g_RenderDevice->fogColour = 0;
  if (g_ObjectManager != nullptr && g_ObjectManager->LoginSceneFlag == 1) {
    QuestionBox->SetMessage(StrDef(132), 65875, nullptr);
    QuestionBox->SetVisible(1);
    g_ObjectManager->LoginSceneFlag = 0;
  }
  auto* chat = new SListBox(-1, 100, 8, 0, 400, 280, 128, 0, 4, 1, 2);
  chat->SetControlID(65667);
  ControlContainer->AddControl(chat);
  // The backdrop's sky, overcast: the device clears to its colour behind the scene.
  Sky = new KNSky;
  AddChild(Sky);
  Sky->SetSkyState(1, 0, -1);
  LoadBackdrop();
  return KNScene::InitializeScene();
}

// The backdrop: field 16/16 under the camera, which runs the demo path over it.
void KNSelectServerScene::LoadBackdrop() {
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (camera != nullptr) camera->SetMode(0);
  auto* ground = new KNGround;
  if (ground->LoadField("env\\Field1616.trn") == 0) {
    delete ground;
    if (FieldHalted == 0) SendCriticalDataError(14, 0, 0, 0, 0);
    FieldHalted = 1;
  } else {
    Ground = FieldGrounds[0] = ground;
    for (int row = 0; row < kFieldCells; ++row)
      std::memcpy(MoveWindow[row], ground->walkHeights[row], kFieldCells);
    g_MoveOriginX = static_cast<int32_t>(ground->originX);
    g_MoveOriginZ = static_cast<int32_t>(ground->originZ);
    ObjectGroup->AddChild(ground);
    auto* fieldObjects = new KNObjectContainer(ground);
    FieldObjects[0] = fieldObjects;
    ObjectGroup->AddChild(fieldObjects);
    if (fieldObjects->LoadObjects("env\\Field1616.dat") == 0) {
      LogPrintf("DataFile Not Found : %s\r\n", "env\\Field1616.dat");
      platform::MessageBox(g_hWnd, "DataFile NotFound.", "File Lost", platform::MB_OK);
      platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
      return;
    }
  }
  Sun = new KNSun;
  Sun->InitObject();
  EffectGroup->AddChild(Sun);
  if (camera != nullptr) {
    camera->lockMode = 2;
    camera->followX = 2112.55f, camera->followZ = 2088.0f;
    camera->yaw = 4.71f, camera->pitch = 0.26f;
  }
  ReadCameraPos("UI\\DemoCamAction4");
  if (g_TimerManager != nullptr) CameraPathStart = g_TimerManager->GetServerTime();
  CameraPathState = 0;
}
