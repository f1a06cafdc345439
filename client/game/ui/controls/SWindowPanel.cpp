/*
 * Brings up a window centred on the screen; one larger than the screen gets a negative position.
 */
#include "game/ui/controls/SWindowPanel.h"

#include "game/ui/UIContext.h"

void CenterPanelOnScreen(SWindowPanel* window) {
  if (window == nullptr) return;
  if (window->owner != nullptr) window->owner->currentWindow = window;
  window->SetVisible(1);
  window->SetPos((ScreenWidth() - window->width) / 2, (ScreenHeight() - window->height) / 2);
  window->Refresh();
}
