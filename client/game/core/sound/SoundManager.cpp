#include "game/core/sound/SoundManager.h"

#include <algorithm>

SoundManager* g_SoundManager = nullptr;

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
  if (g_SoundManager == this) g_SoundManager = nullptr;
}

HRESULT SoundManager::Init(platform::WindowHandle) { return 0; }

CSound* SoundManager::GetSound(int) { return nullptr; }

void SoundManager::SetVolume(int32_t volume) { MasterVolume = std::clamp(volume, -10000, 0); }
