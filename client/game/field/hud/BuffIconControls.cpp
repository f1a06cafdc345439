/*
 * Makes the controls for affect icons and their texts, each hidden before it joins the UI root, so
 * that nothing shows until the caller has filled and placed it.
 */
#include "game/field/hud/BuffIconControls.h"

#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

namespace bufficons {

namespace {
// The sheet of the icons the scene makes; the affect picks the cell.
constexpr int32_t kIconSheet = 199;
// RefreshBuffIcons puts a time text 24 below its icon's top, right at the edge of an icon this
// tall.
constexpr float kIconSide = 24, kTextHeight = 12;
}  // namespace

SPanel* NewIcon(SControlContainer& root) {
  auto* icon = new SPanel(kIconSheet, 0, 0, kIconSide, kIconSide, 0xFFFFFFFF, 4);
  icon->SetVisible(0);
  root.AddControl(icon);
  return icon;
}

SText* NewText(SControlContainer& root, float width) {
  auto* text = new SText(-2, "", 0xFFFFFFFF, 0, 0, width, kTextHeight, 0, 0, 0, 0);
  text->SetVisible(0);
  root.AddControl(text);
  return text;
}

SText* NewTimeText(SControlContainer& root, float width) {
  SText* text = NewText(root, width);
  text->fonts[0].SetSmallFont();
  return text;
}

}  // namespace bufficons
