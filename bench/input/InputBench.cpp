// The input step of one frame (PollMouse and UpdateCamera) over a scripted mouse: plain
// motion, and a wheel turn that searches an interface of many windows with list boxes for
// the one under the cursor.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/core/TimerManager.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SListBox.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "platform/testing/ScriptedMouse.h"

namespace {

// A field scene whose interface holds `windows` windows of four scrolling lists each.
struct Frame {
  explicit Frame(int windows) {
    g_TimerManager = &timer;
    scene = new KNScene;
    scene->Kind = kKindField;
    scene->Ground = &ground;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    objects->GetCamera()->mode = 0;
    objects->GetCamera()->zoom = 10;
    for (int w = 0; w < windows; ++w) {
      auto* window = new SControl(static_cast<float>(w % 8) * 100, static_cast<float>(w / 8) * 60, 90, 50);
      for (int l = 0; l < 4; ++l) {
        auto* list = new SListBox(-2, 100, 2, 0, static_cast<float>(l) * 12, 90, 12, 0, 0, 1, 1);
        for (int r = 0; r < 5; ++r) list->AddItem(new SListBoxItem("row", 0, 0, 0, 90, 6, 0, 0));
        window->AddChild(list);
      }
      scene->ControlContainer->AddControl(window);
    }
    translator.CreateMouse();
    g_SCursor->SetPos(790, 590);  // under the last window of a full interface, or under none
  }
  ~Frame() {
    scene->Ground = nullptr;
    objects.reset();
    g_TimerManager = nullptr;
  }

  platform::testing::ScriptedMouse mouse;
  TimerManager timer;
  RenderDevice device{800, 600, 32, 0};
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  EventTranslator translator{nullptr};
  KNGround ground;
  KNScene* scene = nullptr;
};

void OrbitFrame(benchmark::State& state) {
  Frame frame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    frame.mouse.Queue(3, -2, 0, 4);  // the middle button orbits
    frame.translator.PollMouse();
    frame.translator.UpdateCamera();
  }
  state.SetItemsProcessed(state.iterations());
}

void WheelFrame(benchmark::State& state) {
  Frame frame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    frame.mouse.Queue(0, 0, 40, 0);
    frame.translator.PollMouse();
    frame.translator.UpdateCamera();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(OrbitFrame)->Arg(0)->Arg(80);
BENCHMARK(WheelFrame)->Arg(0)->Arg(10)->Arg(80);

}  // namespace
