#pragma once
// A current scene with its container on an 800 x 600 back buffer and a scripted server
// clock, plus a listener that records what controls report.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../core/scene/SceneFixture.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/layout/UIScale.h"

// Records every (id, code) it hears and answers `answer`.
class RecordingListener : public IEventListener {
public:
  int OnControlEvent(uint32_t id, int code) override {
    heard.emplace_back(id, code);
    return answer;
  }
  std::vector<std::pair<uint32_t, int>> heard;
  int answer = 1;
};

class UIFixture : public SceneFixture {
protected:
  UIFixture() : device(800, 600, 32, 0) {
    g_RenderDevice = &device;
    device.CreateTextRenderer();  // texts are measured as they will be drawn
    scene = Install();
    ui = scene->ControlContainer;
  }
  ~UIFixture() override {
    g_RenderDevice = nullptr;
    g_UIScale = g_UIScaleX = g_UIScaleY = 1.0f;
    g_UIOffsetX = g_UIOffsetY = 0;
  }

  // Advances the server clock by `ms`.
  void Wait(uint32_t ms) { clock.Advance(ms); }
  std::vector<const UISpriteRecord*> Layer(int n) const {
    std::vector<const UISpriteRecord*> out;
    for (const UISpriteRecord* r = ui->layers[n].head; r != nullptr; r = r->next) out.push_back(r);
    return out;
  }
  // The layer a record was appended to in the last frame, or -1.
  int LayerOf(const UISpriteRecord& record) const {
    for (int n = 0; n < kDrawLayerCount; ++n)
      for (const UISpriteRecord* r : Layer(n))
        if (r == &record) return n;
    return -1;
  }

  RenderDevice device;
  KNScene* scene;
  SControlContainer* ui;
};
