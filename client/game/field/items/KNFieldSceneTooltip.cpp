// The item tooltip's controls: a dark panel with a title line and fourteen rows under it,
// hidden until a grid fills them for the item under the pointer. No layout names them, so
// the scene makes them itself; they take no mouse input and draw above every window.
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/field/scene/FieldSetUpValues.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

namespace {

constexpr float kWidth = 250, kTitleY = 6, kFirstRowY = 26, kRowHeight = 16;
constexpr uint32_t kPanelColour = 0xE0101420;
constexpr int32_t kTooltipLayer = 28;  // above the message boxes (27), under the cursor (29)
constexpr int32_t kCentred = 1, kSmallStyle = 1;

SText* TooltipText(SPanel* panel, float y, uint32_t colour) {
  auto* text = new SText(-2, "", colour, 0, y, kWidth, kRowHeight, 0, 0, kSmallStyle, kCentred);
  fieldplacing::WithoutEvents(text);
  panel->AddChild(text);
  return text;
}

}  // namespace

void KNFieldScene::BuildTooltipSurface() {
  auto* panel = new SPanel(-1, 0, 0, kWidth, kFirstRowY + kRowHeight * kTooltipRows + 25, kPanelColour, 4);
  fieldplacing::WithoutEvents(panel);
  panel->drawLayer = kTooltipLayer;
  panel->fixedPlacement = 1;
  ControlContainer->AddControl(panel);
  TooltipTitle = TooltipText(panel, kTitleY, 0xFFFFFFFF);
  for (int i = 0; i < kTooltipRows; ++i) TooltipRows[i] = TooltipText(panel, kFirstRowY + kRowHeight * static_cast<float>(i), 0xFFFFFFFF);
  panel->SetVisible(0);
  TooltipPanel = panel;
  SkillDescList = As<SListBox>(kSkillMasterList);
}
