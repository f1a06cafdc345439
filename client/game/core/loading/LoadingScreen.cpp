// Opening, progress and closing of the loading screen.
#include "game/core/loading/LoadingScreen.h"

#include <algorithm>

#include "game/core/data/TextLines.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "platform/Random.h"

LoadingScreenState g_LoadingScreen;

namespace {

// Finds the four pictures in the UI list; false when one cannot be listed or has no file.
bool FindPictures(LoadingScreenState& screen) {
  for (int picture = 0; picture < kLoadingPictureCount; ++picture) {
    const char* file = kLoadingPictureFiles[picture];
    const int index = g_TextureManager->FindOrAddUITexture(file, 'A');
    screen.textures[static_cast<size_t>(picture)] = index;
    if (index < 0 || !TextureFileExists(file)) return false;
  }
  return true;
}

void ChooseTip(LoadingScreenState& screen) {
  screen.tipLines.clear();
  if (screen.tips.empty()) return;
  const size_t tip = static_cast<size_t>(platform::rand()) % screen.tips.size();
  screen.tipLines = WrapTipText(screen.tips[tip]);
}

}  // namespace

void BeginLoadingScreen(int x, int z) {
  LoadingScreenState& screen = g_LoadingScreen;
  if (screen.openCount++ > 0) return;
  screen.failed = false;
  screen.progress = 0;
  if (g_TextureManager == nullptr || g_RenderDevice == nullptr || !FindPictures(screen)) {
    screen.failed = true;
    return;
  }
  if (!screen.tipsLoaded) {
    // Marked first: a missing file is not looked for again this run.
    screen.tipsLoaded = true;
    screen.tips = ReadLoadingTips();
  }
  screen.title = BuildLoadingTitle(x, z);
  ChooseTip(screen);
  if (!DrawLoadingScreen()) screen.failed = true;
}

void SetLoadingProgress(int percent) {
  LoadingScreenState& screen = g_LoadingScreen;
  if (screen.openCount <= 0 || screen.failed) return;
  percent = std::clamp(percent, 0, 100);
  if (percent <= screen.progress) return;
  screen.progress = percent;
  if (!DrawLoadingScreen()) screen.failed = true;
}

void ReleaseLoadingScreen() {
  LoadingScreenState& screen = g_LoadingScreen;
  if (screen.openCount <= 0) return;
  if (--screen.openCount > 0) return;
  if (!screen.failed) {
    screen.progress = 100;
    DrawLoadingScreen();
  }
  // The title, the percentage and the two tip lines; the other tip slots are never filled.
  for (int slot = kLoadingTitleFont; slot < kLoadingFirstTipFont + 2; ++slot) {
    delete screen.fonts[static_cast<size_t>(slot)];
    screen.fonts[static_cast<size_t>(slot)] = nullptr;
  }
  screen.failed = false;
}
