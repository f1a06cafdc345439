#include "game/pregame/KNSelectCharScene.h"

#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/SListBox.h"

KNSelectCharScene::KNSelectCharScene() { Kind = kKindSelectChar; }

int KNSelectCharScene::InitializeScene() {
  if (g_RenderDevice != nullptr) g_RenderDevice->FogColor = 0x444433;
  auto* chat = new SListBox(-1, 100, 8, 0, 400, 280, 128, 0, 4, 1, 2);
  chat->SetControlID(65667);
  ControlContainer->AddControl(chat);
  return KNScene::InitializeScene();
}
