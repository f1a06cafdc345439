#pragma once
// One sound effect: a buffer filled from its WAV file and the duplicates that let it sound
// several times at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Results.h"
#include "platform/audio/DirectSound.h"

class WaveFile;

class CSound {
public:
  // Takes the buffers (the first and its duplicates) and fills them from the wave file,
  // every copy at position 0.
  CSound(std::vector<std::unique_ptr<IDirectSoundBuffer>> buffers, WaveFile& wave);
  virtual ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  // Starts the first copy that is not sounding, else a random one (flags: 0 once,
  // DSBPLAY_LOOPING).
  virtual HRESULT Play(uint32_t flags);
  // 1 while any copy is sounding.
  virtual int IsPlaying();
  void SetVolume(int32_t volume);

  size_t BufferCount() const { return buffers_.size(); }
  IDirectSoundBuffer& Buffer(size_t i) { return *buffers_[i]; }

protected:
  CSound() = default;  // no buffers: for test doubles

private:
  static HRESULT FillBuffer(IDirectSoundBuffer& buffer, WaveFile& wave);

  std::vector<std::unique_ptr<IDirectSoundBuffer>> buffers_;
};
