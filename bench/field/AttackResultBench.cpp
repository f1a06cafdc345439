// 1000 attack results among 50 characters in view (whole records: 13 targets each, critical,
// so every entry shows a number and "Critico!") through the field's handler, against
// making and linking the same floating texts directly. Reports the time of 1000 results,
// the texts made, and the ratio (handler / direct). The texts are cleared between runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "FieldBenchScene.h"
#include "SkinnedBenchFolder.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"
#include "game/render/KNFont3.h"
#include "platform/testing/ScriptedClock.h"

namespace {

constexpr int kCharacters = 50, kResults = 1000, kTargets = 13;

// Every point within 100 units of (50, 50) lies on an 800 x 600 screen.
ScreenView MakeView() {
  ScreenView v;
  v.View[0][0] = v.View[2][1] = 0.01f;
  v.View[3][0] = v.View[3][1] = -0.5f, v.View[3][2] = 0.5f, v.View[3][3] = 1;
  for (int i = 0; i < 4; ++i) v.Projection[i][i] = 1;
  v.Width = 800, v.Height = 600;
  return v;
}

class AttackScene {
public:
  AttackScene() {
    g_ScreenView = &view_;
    for (int i = 0; i < kCharacters; ++i) {
      KNHuman* h = field_.AddHuman(1000 + i);
      h->x = 40.5f + static_cast<float>(i % 10), h->z = 40.5f + static_cast<float>(i / 10);
      humans_.push_back(h);
    }
    for (int r = 0; r < kResults; ++r) {
      std::vector<uint8_t> p(168, 0);
      PacketHeader{168, 0, 0, PacketType::Attack1, static_cast<uint16_t>(1000 + r % kCharacters), 0}.Write(p.data());
      WriteU16(p.data() + 42, static_cast<uint16_t>(1000 + r % kCharacters));
      p[46] = 4, p[48] = 2;  // motion 4, critical
      WriteU16(p.data() + 56, 0xFFFF);
      for (int k = 0; k < kTargets; ++k) {
        WriteU16(p.data() + 60 + 8 * k, static_cast<uint16_t>(1000 + (r + 1 + k) % kCharacters));
        WriteU32(p.data() + 64 + 8 * k, 10);
      }
      records_.push_back(std::move(p));
    }
  }
  ~AttackScene() { g_ScreenView = nullptr; }
  void Reset() {
    for (KNHuman* h : humans_) h->Status.MaxHp = h->Status.Hp = 1000000, h->PendingHitTime = 0;
    TreeNode* layer = field_.scene->OverlayGroup;
    while (TreeNode* n = layer->FirstChild) {
      layer->FirstChild = n->NextSibling;
      delete n;
    }
  }
  void Handler() {
    for (const auto& p : records_) field_.scene->OnPacketEvent(PacketType::Attack1, p.data());
  }
  // The same texts made and linked without the handler: per entry its number pinned to the
  // target, and "Critico!" under it.
  void Direct() {
    for (const auto& p : records_)
      for (int k = 0; k < kTargets; ++k) {
        const KNHuman* t = humans_[static_cast<size_t>(ReadU16(p.data() + 60 + 8 * k) - 1000)];
        const float at[3] = {t->x, t->height + 1, t->z};
        int x = 0, y = 0;
        ProjectWorldToScreen(&x, &y, at);
        auto* number = new KNFont3("10", x, y, 0xFFFFFFFF, 1.0f, 0, 9, 4400, 0, 5);
        field_.scene->OverlayGroup->AddChild(number);
        number->SetWorldAnchor(at);
        field_.scene->OverlayGroup->AddChild(
            new KNFont3("Critico!", number->x, number->y + 18, 0xFFFF4444, 0.65f, 0, 1, number->duration, 0, 0));
      }
  }
  int Texts() const {
    int n = 0;
    for (TreeNode* t = field_.scene->OverlayGroup->FirstChild; t != nullptr; t = t->NextSibling) ++n;
    return n;
  }

private:
  platform::testing::ScriptedClock clock_;
  ScreenView view_ = MakeView();
  benchsupport::FieldBenchScene field_;
  std::vector<KNHuman*> humans_;
  std::vector<std::vector<uint8_t>> records_;
};

void BM_ThousandAttackResultsOf50Characters(benchmark::State& state) {
  AttackScene scene;
  double handler = 0, direct = 0;
  int texts = 0;
  for (auto _ : state) {
    scene.Reset();
    handler += benchsupport::Seconds([&] { scene.Handler(); });
    texts = scene.Texts();
    scene.Reset();
    direct += benchsupport::Seconds([&] { scene.Direct(); });
  }
  scene.Reset();
  const auto n = static_cast<double>(state.iterations());
  state.counters["texts"] = texts;
  state.counters["handler_ms_per_1000"] = handler / n * 1e3;
  state.counters["direct_ms_per_1000"] = direct / n * 1e3;
  state.counters["ratio"] = handler / direct;
}
BENCHMARK(BM_ThousandAttackResultsOf50Characters)->Unit(benchmark::kMillisecond);

}  // namespace
