// "AniSound4.txt": per skin type, a block of motion lines naming the sounds of each motion.
#include <cstddef>
#include <cstdint>

#include "ClientWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = fuzz::World();
  fuzz::WriteGameFile("AniSound4.txt", data, size);
  world.objects.LoadAniSound();
  return 0;
}
