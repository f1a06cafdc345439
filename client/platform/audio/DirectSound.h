#pragma once
// The sound device the game is written against, shaped like DirectSound 8: a device for a
// window, secondary buffers of PCM audio with volume (hundredths of a decibel), pan and
// frequency, locked for writing in up to two regions, played once or looping, and
// duplicates that share their source's audio. One mixer thread pulls every playing buffer
// into the output (SDL audio); without an output device creation fails and the game runs
// silent.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Messages.h"
#include "platform/Results.h"

namespace dsound {
class AudioOutput;
class Mixer;
struct Voice;
}  // namespace dsound

struct WAVEFORMATEX {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};
inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

namespace dsound {
// The record of plain PCM audio with the block size and byte rate filled in.
constexpr WAVEFORMATEX PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  WAVEFORMATEX f;
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}
}  // namespace dsound

struct DSBUFFERDESC {
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  const WAVEFORMATEX* lpwfxFormat = nullptr;
};

inline constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
inline constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

inline constexpr uint32_t DSBPLAY_LOOPING = 0x1;
inline constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
inline constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
inline constexpr uint32_t DSBSTATUS_LOOPING = 0x4;
inline constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;
inline constexpr uint32_t DSSCL_NORMAL = 1;
inline constexpr uint32_t DSSCL_PRIORITY = 2;

inline constexpr int32_t DSBVOLUME_MIN = -10000;
inline constexpr int32_t DSBVOLUME_MAX = 0;
inline constexpr int32_t DSBPAN_LEFT = -10000;
inline constexpr int32_t DSBPAN_RIGHT = 10000;
inline constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
inline constexpr uint32_t DSBFREQUENCY_MIN = 100;
inline constexpr uint32_t DSBFREQUENCY_MAX = 200000;
inline constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DS_NO_VIRTUALIZATION = MakeResult(0x0878000A);
inline constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeResult(0x8878001E);
inline constexpr HRESULT DSERR_INVALIDCALL = MakeResult(0x88780032);
inline constexpr HRESULT DSERR_BADFORMAT = MakeResult(0x88780064);
inline constexpr HRESULT DSERR_NODRIVER = MakeResult(0x88780078);
inline constexpr HRESULT DSERR_BUFFERLOST = MakeResult(0x88780096);

// A secondary buffer: its own play state, volume, pan and frequency over audio bytes that
// duplicates share. Writes go through Lock/Unlock: Lock hands out a copy of the region and
// Unlock puts it into the buffer under the mixer's lock, so the mixer never reads a region
// while the game writes it.
class IDirectSoundBuffer {
public:
  ~IDirectSoundBuffer();
  IDirectSoundBuffer(const IDirectSoundBuffer&) = delete;
  IDirectSoundBuffer& operator=(const IDirectSoundBuffer&) = delete;

  HRESULT GetStatus(uint32_t* status) const;
  HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags);
  HRESULT Stop();
  // Byte offsets: the next byte the mixer reads, and the first byte safe to write.
  HRESULT GetCurrentPosition(uint32_t* play, uint32_t* write) const;
  HRESULT SetCurrentPosition(uint32_t position);
  // A region of `bytes` from `offset`, in two parts when it wraps past the end.
  HRESULT Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
               uint32_t* bytes2, uint32_t flags);
  HRESULT Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);
  HRESULT SetVolume(int32_t hundredthsOfDecibel);  // DSBVOLUME_MIN..DSBVOLUME_MAX
  HRESULT GetVolume(int32_t* volume) const;
  HRESULT SetPan(int32_t pan);  // DSBPAN_LEFT..DSBPAN_RIGHT
  HRESULT GetPan(int32_t* pan) const;
  HRESULT SetFrequency(uint32_t hertz);  // DSBFREQUENCY_ORIGINAL or MIN..MAX
  HRESULT GetFrequency(uint32_t* hertz) const;
  // Buffers of this device are never lost; kept for the callers' restore path.
  HRESULT Restore() { return DS_OK; }

  uint32_t Size() const;
  const WAVEFORMATEX& Format() const;

private:
  friend class IDirectSound8;
  IDirectSoundBuffer(std::shared_ptr<dsound::Mixer> mixer, std::unique_ptr<dsound::Voice> voice,
                     uint32_t flags);

  std::shared_ptr<dsound::Mixer> mixer_;
  std::unique_ptr<dsound::Voice> voice_;
  uint32_t flags_;
  uint32_t lockedOffset_ = 0;
  uint32_t lockedFirst_ = 0;
  bool locked_ = false;
  std::vector<uint8_t> staging_;
};

// The device: creates buffers that its mixer plays into the audio output.
class IDirectSound8 {
public:
  ~IDirectSound8();
  IDirectSound8(const IDirectSound8&) = delete;
  IDirectSound8& operator=(const IDirectSound8&) = delete;

  HRESULT SetCooperativeLevel(platform::WindowHandle window, uint32_t level);
  // PCM 8 or 16 bits, 1 or 2 channels, DSBFREQUENCY_MIN..MAX frames a second; the size must
  // hold at least one block and at most DSBSIZE_MAX bytes. Past Mixer::kMaxVoices buffers
  // (duplicates included) this and DuplicateSoundBuffer give DSERR_OUTOFMEMORY.
  HRESULT CreateSoundBuffer(const DSBUFFERDESC& desc, std::unique_ptr<IDirectSoundBuffer>& out);
  // A new buffer over the same audio, stopped at position 0 with the source's settings.
  HRESULT DuplicateSoundBuffer(const IDirectSoundBuffer& source,
                               std::unique_ptr<IDirectSoundBuffer>& out);

  dsound::Mixer& Mixer() { return *mixer_; }

private:
  friend HRESULT DirectSoundCreate8(std::shared_ptr<IDirectSound8>& out);
  IDirectSound8(std::shared_ptr<dsound::Mixer> mixer, std::unique_ptr<dsound::AudioOutput> output);

  std::shared_ptr<dsound::Mixer> mixer_;
  std::unique_ptr<dsound::AudioOutput> output_;  // closed before the mixer goes
};

// The default output device; DSERR_NODRIVER when there is none.
HRESULT DirectSoundCreate8(std::shared_ptr<IDirectSound8>& out);
