// Field-object files ("Env\Field%02d%02d.dat"): the file read into a container over a
// field in the server-selection scene, then the objects it made stepped once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ClientWorld.h"
#include "game/core/scene/KNScene.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/terrain/KNGround.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClientWorld& world = fuzz::World();
  static KNScene* scene = [&world] {
    auto* s = new KNScene;
    s->Kind = kKindSelectServer;
    world.objects.SetCurrentScene(s);
    world.objects.Root->AddChild(s);
    return s;
  }();
  static KNGround ground;
  ground.fieldX = ground.fieldY = 16;
  ground.seaCount = 0;
  scene->Ground = &ground;
  fuzz::WriteGameFile("Env\\Field1616.dat", data, size);
  auto container = std::make_unique<KNObjectContainer>(&ground);
  container->LoadObjects("Env\\Field1616.dat");
  for (TreeNode* node = container->FirstChild; node != nullptr; node = node->NextSibling) node->FrameMove(0);
  container.reset();
  ground.seaCount = 0;
  for (auto*& sea : ground.seas) sea = nullptr;
  return 0;
}
