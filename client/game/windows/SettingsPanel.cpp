/*
 * Keeps the options panel and its two copies of the settings. Open fills both copies from
 * g_Settings, and Close puts the saved one back over the edited one, so unsaved changes are lost.
 * AddSettingsPanel creates the panel and opens it at once when a display prompt is waiting.
 */
#include "game/windows/SettingsPanel.h"

#include "game/core/app/NewApp.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UILayout.h"
#include "platform/Clock.h"

SettingsPanel* g_SettingsPanel = nullptr;

namespace {
constexpr uint32_t kPromptValidMs = 5000;
// The window's place and size in reference units, and its plain backdrop.
constexpr float kLeft = 236.5f, kTop = 90, kWidth = 492, kHeight = 420;
constexpr uint32_t kBackdrop = 0xF0201C18;
constexpr int32_t kWindowLayer = 20;  // above every control of the scene
}  // namespace

SettingsPanel::SettingsPanel() : SPanel(-1, kLeft, kTop, kWidth, kHeight, kBackdrop, 4) {
  SPanel::SetVisible(0);
  drawLayer = kWindowLayer;
  g_SettingsPanel = this;
}

SettingsPanel::~SettingsPanel() {
  if (g_SettingsPanel == this) g_SettingsPanel = nullptr;
}

void SettingsPanel::Open() {
  EnsureClientSettingsLoaded();
  saved = edited = g_Settings;
  SetVisible(1);
  promptShown = 0;
  if (g_DisplayPromptCode != 0 && platform::timeGetTime() - g_DisplayPromptTime < kPromptValidMs)
    promptShown = g_DisplayPromptCode;
  // Cleared even when the prompt was too old to show, so it cannot turn up at a later opening.
  g_DisplayPromptCode = 0;
}

void SettingsPanel::Close() {
  edited = saved;
  promptShown = 0;
  Hide();
}

SettingsPanel* AddSettingsPanel(SControlContainer* container) {
  constexpr int kSettingsModalSlot = 7;
  auto* panel = new SettingsPanel;
  container->AddControl(panel);
  PlaceScaledPanel(panel);
  panel->modal = 1;
  container->modalSlots[kSettingsModalSlot] = panel;
  if (g_DisplayPromptCode != 0) panel->Open();
  return panel;
}
