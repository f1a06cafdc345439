// Set-up of the field scene's description lists, of the controls it places at fixed
// positions of the design size, of the reel panels and the input-mode text, and the
// camera's zoom and the dynamic textures it starts the field with.
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/scene/TextLists.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldSetUpValues.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"

using namespace fieldcontrols;

namespace {

constexpr float kStartZoom = 20.0f;

}  // namespace

// The mixing window's and the skill master's descriptions; a missing file leaves its list
// empty.
void KNFieldScene::FillDescriptionLists() {
  LoadTextListFile(As<SListBox>(kMixDescriptionList), kMixDescriptionFile);
  LoadTextListFile(As<SListBox>(kSkillMasterList), kSkillMasterFile);
}

void KNFieldScene::PlaceLayoutConstants() {
  for (const fieldlayout::FixedX& place : fieldlayout::kFixedX) {
    SControl* control = Control(place.id);
    if (control == nullptr) continue;
    control->x = ScaleVectorX(place.x);
    if (place.width > 0) control->width = ScaleVectorX(place.width);
  }
}

// The reel game's two panels, children of its window.
void KNFieldScene::BuildReelPanels() {
  SControl* parent = Control(kReelParent);
  if (parent == nullptr) return;
  reelPanelA = new SReelPanel(21, 79);
  reelPanelB = new SReelPanel(21, 79);
  parent->AddChild(reelPanelA);
  parent->AddChild(reelPanelB);
}

// The input-mode text beside the chat input line.
void KNFieldScene::PlaceImeText() {
  SControl* line = Control(kChatInput);
  SControl* panel = Control(kChatPanel);
  if (ImeModeText == nullptr || line == nullptr || panel == nullptr) return;
  ImeModeText->SetPos(line->width + panel->width - ScaleVectorX(40), line->y + panel->y - ScaleVectorX(2));
}

void KNFieldScene::ResetCameraZoomAndTextures() {
  if (g_TextureManager != nullptr) g_TextureManager->ReleaseDynamicTextures();
  if (g_ObjectManager != nullptr && g_ObjectManager->Camera != nullptr) g_ObjectManager->Camera->zoom = kStartZoom;
}
