/*
 * Turns DirectSound-style calls into edits of a Voice, the record the mixer reads whenever the
 * output pulls frames. DirectSoundCreate8 builds the mixer and opens its output, the device then
 * creates or duplicates buffers, and each buffer registers its voice with the mixer for as long as
 * it lives. Play state and settings change under the mixer's lock, so a change falls between two
 * mixing passes. Audio bytes take a longer path: Lock copies a region to a staging area, the
 * caller edits it there, and Unlock copies it back.
 */
#include "platform/audio/DirectSound.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/audio/Mixer.h"

namespace {

bool PlainPcm(const WAVEFORMATEX& f) {
  // The block size must match channels and bits, e.g. 2 channels of 16 bits give 4, because later
  // code divides by it and steps through samples with it.
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

}  // namespace

// ---- IDirectSoundBuffer ----

IDirectSoundBuffer::IDirectSoundBuffer(std::shared_ptr<dsound::Mixer> mixer,
                                       std::unique_ptr<dsound::Voice> voice, uint32_t flags)
    : mixer_(std::move(mixer)), voice_(std::move(voice)), flags_(flags) {
  // The mixer receives a raw pointer while ownership stays in voice_, so the destructor has to
  // unregister it.
  mixer_->Add(voice_.get());
}

IDirectSoundBuffer::~IDirectSoundBuffer() {
  // Runs before the members are destroyed. Remove takes the mixer's lock and so waits for a
  // running Mix, after which no pass can reach the voice about to be freed.
  mixer_->Remove(voice_.get());
}

uint32_t IDirectSoundBuffer::Size() const {
  return static_cast<uint32_t>(voice_->data->size());
}

const WAVEFORMATEX& IDirectSoundBuffer::Format() const {
  return voice_->format;
}

HRESULT IDirectSoundBuffer::GetStatus(uint32_t* status) const {
  if (status == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard lock(mixer_->Lock());
  *status = (voice_->playing ? DSBSTATUS_PLAYING : 0) |
            (voice_->playing && voice_->looping ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

// Leaves the position alone: a stopped buffer resumes where it was, and calling this on a playing
// one only changes whether it loops.
HRESULT IDirectSoundBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
  std::lock_guard lock(mixer_->Lock());
  voice_->playing = true;
  voice_->looping = (flags & DSBPLAY_LOOPING) != 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
  std::lock_guard lock(mixer_->Lock());
  voice_->playing = false;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
  std::lock_guard lock(mixer_->Lock());
  const dsound::Voice& v = *voice_;
  const uint32_t frame = static_cast<uint32_t>(v.position >> 32);
  if (play != nullptr) *play = frame * v.format.nBlockAlign;
  if (write != nullptr) {
    // The mixer has already taken up to one output period past the play position.
    const uint32_t rate = v.frequency != 0 ? v.frequency : v.format.nSamplesPerSec;
    // Frames the voice advances in one output period, rounded up. With a period of 1024 at 44100
    // Hz, a 48000 Hz voice gives 1114.6, hence 1115. A stopped voice has no lead, so both offsets
    // are equal.
    const uint64_t ahead =
        v.playing ? (uint64_t{mixer_->PeriodFrames()} * rate + mixer_->OutputRate() - 1) /
                        mixer_->OutputRate()
                  : 0;
    *write = static_cast<uint32_t>((frame + ahead) % v.Frames()) * v.format.nBlockAlign;
  }
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(uint32_t position) {
  std::lock_guard lock(mixer_->Lock());
  if (position >= voice_->data->size()) return DSERR_INVALIDPARAM;
  // Rounds down to a whole frame: byte 7 with 4-byte blocks becomes frame 1. The frame number goes
  // in the upper 32 bits, which clears the fraction.
  voice_->position = uint64_t{position / voice_->format.nBlockAlign} << 32;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                                 void** part2, uint32_t* bytes2, uint32_t flags) {
  const uint32_t size = Size();
  if (flags & DSBLOCK_ENTIREBUFFER) offset = 0, bytes = size;
  // One region may be locked at a time, since staging_ and the locked fields describe a single
  // region. Checking offset against size also keeps the subtraction below from wrapping.
  if (part1 == nullptr || bytes1 == nullptr || locked_ || offset >= size || bytes == 0 ||
      bytes > size) {
    return DSERR_INVALIDPARAM;
  }
  // Bytes up to the end of the buffer; the rest continues at its start. With size 1000, offset 900
  // and 300 bytes, the parts are 100 and 200 bytes, laid end to end in staging_.
  const uint32_t first = std::min(bytes, size - offset);
  staging_.resize(bytes);
  {
    std::lock_guard lock(mixer_->Lock());
    const uint8_t* data = voice_->data->data();
    std::memcpy(staging_.data(), data + offset, first);
    std::memcpy(staging_.data() + first, data, bytes - first);
  }
  *part1 = staging_.data();
  *bytes1 = first;
  if (part2 != nullptr) *part2 = bytes > first ? staging_.data() + first : nullptr;
  if (bytes2 != nullptr) *bytes2 = bytes - first;
  lockedOffset_ = offset;
  lockedFirst_ = first;
  locked_ = true;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* part1, uint32_t bytes1, void*, uint32_t bytes2) {
  // A pointer other than the one Lock gave out is refused, and the region stays locked.
  if (!locked_ || part1 != staging_.data()) {
    return DSERR_INVALIDPARAM;
  }
  locked_ = false;
  std::lock_guard lock(mixer_->Lock());
  uint8_t* data = voice_->data->data();
  // The caller may report fewer bytes than it locked, and only those are copied. The minimum keeps
  // a larger count from running past either part. Duplicates share these bytes, so they play the
  // new audio too.
  std::memcpy(data + lockedOffset_, staging_.data(), std::min(bytes1, lockedFirst_));
  const size_t second = staging_.size() - lockedFirst_;
  std::memcpy(data, staging_.data() + lockedFirst_, std::min<size_t>(bytes2, second));
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(int32_t volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard lock(mixer_->Lock());
  voice_->volume = volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(int32_t* volume) const {
  if (volume == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard lock(mixer_->Lock());
  *volume = voice_->volume;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(int32_t pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard lock(mixer_->Lock());
  voice_->pan = pan;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(int32_t* pan) const {
  if (pan == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard lock(mixer_->Lock());
  *pan = voice_->pan;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(uint32_t hertz) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // DSBFREQUENCY_ORIGINAL is 0, below the minimum, so it needs its own exception. It is stored as
  // 0, which readers of the voice replace with the format's rate.
  if (hertz != DSBFREQUENCY_ORIGINAL && (hertz < DSBFREQUENCY_MIN || hertz > DSBFREQUENCY_MAX)) {
    return DSERR_INVALIDPARAM;
  }
  std::lock_guard lock(mixer_->Lock());
  voice_->frequency = hertz;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFrequency(uint32_t* hertz) const {
  if (hertz == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard lock(mixer_->Lock());
  *hertz = voice_->frequency != 0 ? voice_->frequency : voice_->format.nSamplesPerSec;
  return DS_OK;
}

// ---- IDirectSound8 ----

IDirectSound8::IDirectSound8(std::shared_ptr<dsound::Mixer> mixer,
                             std::unique_ptr<dsound::AudioOutput> output)
    : mixer_(std::move(mixer)), output_(std::move(output)) {}

// Defined here because destroying output_ needs the full AudioOutput type, which the header only
// declares.
IDirectSound8::~IDirectSound8() = default;

HRESULT IDirectSound8::SetCooperativeLevel(platform::WindowHandle, uint32_t level) {
  // One mixer serves every program: the levels only matter for exclusive hardware access.
  return level == DSSCL_NORMAL || level == DSSCL_PRIORITY ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT IDirectSound8::CreateSoundBuffer(const DSBUFFERDESC& desc,
                                         std::unique_ptr<IDirectSoundBuffer>& out) {
  if (desc.lpwfxFormat == nullptr) return DSERR_INVALIDPARAM;
  if (!PlainPcm(*desc.lpwfxFormat)) return DSERR_BADFORMAT;
  // At least one whole block is required, so a voice never has zero frames and the modulo in
  // GetCurrentPosition is valid.
  if (desc.dwBufferBytes < desc.lpwfxFormat->nBlockAlign || desc.dwBufferBytes > DSBSIZE_MAX) {
    return DSERR_INVALIDPARAM;
  }
  if (mixer_->VoiceCount() >= dsound::Mixer::kMaxVoices) return DSERR_OUTOFMEMORY;
  auto voice = std::make_unique<dsound::Voice>();
  voice->format = *desc.lpwfxFormat;
  voice->format.cbSize = 0;
  // Drops a trailing partial block: 1003 bytes with 4-byte blocks become 1000.
  const uint32_t bytes = desc.dwBufferBytes - desc.dwBufferBytes % voice->format.nBlockAlign;
  // 8-bit samples are unsigned with their midpoint at 128, whereas 16-bit samples are signed
  // around 0.
  const uint8_t silence = voice->format.wBitsPerSample == 8 ? 128 : 0;
  try {
    voice->data = std::make_shared<std::vector<uint8_t>>(bytes, silence);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  out.reset(new IDirectSoundBuffer(mixer_, std::move(voice), desc.dwFlags));
  return DS_OK;
}

HRESULT IDirectSound8::DuplicateSoundBuffer(const IDirectSoundBuffer& source,
                                            std::unique_ptr<IDirectSoundBuffer>& out) {
  if (mixer_->VoiceCount() >= dsound::Mixer::kMaxVoices) return DSERR_OUTOFMEMORY;
  auto voice = std::make_unique<dsound::Voice>();
  {
    // The copy shares the audio through its shared_ptr and duplicates the settings. The lock must
    // be released before the buffer is constructed, because Add takes the same non-recursive
    // mutex.
    std::lock_guard lock(mixer_->Lock());
    *voice = *source.voice_;
  }
  voice->position = 0;
  voice->playing = false;
  out.reset(new IDirectSoundBuffer(mixer_, std::move(voice), source.flags_));
  return DS_OK;
}

HRESULT DirectSoundCreate8(std::shared_ptr<IDirectSound8>& out) {
  auto mixer = std::make_shared<dsound::Mixer>();
  // The output refers to this mixer without owning it, so the device keeps both and destroys the
  // output first. On failure `out` is left untouched.
  std::unique_ptr<dsound::AudioOutput> output = dsound::OpenOutput(*mixer);
  if (output == nullptr) return DSERR_NODRIVER;
  out.reset(new IDirectSound8(std::move(mixer), std::move(output)));
  return DS_OK;
}
