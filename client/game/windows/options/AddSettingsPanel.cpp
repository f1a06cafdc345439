/*
 * Builds the options window and wires it into a scene's container, which must not be null.
 */
#include "game/windows/options/AddSettingsPanel.h"

#include "game/core/app/NewApp.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/layout/UILayout.h"
#include "game/windows/options/SettingsPanel.h"

namespace {
constexpr int kSettingsModalSlot = 7;
}

SettingsPanel* AddSettingsPanel(SControlContainer* container) {
  auto* panel = new SettingsPanel;
  container->AddControl(panel);
  PlaceScaledPanel(panel);
  panel->modal = 1;
  container->modalSlots[kSettingsModalSlot] = panel;
  // Opening comes last, once parent, scaled place and modal slot are set.
  if (g_DisplayPromptCode != 0) panel->Open();
  return panel;
}
