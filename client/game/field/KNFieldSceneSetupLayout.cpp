// Set-up of the field scene's description lists and of the controls it places at fixed
// positions of the design size.
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/TextLists.h"
#include "game/field/FieldSetUpValues.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SListBox.h"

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
