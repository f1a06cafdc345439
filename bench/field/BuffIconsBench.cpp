// The own buff bar each frame with 32 affects shown: RefreshBuffIcons (the shown rule, the
// time texts, placement and blinking) against setting the same 32 icons' cells, positions
// and visibility and their texts directly. Reports both times per frame and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "FieldBenchScene.h"
#include "game/core/data/LittleEndian.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

namespace {

class BuffScene {
public:
  BuffScene() {
    KNFieldScene& scene = *field_.scene;
    scene.ControlContainer = new SControlContainer(&scene);
    auto* bar = new SPanel(-2, 0, 0, 60, 30, 0xFFFFFFFF, 4);
    bar->SetControlID(65788);
    scene.ControlContainer->AddControl(bar);
    scene.LookUpMoreControls({65788});
    scene.Player = field_.AddHuman(77);
    for (int i = 0; i < kBuffIconTexts; ++i) {
      scene.buffIcons[i] = icons_[i] = new SPanel(-2, 0, 0, 24, 24, 0xFFFFFFFF, 4);
      scene.buffTimerTexts[i] = texts_[i] = new SText(-2, "", 0xFFFFFFFF, 0, 0, 40, 12, 0, 0, 0, 0);
      scene.ControlContainer->AddControl(icons_[i]);
      scene.ControlContainer->AddControl(texts_[i]);
      scene.Player->AffectDetails[i][0] = static_cast<uint8_t>(1 + i);
      WriteU32(scene.Player->AffectDetails[i] + 4, 100 + 50 * static_cast<uint32_t>(i));
    }
  }
  ~BuffScene() { delete field_.scene->ControlContainer, field_.scene->ControlContainer = nullptr; }
  int Refresh(uint32_t now) { return field_.scene->RefreshBuffIcons(now); }
  // The same visible work without the rules: a cell, a place, a text and visibility each.
  void SetDirectly(uint32_t now) {
    char text[16];
    for (int i = 0; i < kBuffIconTexts; ++i) {
      icons_[i]->sprite.setEntry = i + 1, icons_[i]->drawLayer = 29;
      icons_[i]->SetPos(36.0f + 26.0f * static_cast<float>(i + 1), 80.0f);
      icons_[i]->SetVisible(1);
      std::snprintf(text, sizeof text, "%5d", static_cast<int>(800 + i - now / 1000));
      texts_[i]->SetText(text);
      texts_[i]->SetPos(icons_[i]->x - 8, icons_[i]->y + 24);
      texts_[i]->SetVisible(1);
    }
  }

private:
  benchsupport::FieldBenchScene field_;
  SPanel* icons_[kBuffIconTexts] = {};
  SText* texts_[kBuffIconTexts] = {};
};

void BM_RefreshBuffIcons(benchmark::State& state) {
  BuffScene scene;
  uint32_t now = 1000;
  for (auto _ : state) benchmark::DoNotOptimize(scene.Refresh(now += 16));
}
BENCHMARK(BM_RefreshBuffIcons);

void BM_SetBuffIconsDirectly(benchmark::State& state) {
  BuffScene scene;
  uint32_t now = 1000;
  for (auto _ : state) scene.SetDirectly(now += 16);
}
BENCHMARK(BM_SetBuffIconsDirectly);

}  // namespace
