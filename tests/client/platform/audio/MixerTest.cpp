// The sound device driven by hand: what the mixer makes of volume, pan, frequency,
// looping and locked writes, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/DirectSound.h"
#include "platform/testing/ManualAudio.h"

namespace {

// Plays small hand-written sample buffers through a sound device whose output moves only when a
// test pumps it, so the mixed samples and play cursors can be compared exactly, without threads or
// timing. The fixture creates the device on a manual output; a test makes buffers through it,
// fills them by Lock and Unlock, starts them and pumps a number of output frames. Playback state
// carries over from one pump to the next, so the order of Play, Stop and Pump within a test
// matters.
constexpr uint32_t kAllControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

using dsound::PcmFormat;

class Mixing : public ::testing::Test {
protected:
  Mixing() { EXPECT_EQ(DirectSoundCreate8(device), DS_OK); }

  // A buffer of 16-bit samples (interleaved when stereo), filled through Lock.
  std::unique_ptr<IDirectSoundBuffer> Buffer(const std::vector<int16_t>& samples,
                                             uint16_t channels = 1, uint32_t rate = 44100,
                                             uint32_t flags = kAllControls) {
    const WAVEFORMATEX format = PcmFormat(channels, rate, 16);
    DSBUFFERDESC desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = static_cast<uint32_t>(samples.size() * 2);
    desc.lpwfxFormat = &format;
    std::unique_ptr<IDirectSoundBuffer> buffer;
    EXPECT_EQ(device->CreateSoundBuffer(desc, buffer), DS_OK);
    Write(*buffer, 0, samples);
    return buffer;
  }
  // Returns void because gtest's ASSERT macros need that; Buffer returns a value and so has to use
  // EXPECT.
  static void Write(IDirectSoundBuffer& buffer, uint32_t offset,
                    const std::vector<int16_t>& samples) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    ASSERT_EQ(buffer.Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, samples.data(), n1);
    // The second region is the part that wrapped to the buffer's start. It takes the samples from
    // byte n1 on, where the first region ended; without a wrap n2 is 0 and there is nothing to
    // copy.
    if (n2 != 0) std::memcpy(p2, reinterpret_cast<const uint8_t*>(samples.data()) + n1, n2);
    ASSERT_EQ(buffer.Unlock(p1, n1, p2, n2), DS_OK);
  }
  // The cursor counts bytes, not frames: one frame of mono 16-bit audio moves it by 2.
  static uint32_t PlayCursor(const IDirectSoundBuffer& buffer) {
    uint32_t play = 0, write = 0;
    EXPECT_EQ(buffer.GetCurrentPosition(&play, &write), DS_OK);
    return play;
  }
  // Left samples of the pumped frames.
  std::vector<int16_t> Left(size_t frames) {
    // Pump returns interleaved stereo, left first, so the even places are the left side. A mono
    // buffer at centre pan sounds at full level on both sides, so its samples come back unchanged
    // here.
    std::vector<int16_t> mixed = audio.Pump(frames), left;
    for (size_t i = 0; i < mixed.size(); i += 2) left.push_back(mixed[i]);
    return left;
  }

  // Declared before the device and so destroyed after it: the output outlives the device that was
  // created on it.
  platform::testing::ManualAudio audio;
  std::shared_ptr<IDirectSound8> device;
};

// Volume and pan are hundredths of a decibel, so a gain is 10^(value/2000): -600 gives 0.501 and
// -2000 gives 0.1. A positive pan lowers the left side, a negative one the right, on top of the
// volume. In the last case the left side gets -2000 - 2000 = -4000, a gain of 0.01, and the right
// side keeps 0.1.
TEST_F(Mixing, VolumeAndPanScaleEachSideByTheirDecibels) {
  struct Case {
    int32_t volume, pan;
    double left, right;  // expected gains
  };
  const Case cases[] = {
      {0, 0, 1.0, 1.0},         {-600, 0, 0.501, 0.501}, {-2000, 0, 0.1, 0.1},
      {-10000, 0, 0.0, 0.0},    {0, 10000, 0.0, 1.0},    {0, -600, 1.0, 0.501},
      {-2000, 2000, 0.01, 0.1},
  };
  for (const Case& c : cases) {
    // Goes out of scope at the end of the round; a looping buffer left over from one case would
    // add to the next one's mix.
    auto buffer = Buffer(std::vector<int16_t>(64, 16384));
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Places 6 and 7 are the left and right samples of the fourth frame.
    const std::vector<int16_t> mixed = audio.Pump(8);
    EXPECT_NEAR(mixed[6], 16384 * c.left, 20) << c.volume << " " << c.pan;
    EXPECT_NEAR(mixed[7], 16384 * c.right, 20) << c.volume << " " << c.pan;
  }
}

TEST_F(Mixing, OutOfRangeSettingsAndMissingControlsAreRefused) {
  auto plain = Buffer({1, 2, 3, 4}, 1, 44100, 0);
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  // Without the control flag even the value already in force is refused.
  EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
  auto buffer = Buffer({1, 2, 3, 4});
  // Volume can only attenuate: the range is -10000 to 0, so 1 is already too loud.
  EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
  // Starts at a value no buffer can have, so the 0 below must come from GetVolume and shows that
  // the refused calls changed nothing.
  int32_t volume = 1;
  EXPECT_EQ(buffer->GetVolume(&volume), DS_OK);
  EXPECT_EQ(volume, 0);
}

TEST_F(Mixing, OnlyPlainPcmBuffersAreMade) {
  std::unique_ptr<IDirectSoundBuffer> buffer;
  WAVEFORMATEX format = PcmFormat(2, 22050, 16);
  DSBUFFERDESC desc;
  desc.dwBufferBytes = 400;
  EXPECT_EQ(device->CreateSoundBuffer(desc, buffer), DSERR_INVALIDPARAM);  // no format
  desc.lpwfxFormat = &format;
  // The plus sign turns a lambda into a plain function pointer, which gives the list a single
  // element type. A change spoils one field of a format that is otherwise good.
  for (auto change :
       {+[](WAVEFORMATEX& f) { f.wFormatTag = 2; }, +[](WAVEFORMATEX& f) { f.wBitsPerSample = 24; },
        +[](WAVEFORMATEX& f) { f.nChannels = 6; }, +[](WAVEFORMATEX& f) { f.nBlockAlign = 3; },
        +[](WAVEFORMATEX& f) { f.nSamplesPerSec = DSBFREQUENCY_MIN - 1; },
        +[](WAVEFORMATEX& f) { f.nSamplesPerSec = DSBFREQUENCY_MAX + 1; }}) {
    // desc points at this same object, so assigning it again undoes the previous change.
    format = PcmFormat(2, 22050, 16);
    change(format);
    EXPECT_EQ(device->CreateSoundBuffer(desc, buffer), DSERR_BADFORMAT);
  }
  format = PcmFormat(2, 22050, 16);
  desc.dwBufferBytes = 3;  // less than one frame
  EXPECT_EQ(device->CreateSoundBuffer(desc, buffer), DSERR_INVALIDPARAM);
  desc.dwBufferBytes = DSBSIZE_MAX + 1;
  EXPECT_EQ(device->CreateSoundBuffer(desc, buffer), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer, nullptr);
}

TEST_F(Mixing, ABufferPlayedOnceStopsAtItsEndAndRewinds) {
  auto buffer = Buffer({100, 200, 300, 400});
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Left(6), (std::vector<int16_t>{100, 200, 300, 400, 0, 0}));
  uint32_t status = 99;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(PlayCursor(*buffer), 0u);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);  // plays again from the start
  EXPECT_EQ(Left(2), (std::vector<int16_t>{100, 200}));
}

TEST_F(Mixing, ALoopingBufferWrapsUntilStopped) {
  auto buffer = Buffer({100, 200, 300});
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Seven frames of a three-frame loop end one frame into the third pass, which puts the cursor at
  // byte 2.
  EXPECT_EQ(Left(7), (std::vector<int16_t>{100, 200, 300, 100, 200, 300, 100}));
  uint32_t status = 0;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  EXPECT_EQ(PlayCursor(*buffer), 2u);  // at the second frame
  ASSERT_EQ(buffer->Stop(), DS_OK);
  // Pumping while stopped gives silence and leaves the cursor alone, so these two frames are not
  // skipped on resuming.
  EXPECT_EQ(Left(2), (std::vector<int16_t>{0, 0}));
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);  // resumes where it stopped
  EXPECT_EQ(Left(1), (std::vector<int16_t>{200}));
}

TEST_F(Mixing, PlayCursorFollowsTheBufferRateAndFrequency) {
  // Mono 16-bit at 22050 Hz into a 44100 Hz output: half a frame per output frame.
  auto buffer = Buffer(std::vector<int16_t>(1000, 0), 1, 22050);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  audio.Pump(100);
  EXPECT_EQ(PlayCursor(*buffer), 100u);  // 50 frames of 2 bytes
  // Twice the output rate: two buffer frames per output frame, so 100 pumped frames move the
  // cursor 400 bytes on from 100.
  ASSERT_EQ(buffer->SetFrequency(88200), DS_OK);
  audio.Pump(100);
  EXPECT_EQ(PlayCursor(*buffer), 500u);  // 200 frames more
  uint32_t hertz = 0;
  ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(buffer->GetFrequency(&hertz), DS_OK);
  EXPECT_EQ(hertz, 22050u);
  // Byte 1998 is the last of the 1000 frames; 2000 is the end itself and is refused, not wrapped
  // to 0.
  ASSERT_EQ(buffer->SetCurrentPosition(1998), DS_OK);
  EXPECT_EQ(PlayCursor(*buffer), 1998u);
  EXPECT_EQ(buffer->SetCurrentPosition(2000), DSERR_INVALIDPARAM);
}

TEST_F(Mixing, ResamplingInterpolatesBetweenFrames) {
  auto buffer = Buffer({0, 1000, 2000, 3000}, 1, 22050);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // Every second output frame falls halfway between two samples, as in (0 + 1000) / 2 = 500. The
  // last one, at position 3.5, has no following sample and holds 3000.
  EXPECT_EQ(Left(8), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000}));
}

TEST_F(Mixing, ALockThatWrapsComesInTwoRegions) {
  auto buffer = Buffer(std::vector<int16_t>(8, 0));  // 16 bytes
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // Eight bytes from offset 12 of 16: four fit before the end, four continue at the start. p1 is
  // therefore the buffer's tail and p2 its head.
  ASSERT_EQ(buffer->Lock(12, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  EXPECT_EQ(buffer->Lock(0, 2, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);  // already locked
  const int16_t tail[2] = {7, 8}, head[2] = {1, 2};
  std::memcpy(p1, tail, 4);
  std::memcpy(p2, head, 4);
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);

  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Left(8), (std::vector<int16_t>{1, 2, 0, 0, 0, 0, 7, 8}));

  // The flag overrides the byte count; a count of 0 without it is refused below.
  ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 16u);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(p2, nullptr);
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  for (auto [offset, bytes] : {std::pair{16u, 2u}, std::pair{0u, 17u}, std::pair{4u, 0u}}) {
    EXPECT_EQ(buffer->Lock(offset, bytes, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  }
}

TEST_F(Mixing, DuplicatesShareAudioButNotTheirPlayState) {
  auto original = Buffer({100, 200, 300, 400});
  ASSERT_EQ(original->SetVolume(-2000), DS_OK);
  std::unique_ptr<IDirectSoundBuffer> copy;
  ASSERT_EQ(device->DuplicateSoundBuffer(*original, copy), DS_OK);
  Write(*original, 0, {1000});  // heard by both
  ASSERT_EQ(copy->SetVolume(0), DS_OK);
  ASSERT_EQ(original->Play(0, 0, 0), DS_OK);
  // 1000 at -20 dB is 100, so the copy's change to full volume did not reach the original.
  EXPECT_EQ(Left(1), (std::vector<int16_t>{100}));
  ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
  // The copy starts from its own beginning at full volume, the original goes on at -20 dB.
  EXPECT_EQ(Left(2), (std::vector<int16_t>{1000 + 20, 200 + 30}));
  uint32_t status = 0;
  ASSERT_EQ(copy->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING);
}

// A sound list may ask for any number of copies: past the device's limit they are refused
// at once instead of piling up.
TEST_F(Mixing, ADeviceHoldsAtMostItsVoiceLimit) {
  std::vector<std::unique_ptr<IDirectSoundBuffer>> buffers;
  buffers.push_back(Buffer({1, 2}));
  std::unique_ptr<IDirectSoundBuffer> copy;
  // The limit counts buffers that exist, not ones that play: nothing is started here, and the
  // first buffer counts too.
  while (buffers.size() < dsound::Mixer::kMaxVoices) {
    ASSERT_EQ(device->DuplicateSoundBuffer(*buffers.front(), copy), DS_OK);
    buffers.push_back(std::move(copy));
  }
  EXPECT_EQ(device->DuplicateSoundBuffer(*buffers.front(), copy), DSERR_OUTOFMEMORY);
  const WAVEFORMATEX format = PcmFormat(1, 22050, 16);
  DSBUFFERDESC desc;
  desc.dwBufferBytes = 4;
  desc.lpwfxFormat = &format;
  EXPECT_EQ(device->CreateSoundBuffer(desc, copy), DSERR_OUTOFMEMORY);
  EXPECT_EQ(copy, nullptr);
  buffers.pop_back();  // one released makes room for one
  EXPECT_EQ(device->DuplicateSoundBuffer(*buffers.front(), copy), DS_OK);
}

TEST_F(Mixing, VoicesAddUpAndClipAtFullScale) {
  auto a = Buffer({20000, -20000, 100}, 1);
  auto b = Buffer({20000, -20000, 100, 20000, -20000, 100}, 2);  // stereo
  ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // Left of the first frame: 20000 + 20000 is held at 32767 instead of overflowing. Right: 20000 -
  // 20000 = 0, since the mono voice feeds both sides.
  EXPECT_EQ(audio.Pump(3), (std::vector<int16_t>{32767, 0, -19900, 0, -19900, 200}));
}

TEST_F(Mixing, EightBitAudioIsCenteredOn128) {
  const WAVEFORMATEX format = PcmFormat(1, 44100, 8);
  DSBUFFERDESC desc;
  desc.dwBufferBytes = 4;
  desc.lpwfxFormat = &format;
  std::unique_ptr<IDirectSoundBuffer> buffer;
  ASSERT_EQ(device->CreateSoundBuffer(desc, buffer), DS_OK);
  void* p1 = nullptr;
  uint32_t n1 = 0;
  ASSERT_EQ(buffer->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(std::memcmp(p1, "\x80\x80\x80\x80", 4), 0);  // a new buffer is silent
  std::memcpy(p1, "\x80\xC0\x40\xFF", 4);
  ASSERT_EQ(buffer->Unlock(p1, n1, nullptr, 0), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // A byte b becomes (b - 128) * 256: 0xC0 is 64 * 256 = 16384, and 0xFF gives 127 * 256 = 32512,
  // just short of full scale.
  EXPECT_EQ(Left(4), (std::vector<int16_t>{0, 16384, -16384, 32512}));
}

TEST(NoSoundCard, DeviceCreationFailsSoft) {
  platform::testing::ManualAudio audio;
  // Must be set before the device is created, as creation is the call that reports the missing
  // output.
  audio.available = false;
  std::shared_ptr<IDirectSound8> device;
  EXPECT_EQ(DirectSoundCreate8(device), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
}

}  // namespace
