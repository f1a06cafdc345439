#pragma once
// Sound effects by number. This first form has no audio device yet: it keeps the master
// volume and hands out no sounds, so every caller takes its "no sound" path. Tests put a
// derived manager behind g_SoundManager.
#include <cstdint>

#include "platform/Messages.h"

using HRESULT = int32_t;

class CSound {
public:
  virtual ~CSound() = default;
  // Starts one copy (flags: 0 once, looping otherwise).
  virtual HRESULT Play(uint32_t flags) = 0;
  // 1 while any copy is sounding.
  virtual int IsPlaying() = 0;
};

class SoundManager {
public:
  SoundManager();
  virtual ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  virtual HRESULT Init(platform::WindowHandle window);
  // The sound of slot 1..511, or null.
  virtual CSound* GetSound(int index);
  // Master volume in hundredths of a decibel, clamped to -10000..0.
  virtual void SetVolume(int32_t volume);

  int32_t MasterVolume = 0;
};

extern SoundManager* g_SoundManager;
