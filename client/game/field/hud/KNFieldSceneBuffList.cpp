// The character window's buff list, a step of the status display: a name label per own
// affect slot, the first affect's time coloured by its raw value, and the always-on
// affects' icons.
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/controls/SText.h"

void KNFieldScene::RefreshBuffList() {
  if (Player == nullptr) return;
  const bool bar = Control(fieldcontrols::kHudButtonPanel) != nullptr;
  for (int i = 0; i < kBuffIconTexts; ++i) {
    if (SText* label = buffNameLabels[i]) {
      const std::string name = EffectName(Player->Affects.Words[i] >> 8);
      label->SetText(name.empty() ? " " : name.c_str());
      label->SetVisible(1);
    }
    const int32_t type = Player->AffectDetails[i][0];
    if (type == 0) {
      if (buffNameLabels[i] != nullptr) buffNameLabels[i]->SetVisible(0);
      if (bar && buffIcons[i] != nullptr) buffIcons[i]->SetVisible(0), buffRefreshValue[i] = 0;
      continue;
    }
    if (i == 0 && type != 57 && type != 58 && buffTimerTexts[0] != nullptr)
      buffTimerTexts[0]->SetTextColor(BuffColour(static_cast<int32_t>(ReadU32(Player->AffectDetails[0] + 4))));
    SetBuffIcon(buffIcons[i], type);
  }
}
