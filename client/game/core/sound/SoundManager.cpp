/*
 * Opens the sound device, reads the numbered sound list and hands out sounds by slot number. Init
 * fills the slots with names and copy counts but loads no audio; GetSound does that on the first
 * request for a slot, through CreateSound, and later requests return the same object. The master
 * volume is shared state: SetVolume pushes it into sounds already loaded, and GetSound gives it to
 * one loaded afterwards.
 */
#include "game/core/sound/SoundManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/Log.h"
#include "game/core/sound/WaveFile.h"
#include "platform/Files.h"

SoundManager* g_SoundManager = nullptr;

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
  // The global may point at another manager by now, and that one must stay reachable.
  if (g_SoundManager == this) g_SoundManager = nullptr;
}

HRESULT SoundManager::Init(platform::WindowHandle window) {
  DirectSound.reset();
  HRESULT hr = DirectSoundCreate8(DirectSound);
  if (FAILED(hr)) {
    LogPrintf("Error : 0x%x\r\n", 0);
    LogPrintf("Sound Error Tpye: 0x%x\r\n", static_cast<unsigned>(hr));
    g_SoundManager = nullptr;
    return hr;
  }
  hr = DirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY);
  if (FAILED(hr)) {
    LogPrintf("Error : 0x%x\r\n", 1);
    g_SoundManager = nullptr;
    return hr;
  }
  // Reading the list anew gives failed slots another try; sounds already loaded stay in place.
  for (SoundSlot& slot : Slots) slot.loadFailed = false;
  ReadSoundList();
  return S_OK;
}

// Records "index name copies". An index outside 1..511 skips its record; a token that is
// not a number where an index belongs ends the list.
void SoundManager::ReadSoundList() {
  std::FILE* file = platform::OpenFile("sound\\soundlist.txt", "r");
  if (file == nullptr) return;
  int index = 0;
  while (std::fscanf(file, "%d", &index) == 1) {
    if (index < 1 || index >= kSlotCount) {
      // Both conversions are suppressed, so a skipped record returns 0 and EOF is what marks the
      // end.
      if (std::fscanf(file, "%*255s %*d") == EOF) break;
      continue;
    }
    SoundSlot& slot = Slots[index];
    if (std::fscanf(file, "%255s %d", slot.name, &slot.bufferCount) == EOF) {
      LogPrintf("Cannot Init Sound Index : %d\n", index);
      break;
    }
  }
  std::fclose(file);
}

CSound* SoundManager::GetSound(int index) {
  // At minimum volume even a loaded sound is withheld, so callers must accept null.
  if (index < 1 || index >= kSlotCount || MasterVolume == DSBVOLUME_MIN) return nullptr;
  SoundSlot& slot = Slots[index];
  if (slot.sound == nullptr) {
    if (slot.loadFailed) return nullptr;
    if (FAILED(CreateSound(slot.sound, slot.name, slot.bufferCount))) {
      LogPrintf("Load Sound Error %d : %s\n", index, slot.name);
      slot.loadFailed = true;
      return nullptr;
    }
    slot.sound->SetVolume(MasterVolume);
  }
  return slot.sound.get();
}

void SoundManager::SetVolume(int32_t volume) {
  MasterVolume = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  for (SoundSlot& slot : Slots) {
    if (slot.sound != nullptr) slot.sound->SetVolume(MasterVolume);
  }
}

HRESULT SoundManager::CreateSound(std::unique_ptr<CSound>& out, const char* name,
                                  int32_t bufferCount) {
  if (DirectSound == nullptr) return CO_E_NOTINITIALIZED;
  if (name == nullptr || bufferCount < 1) return E_INVALIDARG;
  WaveFile wave;
  if (name[0] == '\0' || FAILED(wave.Open(name)) || wave.DataSize() == 0) return E_FAIL;
  DSBUFFERDESC desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = wave.DataSize();
  // Points into `wave`, which has to outlive the buffer creation.
  desc.lpwfxFormat = &wave.Format();
  std::vector<std::unique_ptr<IDirectSoundBuffer>> buffers(1);
  const HRESULT hr = DirectSound->CreateSoundBuffer(desc, buffers[0]);
  if (FAILED(hr)) return hr;
  // Duplicates share the first buffer's sample memory but play independently. When one fails, the
  // local vector frees those made so far and `out` keeps its old value.
  for (int32_t i = 1; i < bufferCount; ++i) {
    buffers.emplace_back();
    const HRESULT copy = DirectSound->DuplicateSoundBuffer(*buffers[0], buffers.back());
    if (FAILED(copy)) return copy;
  }
  out = std::make_unique<CSound>(std::move(buffers), wave);
  return hr;
}
