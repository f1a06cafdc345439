/*
 * Streams an MP3 held in memory through a looping sound buffer of two halves. PlayState picks the
 * file for a state; Open loads it, finds its format, fills both halves and starts playback. After
 * that Service has to be called regularly: whenever playback has moved into the other half, it
 * decodes new audio into the one just left. Decode keeps the samples that did not fit in Carry for
 * the next call and starts the file over at its end.
 */
#include "game/core/sound/MusicStream.h"

#include <algorithm>
#include <cstring>

#include "game/core/app/NewApp.h"
#include "game/core/sound/SoundManager.h"
#include "game/windows/FileIo.h"
#include "platform/Files.h"
#include "platform/audio/Mp3Decoder.h"

namespace {

constexpr int kProbeAttempts = 64;
constexpr int kDecodeAttempts = 100000;
constexpr uint32_t kMinHalfSize = 4096;
constexpr uint32_t kStreamFlags =
    DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

}  // namespace

MusicStream::~MusicStream() {
  Stop();
}

void MusicStream::Init(int32_t volume) {
  Stop();
  RequestedVolume = volume;
  AppliedVolume = volume;
  Channels = 2;
  SampleRate = 44100;
}

int32_t MusicVolumeOf(int32_t option) {
  // Option 100 gives 0 and option 50 gives -1500, in hundredths of a decibel; 0 or less is the
  // minimum, and values above 100 are held at 0.
  return option > 0 ? std::clamp((option - 100) * 30, -3000, 0) : DSBVOLUME_MIN;
}

void MusicStream::PlayState(int32_t state) {
  // Stored before the range test, so an unknown state is remembered while the current music plays
  // on.
  g_MusicState = state;
  if (state < 0 || state >= kMusicStateCount) return;
  Stop();
  if (state == 13 || state == 14) UnpackMusicFile(MusicFallbackNames[state]);
  const char* primary = MusicTrackNames[state];
  // A primary name that is empty or has no file gives way to the fallback. If that is empty too,
  // Open fails and the state stays silent.
  Open(primary[0] != '\0' && platform::FileExists(primary) ? primary : MusicFallbackNames[state]);
  ApplyVolume(RequestedVolume);
}

void MusicStream::SetVolume(int32_t volume) {
  // While nothing plays the volume is only remembered; the next PlayState applies it.
  RequestedVolume = volume;
  if (Playing) ApplyVolume(volume);
}

void MusicStream::ApplyVolume(int32_t volume) {
  AppliedVolume = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  if (Buffer != nullptr) Buffer->SetVolume(AppliedVolume);
}

// The device and both volumes survive, so the next Open can reuse them. Safe to call with nothing
// open, as Open and Init do.
void MusicStream::Stop() {
  if (Buffer != nullptr) Buffer->Stop();
  Buffer.reset();
  BufferSize = HalfSize = 0;
  FileData.clear();
  ReadPosition = 0;
  Decoder.reset();
  Carry.clear();
  Playing = false;
}

// Prefers the device already held, then the sound manager's, and creates its own only when neither
// exists, for which the window must be there.
bool MusicStream::AcquireDevice() {
  if (DirectSound != nullptr) return true;
  if (g_SoundManager != nullptr && g_SoundManager->DirectSound != nullptr) {
    DirectSound = g_SoundManager->DirectSound;
    return true;
  }
  if (g_hWnd == nullptr) return false;
  // Held locally until the cooperative level is set, so a failure leaves DirectSound null and a
  // later call tries again.
  std::shared_ptr<IDirectSound8> device;
  if (FAILED(DirectSoundCreate8(device)) ||
      FAILED(device->SetCooperativeLevel(g_hWnd, DSSCL_PRIORITY))) {
    return false;
  }
  DirectSound = std::move(device);
  return true;
}

bool MusicStream::Open(std::string_view path) {
  Stop();
  if (path.empty() || !AcquireDevice()) return false;
  Decoder = std::make_unique<audio::Mp3Decoder>();
  if (!ReadWholeFile(path, FileData) || FileData.empty() || !Decoder->Valid()) {
    Stop();
    return false;
  }
  ReadPosition = 0;
  Channels = 2;
  SampleRate = 44100;
  // The format set just above stays in force when the probe finds no frame with audio.
  Probe();
  // One second of 16-bit audio a half.
  const uint32_t second = static_cast<uint32_t>(Channels) * static_cast<uint32_t>(SampleRate) * 2;
  // Rounding down to a multiple of 4 keeps whole 16-bit stereo frames in each half. At 44100 Hz
  // stereo a half is 176400 bytes and the buffer 352800.
  HalfSize = std::max(second & ~3u, kMinHalfSize);
  BufferSize = 2 * HalfSize;
  if (!CreateBuffer()) {
    Stop();
    return false;
  }
  LastPlayPosition = 0;
  // Both halves are already filled and playback begins in half 0, so that is the first one to
  // become free.
  NextHalf = 0;
  Playing = true;
  return true;
}

// The format of the stream is the one of its first frame with audio.
void MusicStream::Probe() {
  for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
    const audio::Mp3Frame frame =
        Decoder->DecodeFrame(FileData.data() + ReadPosition, FileData.size() - ReadPosition);
    ReadPosition += static_cast<uint32_t>(frame.consumed);
    if (frame.sampleCount > 0 && frame.rate > 0 && frame.channels > 0) {
      Channels = frame.channels;
      SampleRate = frame.rate;
      break;
    }
    if (frame.consumed == 0) break;  // nothing more to decode
  }
  // Rewinds after the look ahead; otherwise the music would start without the frames the probe
  // consumed.
  Decoder->Reset();
  ReadPosition = 0;
}

bool MusicStream::CreateBuffer() {
  const WAVEFORMATEX format =
      dsound::PcmFormat(static_cast<uint16_t>(Channels), static_cast<uint32_t>(SampleRate), 16);
  DSBUFFERDESC desc;
  desc.dwFlags = kStreamFlags;
  desc.dwBufferBytes = BufferSize;
  desc.lpwfxFormat = &format;
  if (FAILED(DirectSound->CreateSoundBuffer(desc, Buffer))) return false;
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0, written = 0;
  if (FAILED(Buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))) return false;
  // Both halves are filled before Play, so no unwritten memory is heard.
  Decode(static_cast<uint8_t*>(p1), n1, &written);
  if (p2 != nullptr) Decode(static_cast<uint8_t*>(p2), n2, &written);
  Buffer->Unlock(p1, n1, p2, n2);
  Buffer->SetCurrentPosition(0);
  Buffer->SetVolume(AppliedVolume);
  return SUCCEEDED(Buffer->Play(0, 0, DSBPLAY_LOOPING));
}

void MusicStream::Service() {
  uint32_t play = 0, write = 0;
  if (!Playing || Buffer == nullptr || FAILED(Buffer->GetCurrentPosition(&play, &write))) return;
  const uint32_t playingHalf = play >= HalfSize ? 1 : 0;
  // The half to refill is still sounding. At 176400 bytes a half, nothing happens until the play
  // position reaches 176400; then half 0 is refilled and NextHalf becomes 1. A call must come
  // within each half's playing time, or old audio is heard again.
  if (playingHalf == NextHalf) return;
  // Decoded into a separate block first, so the buffer is locked only for the copy.
  std::vector<uint8_t> block(HalfSize, 0);
  uint32_t decoded = 0;
  Decode(block.data(), HalfSize, &decoded);
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (SUCCEEDED(Buffer->Lock(NextHalf * HalfSize, HalfSize, &p1, &n1, &p2, &n2, 0))) {
    std::memcpy(p1, block.data(), std::min(n1, decoded));
    if (p2 != nullptr && decoded > n1)
      std::memcpy(p2, block.data() + n1, std::min(n2, decoded - n1));
    Buffer->Unlock(p1, n1, p2, n2);
  }
  // Advances even when the lock failed: that block of music is lost, but the halves stay in step
  // with playback.
  NextHalf = 1 - NextHalf;
  LastPlayPosition = play;
}

// Fills the whole destination, with silence where audio runs out, and reports all the bytes as
// written. It returns false only when there is no file, decoder or destination, or no bytes are
// asked for.
bool MusicStream::Decode(uint8_t* destination, uint32_t bytes, uint32_t* written) {
  if (written != nullptr) *written = 0;
  if (FileData.empty() || Decoder == nullptr || destination == nullptr || bytes == 0) return false;
  fill_ = destination;
  fillLeft_ = bytes;
  // What did not fit last time comes first. Taken out of Carry, which PutSamples refills.
  std::vector<int16_t> carried;
  carried.swap(Carry);
  bool full = !carried.empty() && PutSamples(carried.data(), carried.size());
  bool audioSincePass = true;
  for (int attempt = 0; attempt < kDecodeAttempts && !full; ++attempt) {
    const audio::Mp3Frame frame =
        Decoder->DecodeFrame(FileData.data() + ReadPosition, FileData.size() - ReadPosition);
    ReadPosition += static_cast<uint32_t>(frame.consumed);
    if (frame.sampleCount > 0) {
      audioSincePass = true;
      if (frame.channels > 0 && frame.rate > 0) Channels = frame.channels, SampleRate = frame.rate;
      // The sample count is per channel: 1152 stereo samples are 2304 values, or 4608 bytes.
      full = PutSamples(frame.samples, frame.sampleCount * static_cast<size_t>(frame.channels));
    } else if (frame.consumed == 0) {
      // The end of the file: it starts again, unless a whole pass gave no audio.
      if (!audioSincePass) break;
      // Set again by the next frame with audio. If the end comes round with it still false, the
      // loop stops instead of rereading a file without sound.
      audioSincePass = false;
      ReadPosition = 0;
      Decoder->Reset();
    }
  }
  std::memset(fill_, 0, fillLeft_);  // silence for whatever could not be decoded
  if (written != nullptr) *written = bytes;
  fill_ = nullptr;
  fillLeft_ = 0;
  return true;
}

// Takes what fits, keeps the rest in Carry and answers true once no whole sample fits. With 1296
// bytes left, a frame of 2304 values gives 648 to the buffer and leaves 1656 for the next call.
bool MusicStream::PutSamples(const int16_t* samples, size_t count) {
  const size_t fit = fillLeft_ / 2;
  const size_t taken = std::min(count, fit);
  std::memcpy(fill_, samples, taken * 2);
  fill_ += taken * 2;
  fillLeft_ -= static_cast<uint32_t>(taken * 2);
  Carry.assign(samples + taken, samples + count);
  return fillLeft_ < 2;
}
