// "sound\soundlist.txt": "index name copies" records; every named slot is then loaded
// (the list may name the demo's WAV beside it, or anything else).
#include <cstddef>
#include <cstdint>

#include "SceneFileWriters.h"
#include "SoundDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearGameFolder();
  const auto wave = scenefiles::WriteToneWave(660, 20);
  fuzz::WriteGameFile("sound\\enter.wav", wave.data(), wave.size());
  fuzz::WriteGameFile("sound\\soundlist.txt", data, size);
  fuzz::SoundDevice device;
  for (int index = 1; index < SoundManager::kSlotCount; ++index) {
    if (device.sounds->Slots[index].name[0] != '\0') device.sounds->GetSound(index);
  }
  return 0;
}
