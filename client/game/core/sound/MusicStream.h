#pragma once
// Background music: one MP3 file at a time, decoded into a looping buffer of two halves.
// Whenever the play position moves into one half, Service refills the other with the next
// second of audio; at the end of the file decoding starts again from its beginning. Which
// file plays is chosen by a music state 0..14 through two name tables.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/DirectSound.h"
#include "platform/audio/Mp3Decoder.h"

inline constexpr int kMusicStateCount = 15;
inline constexpr int kMusicNameSize = 256;

// Primary names (some replaced from "Music.txt") and the names tried when a primary file
// does not exist. States 13 and 14 play files unpacked from their ".bon" forms.
extern char MusicTrackNames[kMusicStateCount][kMusicNameSize];
extern char MusicFallbackNames[kMusicStateCount][kMusicNameSize];
// The state last asked for; -1 makes the field scene choose again.
extern int32_t g_MusicState;

// The player's volume in hundredths of a decibel for a music option of 0..100: 0.3 dB a
// step below 100, down to -30 dB; 0 (or less) is silence.
int32_t MusicVolumeOf(int32_t option);

// Reads "Music.txt": a line longer than 17 characters names the file of the state of its
// line number from character 17 on. When the file was read, fallbacks 13 and 14 become the
// names the unpacked tracks are written to. False when there is no such file.
bool LoadMusicNames();

// Writes the plain MP3 for `path` from "<path>.bon"; nothing when that does not exist.
void UnpackMusicFile(const char* path);

class MusicStream {
public:
  // Volume in hundredths of a decibel (0 full, -10000 silent).
  explicit MusicStream(int32_t volume) { Init(volume); }
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  void Init(int32_t volume);
  // Stores the state and, for 0..14, restarts the music with that state's file.
  void PlayState(int32_t state);
  // Starts one MP3 file; false (and silence) when it cannot be read or played.
  bool Open(std::string_view path);
  // Stops and frees the current file; the sound device stays.
  void Stop();
  // Refills the half the play position has left; cheap while nothing is due.
  void Service();
  // The requested volume; a playing buffer takes it at once.
  void SetVolume(int32_t volume);
  // The volume given to the buffer without changing the requested one (muting while the
  // window is inactive).
  void ApplyVolume(int32_t volume);
  // Lets go of the sound device (at clean-up).
  void ReleaseDevice() { DirectSound.reset(); }

  // Fills `bytes` of `destination` with the next decoded audio, silence after a file that
  // yields none; `written` counts them.
  bool Decode(uint8_t* destination, uint32_t bytes, uint32_t* written);
  // Copies whole samples into what is left of the destination and keeps the rest for the
  // next call; true when the destination is full.
  bool PutSamples(const int16_t* samples, size_t count);

  int32_t RequestedVolume = 0;
  std::shared_ptr<IDirectSound8> DirectSound;  // borrowed from the sound manager when it has one
  std::unique_ptr<IDirectSoundBuffer> Buffer;
  uint32_t BufferSize = 0;
  uint32_t HalfSize = 0;
  uint32_t LastPlayPosition = 0;
  uint32_t NextHalf = 0;
  int32_t AppliedVolume = 0;
  std::vector<uint8_t> FileData;
  uint32_t ReadPosition = 0;
  std::unique_ptr<audio::Mp3Decoder> Decoder;
  std::vector<int16_t> Carry;
  int32_t Channels = 2;
  int32_t SampleRate = 44100;
  bool Playing = false;

private:
  bool AcquireDevice();
  void Probe();
  bool CreateBuffer();

  uint8_t* fill_ = nullptr;  // the destination Decode is filling
  uint32_t fillLeft_ = 0;
};
