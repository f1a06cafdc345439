// "UI\selchar.txt": the class showcase file as the character scene reads it at its set-up,
// then the showcase characters built from its items in the scene's set.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzScratch.h"
#include "GameFolder.h"
#include "SceneFileWriters.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/MessageLoop.h"
#include "platform/testing/ScriptedClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearGameFolder();
  scenefiles::SaveCharacterSet(fuzz::ScratchFolder::root().string());
  fuzz::WriteGameFile("UI/selchar.txt", data, size);
  platform::testing::ScriptedClock clock;
  TimerManager timer;
  g_TimerManager = &timer;
  {
    auto objects = std::make_unique<ObjectManager>();
    objects->ChangeScene(kSceneSelectChar);
  }
  g_TimerManager = nullptr;
  platform::Msg posted;
  while (platform::PeekMessage(posted, true)) {
  }
  return 0;
}
