// UI layout files ("UI\SelServerScene2.bin"): typed control records read into a fresh
// scene's control container, then laid out.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ClientWorld.h"
#include "game/core/scene/KNScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::World();
  fuzz::WriteGameFile("UI\\FuzzScene2.bin", data, size);
  auto scene = std::make_unique<KNScene>();
  scene->LoadLayout("UI\\FuzzScene2.txt");
  return 0;
}
