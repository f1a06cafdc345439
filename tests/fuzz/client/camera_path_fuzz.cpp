// Recorded camera paths ("UI\DemoCamAction4.bin"): a point count and 28-byte points, read
// into a scene and played back over a few frames.
#include <cstddef>
#include <cstdint>

#include "ClientWorld.h"
#include "game/core/scene/KNScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = fuzz::World();
  static KNScene* scene = new KNScene;  // lives as long as the world it plays in
  fuzz::WriteGameFile("UI\\FuzzCam.bin", data, size);
  scene->ReadCameraPos("UI\\FuzzCam");
  scene->CameraPathStart = world.timer.GetServerTime() + 1;
  for (int frame = 0; frame < 8; ++frame) {
    world.clock.Advance(250);
    scene->PlayCameraPath();
  }
  scene->CameraPathStart = 0;
  return 0;
}
