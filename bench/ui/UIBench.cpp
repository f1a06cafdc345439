// Building a frame's draw layers from a field-sized interface (1,500 controls in windows of
// panels, labels, buttons and gauges, plus a 1,000-row chat list), against walking the same
// records from one list prepared once. The ratio of the two is the cost of the tree walk
// over the draw itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

class Interface {
public:
  Interface() {
    g_TimerManager = &timer;
    g_RenderDevice = &device;
    scene = new KNScene;
    objects->SetCurrentScene(scene);
    scene->InitializeScene();
    objects->Root->AddChild(scene);
    SControlContainer& ui = *scene->ControlContainer;
    for (int w = 0; w < 60; ++w) {
      auto* window = new SPanel(3, static_cast<float>(w % 10) * 90, static_cast<float>(w / 10) * 90, 88, 88, 0xFFFFFFFF, 4);
      for (int c = 0; c < 6; ++c) {
        const float y = static_cast<float>(c) * 14;
        window->AddChild(new SPanel(3, 2, y, 80, 12, 0xFFFFFFFF, 4));
        window->AddChild(new SText(-1, "12345", 0xFFFFFFFF, 2, y, 40, 12, 1, 0x77000000, 1, 0));
        window->AddChild(new SButton(3, 50, y, 12, 12, 0xFFFFFFFF, 0, nullptr));
        window->AddChild(new SProgressBar(-2, c * 10, 60, 64, y, 20, 6, 0xFFFF0000, 0xFF222222, 1));
      }
      window->drawLayer = 10;  // the running layer alone would pass 29 after 29 windows
      ui.AddControl(window);
    }
    auto* chat = new SListBox(-1, 1000, 40, 0, 0, 300, 480, 0x44000000, 4, 1, 2);
    for (int i = 0; i < 1000; ++i) chat->AddItem(new SListBoxItem("linha de conversa", 0xFFFFFFFF, 0, 0, 300, 12, 0, 0));
    ui.AddControl(chat);
    ui.BuildDrawLayers();
    for (const UISpriteLayer& layer : ui.layers)
      for (UISpriteRecord* r = layer.head; r != nullptr; r = r->next) prepared.push_back(r);
  }
  ~Interface() {
    objects.reset();
    g_RenderDevice = nullptr;
    g_TimerManager = nullptr;
  }

  TimerManager timer;
  RenderDevice device{1280, 720, 32, 0};
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
  std::vector<UISpriteRecord*> prepared;
};

// What the drawing pass reads of every record.
float Touch(const UISpriteRecord& r) { return r.x + r.y + r.width + static_cast<float>(r.setEntry); }

void BuildLayers(benchmark::State& state) {
  Interface ui;
  SControlContainer& container = *ui.scene->ControlContainer;
  for (auto _ : state) {
    container.BuildDrawLayers();
    float sum = 0;
    for (const UISpriteLayer& layer : container.layers)
      for (const UISpriteRecord* r = layer.head; r != nullptr; r = r->next) sum += Touch(*r);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = static_cast<double>(ui.prepared.size());
}

void PreparedList(benchmark::State& state) {
  Interface ui;
  for (auto _ : state) {
    float sum = 0;
    for (const UISpriteRecord* r : ui.prepared) sum += Touch(*r);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["records"] = static_cast<double>(ui.prepared.size());
}

BENCHMARK(BuildLayers);
BENCHMARK(PreparedList);

}  // namespace
