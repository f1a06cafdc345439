// Twelve live sequences of definition 3 (the meteor call, with its warp) played through
// from spawn to the last of their effects, each frame stepped and drawn through the GL
// device (sequence_ms a frame), against creating the same billboards, flat billboards and
// decals directly at their due times and drawing them the same way (direct_ms), and the
// ratio: what the sequence machinery adds beyond the effects themselves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <vector>

#include "EffectWorld.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/sequences/FxSpawners.h"

namespace {

constexpr uint32_t kSize = 512;
constexpr int kSequences = 12, kDefinition = 3;
constexpr int kWarpFrom = 600, kWarpTo = 125;  // the spawner's warp of definition 3
constexpr uint32_t kFrameMs = 16;
constexpr int kPlayMs = 2800;  // past the last step (1214 ms warped) and the longest life

D3DXVECTOR3 Origin(int i) {
  const float a = static_cast<float>(i) * 0.5236f;
  return {6 * std::cos(a), 0, 6 * std::sin(a)};
}

std::vector<int> DefinitionTextures() {
  const FxSequenceDef& d = g_FxSequenceDefs[kDefinition];
  std::set<int> used;
  for (int i = 0; i < d.count; ++i) used.insert(d.steps[i].texture);
  return {used.begin(), used.end()};
}

// A world looking down on the origins from the south.
bool OpenWorld(bench_effects::EffectWorld& world) {
  if (!world.Open(kSize, DefinitionTextures())) return false;
  const D3DXVECTOR3 eye(0, 20, -30), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, 30, 30, 1, 200);
  world.SetViewProjection(view * projection);
  return true;
}

// Plays frames until every effect has ended; the milliseconds a frame took.
template <class Start, class Each>
double Play(bench_effects::EffectWorld& world, Start start, Each each) {
  const auto begun = std::chrono::steady_clock::now();
  start();
  int frames = 0;
  for (int t = 0; t < kPlayMs; t += kFrameMs, ++frames) {
    world.Advance(kFrameMs);
    each();
    world.Frame();
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begun;
  return spent.count() / frames;
}

class SequencePlay {
public:
  bool Open() { return OpenWorld(world_); }
  double Run() {
    return Play(
        world_, [] { for (int i = 0; i < kSequences; ++i) FxSpawnSequence(kDefinition, -1, Origin(i), 0, 1); }, [] {});
  }

private:
  bench_effects::EffectWorld world_;
};

// The pieces the twelve sequences make, in due order, each made directly when due.
class DirectPlay {
public:
  bool Open() {
    const FxSequenceDef& d = g_FxSequenceDefs[kDefinition];
    for (int n = 1; n <= kSequences; ++n) {
      const int level = n > 6 ? 2 : n > 3 ? 1 : 0;  // the thinning the sequences do
      for (int i = 0; i < d.count; ++i) {
        const FxStep& s = d.steps[i];
        const bool billboard = s.kind == kStepBillboard;
        if ((level == 2 && billboard) || (level == 1 && billboard && s.motionMode != 0 && i % 2 == 1)) continue;
        due_.push_back({FxWarpStep(s, kWarpFrom, kWarpTo), Origin(n - 1)});
      }
    }
    std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.step.time < b.step.time; });
    return OpenWorld(world_);
  }
  double Run() {
    size_t next = 0;
    uint32_t start = 0;
    return Play(
        world_, [&] { start = world_.Now(); },
        [&] {
          const auto elapsed = static_cast<int32_t>(world_.Now() - start);
          for (; next < due_.size() && due_[next].step.time <= elapsed; ++next) Make(due_[next]);
        });
  }

private:
  struct Due {
    FxStep step;
    D3DXVECTOR3 origin;
  };
  // Facing north: forward is +z and the side +x.
  static void Make(const Due& d) {
    const FxStep& s = d.step;
    const float x = d.origin.x + s.side, z = d.origin.z + s.forward;
    const uint32_t argb = s.colour | 0xFF000000u;
    if (s.kind == kStepDecal) {
      auto* decal = CreateEffect<KNShade>(s.gridCells, s.texture, 1.0f);
      if (decal == nullptr) return;
      decal->SetColor(argb);
      decal->life = s.life, decal->fadeCurve = s.colourCurve, decal->additiveBlend = 1;
      decal->SetPosition(x, z);
    } else if (s.kind == kStepFlat) {
      auto* flat = CreateEffect<KNEffectBillBoard2>(s.texture, s.life, s.sizeAcross, s.sizeAcross, s.sizeAcross,
                                                    s.growthAcross, s.spinPeriod);
      if (flat == nullptr) return;
      flat->x = x, flat->z = z, flat->height = 0.05f;
      flat->colourCurve = s.colourCurve, flat->additiveBlend = 1;
      flat->SetColor(argb);
    } else {
      auto* b = CreateEffect<KNEffectBillBoard>(s.texture, s.life, s.sizeAcross, s.sizeUp, s.sizeAcross, s.growthAcross,
                                                s.frameCount, s.frameDuration);
      if (b == nullptr) return;
      b->growth[1] = s.growthUp;
      b->motionMode = s.motionMode, b->motionHeight = s.motionHeight, b->motionRadius = s.motionRadius;
      b->motionVelocity[0] = s.motionSide, b->motionVelocity[1] = s.motionUp, b->motionVelocity[2] = s.motionForward;
      b->colourCurve = s.colourCurve, b->additiveBlend = 1, b->spinAngle = s.angle;
      b->x = b->motionBase[0] = x, b->height = b->motionBase[1] = d.origin.y + s.height, b->z = b->motionBase[2] = z;
      b->SetColor(argb);
    }
  }
  std::vector<Due> due_;
  bench_effects::EffectWorld world_;
};

void TwelveSequencesAgainstTheirEffectsMadeDirectly(benchmark::State& state) {
  double sequenceMs = 1e9, directMs = 1e9;
  for (auto _ : state) {
    {  // one world at a time: the object manager and the current scene are program-wide
      SequencePlay play;
      if (!play.Open()) {
        state.SkipWithError("no OpenGL 3.3 device");
        return;
      }
      sequenceMs = std::min(sequenceMs, play.Run());
    }
    DirectPlay play;
    if (!play.Open()) return;
    directMs = std::min(directMs, play.Run());
  }
  state.counters["sequence_ms"] = sequenceMs;
  state.counters["direct_ms"] = directMs;
  state.counters["ratio"] = sequenceMs / directMs;
}
BENCHMARK(TwelveSequencesAgainstTheirEffectsMadeDirectly)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
