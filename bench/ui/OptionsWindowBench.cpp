// The options window's share of a server-selection frame at 1920 x 1080: the frame's draw
// layers and one pointer move through the scene's controls, with the window open against
// closed; and the first opening (building the window and showing the options) once.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

// Server selection's controls in kind and number: the two server lists, the login form
// with its labels and buttons, the options button.
class SelectionFrame {
public:
  SelectionFrame() {
    g_TimerManager = &timer;
    g_RenderDevice = &device;
    g_SettingsLoaded = 1;
    scene = new KNScene;
    objects->SetCurrentScene(scene);
    scene->InitializeScene();
    objects->Root->AddChild(scene);
    SControlContainer& ui = *scene->ControlContainer;
    for (int l = 0; l < 2; ++l) {
      auto* list = new SListBox(-1, 200 + l, 40, 256 + 260.0f * l, 192, 240, 144, 0x44000000, 4, 1, 2);
      for (int i = 0; i < 10; ++i) list->AddItem(new SListBoxItem("Servidor", 0xFFFFFFFF, 0, 0, 240, 18, 0, 0));
      ui.AddControl(list);
    }
    auto* form = new SPanel(-1, 350, 200, 264, 190, 0xFF202020, 4);
    for (int i = 0; i < 6; ++i) {
      form->AddChild(new SText(-2, "Conta", 0xFFFFFFFF, 20, 20.0f + 22 * i, 80, 16, 0, 0, 1, 0));
      form->AddChild(new SButton(-2, 120, 20.0f + 22 * i, 93, 20, 0xFFFFFFFF, 1, "Entrar"));
    }
    ui.AddControl(form);
    ui.AddControl(new SButton(-2, 929, 8, 28, 28, 0xFFFFFFFF, 1, "Opções"));
    window = AddSettingsPanel(&ui);
  }
  ~SelectionFrame() {
    objects.reset();
    g_RenderDevice = nullptr;
    g_TimerManager = nullptr;
  }

  // One frame's interface: a pointer move, then the draw layers, every record read.
  float Frame(int x) {
    SControlContainer& ui = *scene->ControlContainer;
    ui.OnMouseEvent(512, 0, x, 300);
    ui.BuildDrawLayers();
    float sum = 0;
    for (const UISpriteLayer& layer : ui.layers)
      for (const UISpriteRecord* r = layer.head; r != nullptr; r = r->next) sum += r->x + r->width;
    return sum;
  }
  size_t Records() const {
    size_t n = 0;
    for (const UISpriteLayer& layer : scene->ControlContainer->layers)
      for (const UISpriteRecord* r = layer.head; r != nullptr; r = r->next) ++n;
    return n;
  }

  TimerManager timer;
  RenderDevice device{1920, 1080, 32, 0};
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
  SettingsPanel* window = nullptr;
};

void RunFrames(benchmark::State& state, bool open) {
  SelectionFrame frame;
  if (open) frame.window->Open();
  int x = 0;
  for (auto _ : state) benchmark::DoNotOptimize(frame.Frame(600 + (x++ & 255)));
  state.counters["records"] = static_cast<double>(frame.Records());
}

void FrameWithTheWindowClosed(benchmark::State& state) { RunFrames(state, false); }
void FrameWithTheWindowOpen(benchmark::State& state) { RunFrames(state, true); }

// Building the window with the scene and its first opening, once per iteration on a fresh
// scene.
void FirstOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto frame = std::make_unique<SelectionFrame>();
    delete frame->window;
    state.ResumeTiming();
    frame->window = AddSettingsPanel(frame->scene->ControlContainer);
    frame->window->Open();
    benchmark::DoNotOptimize(frame->window->visible);
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(FrameWithTheWindowClosed);
BENCHMARK(FrameWithTheWindowOpen);
BENCHMARK(FirstOpen)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
