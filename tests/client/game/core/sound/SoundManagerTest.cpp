// Sound effects: the sound list, WAV files good and bad, copies that overlap, and the
// master volume.
#include <algorithm>
#include <string>

using namespace std::string_literals;

#include "SceneFileWriters.h"
#include "SoundFixture.h"
#include "game/core/sound/SoundManager.h"
#include "platform/Random.h"

namespace {

std::string U32(uint32_t v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string U16(uint16_t v) {
  return std::string{char(v), char(v >> 8)};
}

std::string Chunk(const std::string& id, const std::string& body) {
  return id + U32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? "\0"s : ""s);
}

std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(4 + chunks.size()) + "WAVE" + chunks;
}

// A 16-bit mono WAV of the given samples.
std::string Wav16(const std::vector<int16_t>& samples) {
  std::string data(samples.size() * 2, '\0');
  std::memcpy(data.data(), samples.data(), data.size());
  return Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)) + Chunk("data", data));
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<uint8_t> Contents(IDirectSoundBuffer& buffer) {
  void* p = nullptr;
  uint32_t n = 0;
  EXPECT_EQ(buffer.Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
  buffer.Unlock(p, n, nullptr, 0);
  return bytes;
}

class Sounds : public SoundFixture {
protected:
  Sounds() { g_SoundManager = &manager; }
  // Writes the list and opens the device, which reads it.
  void Init(const std::string& list) {
    folder.Write("sound/soundlist.txt", list);
    ASSERT_EQ(manager.Init(g_hWnd), S_OK);
  }
  SoundManager manager;
};

TEST_F(Sounds, TheListFillsSlotsOneToFiveHundredEleven) {
  Init(
      "1 sound\\a.wav 3\n"
      "0 sound\\zero.wav 1\n"   // outside 1..511: skipped
      "600 sound\\far.wav 2\n"  // skipped
      "511 sound\\last.wav 1\n"
      "7 sound\\seven.wav 2\n"
      "oops 8 sound\\never.wav 1\n"  // not a number: the list ends
      "9 sound\\nine.wav 1\n");
  EXPECT_STREQ(manager.Slots[1].name, "sound\\a.wav");
  EXPECT_EQ(manager.Slots[1].bufferCount, 3);
  EXPECT_STREQ(manager.Slots[511].name, "sound\\last.wav");
  EXPECT_STREQ(manager.Slots[7].name, "sound\\seven.wav");
  EXPECT_EQ(manager.Slots[7].bufferCount, 2);
  EXPECT_STREQ(manager.Slots[0].name, "");
  EXPECT_STREQ(manager.Slots[8].name, "");
  EXPECT_STREQ(manager.Slots[9].name, "");
}

TEST_F(Sounds, ARecordCutShortEndsTheListWithANote) {
  Init("4 sound\\four.wav 1\n5");
  EXPECT_STREQ(manager.Slots[4].name, "sound\\four.wav");
  Init("4 sound\\four.wav 1\n6 ");
  EXPECT_NE(Log().find("Cannot Init Sound Index : 6\n"), std::string::npos);
}

// A list asking more copies of a sound than the device holds gets no sound for that slot
// (at once, whatever the number), and the slots asking sensibly still play.
TEST_F(Sounds, ACopyCountBeyondTheDeviceFailsThatSoundOnly) {
  folder.Write("sound/click.wav", Wav16({1, 2, 3}));
  Init("1 sound\\click.wav 2000000000\n2 sound\\click.wav 3\n");
  EXPECT_EQ(manager.GetSound(1), nullptr);
  EXPECT_NE(Log().find("Load Sound Error 1 : sound\\click.wav\n"), std::string::npos);
  ASSERT_NE(manager.GetSound(2), nullptr);
  EXPECT_EQ(manager.GetSound(2)->BufferCount(), 3u);
}

TEST_F(Sounds, SlotsOutsideTheTableAndSilenceGiveNoSound) {
  folder.Write("sound/click.wav", Wav16({1, 2, 3}));
  Init("1 sound\\click.wav 1\n511 sound\\click.wav 1\n");
  EXPECT_EQ(manager.GetSound(0), nullptr);
  EXPECT_EQ(manager.GetSound(512), nullptr);
  EXPECT_EQ(manager.GetSound(-3), nullptr);
  EXPECT_NE(manager.GetSound(511), nullptr);
  CSound* loaded = manager.GetSound(1);
  ASSERT_NE(loaded, nullptr);
  manager.SetVolume(-20000);  // clamped to off
  EXPECT_EQ(manager.MasterVolume, -10000);
  EXPECT_EQ(manager.GetSound(1), nullptr);
  manager.SetVolume(-700);
  EXPECT_EQ(manager.GetSound(1), loaded);  // the same sound, loaded once
}

// A sound that cannot be loaded is reported once and not read again however often it is
// asked for (footsteps ask every few frames for every character in view); a new list
// (the device opened again) tries it afresh.
TEST_F(Sounds, BadWaveFilesAreReportedOnceAndNotTriedAgain) {
  const std::string fmt = Chunk("fmt ", Fmt(1, 1, 22050, 16));
  const std::string data = Chunk("data", "\x01\x02\x03\x04");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"notriff", "RIFX" + U32(20) + "WAVE" + fmt + data},
      {"notwave", "RIFF" + U32(20) + "AVI " + fmt + data},
      {"nofmt", Riff(data)},
      {"shortfmt", Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16).substr(0, 14)) + data)},
      {"nodata", Riff(fmt)},
      {"emptydata", Riff(fmt + Chunk("data", ""))},
      {"compressed", Riff(Chunk("fmt ", Fmt(2, 1, 22050, 4) + U16(2) + "ab") + data)},
      {"cut", "RIFF"},
      {"huge", Riff(fmt + "data" + U32(0xFFFFFFF0) + "ab")},  // a size no buffer can have
      {"toofast", Riff(Chunk("fmt ", Fmt(1, 1, 0xE94A5622, 16)) + data)},  // 3.9 GHz
  };
  std::string list;
  int index = 10;
  for (const Case& c : cases) {
    folder.Write(std::string("sound/") + c.name + ".wav", c.bytes);
    list += std::to_string(index++) + " sound\\" + c.name + ".wav 1\n";
  }
  list += std::to_string(index) + " sound\\missing.wav 1\n";
  Init(list);
  auto notes = [&](int i) {
    return Count(Log(), "Load Sound Error " + std::to_string(i) + " : " + manager.Slots[i].name + "\n");
  };
  for (int i = 10; i <= index; ++i) {
    EXPECT_EQ(manager.GetSound(i), nullptr) << manager.Slots[i].name;
    EXPECT_EQ(manager.GetSound(i), nullptr);
    EXPECT_EQ(notes(i), 1) << manager.Slots[i].name;
  }
  EXPECT_EQ(manager.GetSound(100), nullptr);  // a slot the list did not fill
  EXPECT_EQ(manager.GetSound(100), nullptr);
  EXPECT_EQ(notes(100), 1);

  folder.Write("sound/missing.wav", Wav16({1, 2, 3}));
  EXPECT_EQ(manager.GetSound(index), nullptr) << "remembered as failed";
  Init(list);
  EXPECT_NE(manager.GetSound(index), nullptr) << "tried again with the new list";
  EXPECT_EQ(notes(index), 1);
}

TEST_F(Sounds, ChunksAreFoundPastOthersAndOddSizesArePadded) {
  const std::string data = std::string("\x10\x00\x20\x00", 4);
  folder.Write("sound/a.wav", Riff(Chunk("LIST", "odd") + Chunk("fmt ", Fmt(1, 1, 8000, 16)) +
                                   Chunk("junk", "x") + Chunk("data", data)));
  Init("2 sound\\a.wav 1\n");
  CSound* sound = manager.GetSound(2);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(Contents(sound->Buffer(0)), std::vector<uint8_t>({0x10, 0, 0x20, 0}));
  EXPECT_EQ(sound->Buffer(0).Format().nSamplesPerSec, 8000u);
}

TEST_F(Sounds, AFileShorterThanItsDataChunkEndsInSilence) {
  // The data chunks declare 8 bytes; the files end after 3.
  const std::string cut16 =
      Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16)) + "data" + U32(8) + "\x05\x06\x07");
  const std::string cut8 =
      Riff(Chunk("fmt ", Fmt(1, 1, 22050, 8)) + "data" + U32(8) + "\x05\x06\x07");
  folder.Write("sound/cut16.wav", cut16);
  folder.Write("sound/cut8.wav", cut8);
  Init("3 sound\\cut16.wav 1\n4 sound\\cut8.wav 1\n");
  ASSERT_NE(manager.GetSound(3), nullptr);
  ASSERT_NE(manager.GetSound(4), nullptr);
  EXPECT_EQ(Contents(manager.GetSound(3)->Buffer(0)),
            std::vector<uint8_t>({5, 6, 7, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Contents(manager.GetSound(4)->Buffer(0)),
            std::vector<uint8_t>({5, 6, 7, 128, 128, 128, 128, 128}));
}

TEST_F(Sounds, CopiesOverlapAndAFourthPlayTakesOneOfThem) {
  folder.Write("sound/hit.wav", Wav16(std::vector<int16_t>(1000, 100)));
  Init("5 sound\\hit.wav 3\n");
  CSound* sound = manager.GetSound(5);
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->BufferCount(), 3u);
  EXPECT_EQ(sound->IsPlaying(), 0);
  const auto playing = [&] {
    int count = 0;
    for (size_t i = 0; i < sound->BufferCount(); ++i) {
      uint32_t status = 0;
      sound->Buffer(i).GetStatus(&status);
      count += (status & DSBSTATUS_PLAYING) ? 1 : 0;
    }
    return count;
  };
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(sound->Play(0), DS_OK);
    EXPECT_EQ(playing(), n);
  }
  EXPECT_EQ(sound->IsPlaying(), 1);
  audio.Pump(100);
  platform::srand(7);
  ASSERT_EQ(sound->Play(0), DS_OK);  // all sound: one of them is chosen
  EXPECT_EQ(playing(), 3);
  // Three copies of 100 on top of each other: the mixer hears them all.
  const std::vector<int16_t> mixed = audio.Pump(1);
  EXPECT_NEAR(mixed[0], 300, 2);
}

TEST_F(Sounds, TheMasterVolumeReachesEveryCopyOldAndNew) {
  folder.Write("sound/a.wav", Wav16({1, 2}));
  folder.Write("sound/b.wav", Wav16({3, 4}));
  Init("1 sound\\a.wav 2\n2 sound\\b.wav 2\n");
  manager.SetVolume(-1200);
  CSound* a = manager.GetSound(1);
  ASSERT_NE(a, nullptr);
  manager.SetVolume(-2400);
  CSound* b = manager.GetSound(2);
  ASSERT_NE(b, nullptr);
  for (CSound* sound : {a, b}) {
    for (size_t i = 0; i < 2; ++i) {
      int32_t volume = 0;
      sound->Buffer(i).GetVolume(&volume);
      EXPECT_EQ(volume, -2400);
    }
  }
}

TEST_F(Sounds, WithoutASoundCardThereIsNoManager) {
  audio.available = false;
  EXPECT_EQ(manager.Init(g_hWnd), DSERR_NODRIVER);
  EXPECT_EQ(g_SoundManager, nullptr);
  EXPECT_NE(Log().find("Sound Error Tpye: 0x88780078"), std::string::npos);
  std::unique_ptr<CSound> sound;
  EXPECT_EQ(manager.CreateSound(sound, "sound\\a.wav", 1), CO_E_NOTINITIALIZED);
}

TEST_F(Sounds, CreateSoundChecksItsArguments) {
  folder.Write("sound/a.wav", Wav16({1, 2}));
  Init("");
  std::unique_ptr<CSound> sound;
  EXPECT_EQ(manager.CreateSound(sound, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(manager.CreateSound(sound, "sound\\a.wav", 0), E_INVALIDARG);
  EXPECT_EQ(manager.CreateSound(sound, "", 1), E_FAIL);
  EXPECT_EQ(manager.CreateSound(sound, "SOUND\\A.WAV", 2), DS_OK);  // any letter case
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->BufferCount(), 2u);
}

// The sounds the demo's roads play, each with what plays it (first to last number): the
// demo folder must hold them all, or the client reports "Load Sound Error" and plays nothing.
struct RoadSound {
  int first, last;
  const char* heard;
};
constexpr RoadSound kRoadSounds[] = {
    {102, 102, "the chime of server selection and of the field's entry"},
    {57, 57, "a character or a class figure picked, a character made"},
    {134, 134, "the last class figure picked"},
    {53, 53, "a button clicked, a skill bar page turned"},
    {51, 51, "a window opened or closed: I, C, S, X, P, M, the HUD menu's, the help"},
    {33, 33, "a notice, a chat line, a party or friend request, a refusal, an area skill's aim"},
    {6, 6, "a house's wheel (stopped every frame none turns) and a field loaded anew"},
    {107, 107, "the night"},
    {114, 114, "the wind"},
    {341, 341, "the shore"},
    {101, 101, "the rain"},
    {113, 113, "the snow"},
    {182, 191, "footsteps, two a ground kind"},
    {21, 21, "the swing of a sword"},
    {27, 27, "a blow without a weapon: a monster's, the knight's with his sword taken off"},
    {159, 159, "a portal: the knight arriving through one, the return to town"},
    {31, 31, "an item moved or equipped, a skill put on the bar"},
    {45, 45, "an item received: picked up, bought; a drop falling"},
    {41, 41, "an item used: Q and W, a potion clicked, an item's hot key"},
    {54, 54, "a scroll used (use kinds 11 to 13)"},
    {158, 158, "the knight's thrust striking"},
};

// Every sound of the table loads from the demo folder, and its entry chime is the writer's
// tone whole in each of its copies, loud enough to hear.
TEST_F(Sounds, TheDemoFolderHoldsTheSoundsItsRoadsPlay) {
  ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1", nullptr, scenefiles::FolderUse::kDemo));
  ASSERT_EQ(manager.Init(g_hWnd), S_OK);
  for (const RoadSound& road : kRoadSounds)
    for (int number = road.first; number <= road.last; ++number)
      EXPECT_NE(manager.GetSound(number), nullptr) << number << ": " << road.heard;
  EXPECT_EQ(Log().find("Load Sound Error"), std::string::npos) << Log();
  const std::vector<uint8_t> wav = scenefiles::WriteToneWave(660, 250);
  CSound* sound = manager.GetSound(102);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Buffer(0).Size(), 22050u / 4 * 2);
  EXPECT_EQ(Contents(sound->Buffer(1)), std::vector<uint8_t>(wav.begin() + 44, wav.end()));
  ASSERT_EQ(sound->Play(0), DS_OK);
  const std::vector<int16_t> mixed = audio.Pump(2000);
  EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 11000);
}

}  // namespace
