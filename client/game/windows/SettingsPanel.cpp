#include "game/windows/SettingsPanel.h"

#include "game/core/app/NewApp.h"
#include "platform/Clock.h"

SettingsPanel* g_SettingsPanel = nullptr;

namespace {
constexpr uint32_t kPromptValidMs = 5000;
}

void SettingsPanel::Open() {
  visible = 1;
  promptShown = 0;
  if (g_DisplayPromptCode != 0 && platform::timeGetTime() - g_DisplayPromptTime < kPromptValidMs)
    promptShown = g_DisplayPromptCode;
  g_DisplayPromptCode = 0;
}
