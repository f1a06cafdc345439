/*
 * Hands a text and its duration to the current scene's notice panel, and does nothing when the
 * scene or its panel is null.
 */
#include "game/windows/TimedNotice.h"

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"

void ShowTimedNotice(const char* text, int32_t durationMs) {
  KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->NoticePanel == nullptr) return;
  scene->NoticePanel->SetText(text, durationMs);  // starts now and lays the bar out
  scene->NoticePanel->Show(1, 1);
}
