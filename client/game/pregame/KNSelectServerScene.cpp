#include "game/pregame/KNSelectServerScene.h"

#include "game/core/app/NewApp.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SMessageBox.h"
#include "game/ui/SListBox.h"
#include "game/ui/SControlContainer.h"
#include "game/core/data/GameTables.h"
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
  return KNScene::InitializeScene();
}
