#pragma once
// Sound effects by number: 512 slots filled from "sound\soundlist.txt", each naming a WAV
// file and how many copies of it may sound at once. A slot's sound is loaded on first use.
// Tests put a derived manager behind g_SoundManager.
#include <array>
#include <cstdint>
#include <memory>

#include "game/core/sound/CSound.h"
#include "platform/Messages.h"
#include "platform/Results.h"
#include "platform/audio/DirectSound.h"

struct SoundSlot {
  std::unique_ptr<CSound> sound;  // null until first use
  bool loadFailed = false;        // tried and failed: not read or reported again until the list is read anew
  char name[256] = {};
  int32_t bufferCount = 1;
};

class SoundManager {
public:
  static constexpr int kSlotCount = 512;

  SoundManager();
  virtual ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Opens the sound device and reads the sound list.
  virtual HRESULT Init(platform::WindowHandle window);
  // The sound of slot 1..511, loaded on first use; null when out of range, when the master
  // volume is off (-10000) or when the WAV cannot be loaded (logged and remembered: a
  // failed slot is not tried again until `Init` reads the list anew).
  virtual CSound* GetSound(int index);
  // Master volume in hundredths of a decibel, clamped to -10000..0, applied to every
  // loaded sound.
  virtual void SetVolume(int32_t volume);
  HRESULT CreateSound(std::unique_ptr<CSound>& out, const char* name, int32_t bufferCount);

  // The device, shared with the music player.
  std::shared_ptr<IDirectSound8> DirectSound;
  std::array<SoundSlot, kSlotCount> Slots;
  int32_t MasterVolume = 0;

private:
  void ReadSoundList();
};

extern SoundManager* g_SoundManager;
