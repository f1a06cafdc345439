// The resource-name table "UI\RC.bin": 52-byte records of a name and a control number,
// read by the object manager and searched by the scenes' layouts.
#include <cstddef>
#include <cstdint>

#include "ClientWorld.h"
#include "game/core/scene/KNScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = fuzz::World();
  fuzz::WriteGameFile("UI\\RC.bin", data, size);
  world.objects.LoadRC();
  KNScene scene;
  scene.FindResourceId("IDC_SERVER_LIST");
  return 0;
}
