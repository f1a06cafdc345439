/*
 * Plays one effect through several buffers that hold the same audio. The constructor fills the
 * first from the wave file and rewinds them all; Play then looks for an idle one, so overlapping
 * calls can sound together. Volume goes to every copy.
 */
#include "game/core/sound/CSound.h"

#include <cstring>

#include "game/core/sound/WaveFile.h"
#include "platform/Random.h"

// Needs at least one buffer, since the first is used without a test.
CSound::CSound(std::vector<std::unique_ptr<IDirectSoundBuffer>> buffers, WaveFile& wave)
    : buffers_(std::move(buffers)) {
  // Duplicates share the first buffer's audio, so filling it fills them all.
  FillBuffer(*buffers_.front(), wave);
  for (auto& buffer : buffers_) buffer->SetCurrentPosition(0);
}

CSound::~CSound() = default;

HRESULT CSound::FillBuffer(IDirectSoundBuffer& buffer, WaveFile& wave) {
  void* region = nullptr;
  uint32_t locked = 0;
  const HRESULT hr = buffer.Lock(0, 0, &region, &locked, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  if (FAILED(hr)) return hr;
  uint32_t read = 0;
  auto* bytes = static_cast<uint8_t*>(region);
  // A failed rewind or read counts as no data, so the whole buffer becomes silence instead of
  // keeping undefined bytes.
  if (FAILED(wave.Rewind()) || FAILED(wave.Read(bytes, locked, &read))) read = 0;
  // A file shorter than its data chunk says ends in silence.
  const uint8_t silence = wave.Format().wBitsPerSample == 8 ? 128 : 0;
  // 8-bit PCM is unsigned with its midpoint at 128, while 16-bit PCM is signed around 0.
  std::memset(bytes + read, silence, locked - read);
  return buffer.Unlock(region, locked, nullptr, 0);
}

HRESULT CSound::Play(uint32_t flags) {
  // Also keeps the modulo below from dividing by zero.
  if (buffers_.empty()) return CO_E_NOTINITIALIZED;
  IDirectSoundBuffer* chosen = nullptr;
  for (auto& buffer : buffers_) {
    uint32_t status = 0;
    buffer->GetStatus(&status);
    if (!(status & DSBSTATUS_PLAYING)) {
      chosen = buffer.get();
      break;
    }
  }
  if (chosen == nullptr) chosen = buffers_[platform::rand() % buffers_.size()].get();
  return chosen->Play(0, 0, flags);
}

int CSound::IsPlaying() {
  for (auto& buffer : buffers_) {
    uint32_t status = 0;
    buffer->GetStatus(&status);
    if (status & DSBSTATUS_PLAYING) return 1;
  }
  return 0;
}

void CSound::SetVolume(int32_t volume) {
  for (auto& buffer : buffers_) buffer->SetVolume(volume);
}
