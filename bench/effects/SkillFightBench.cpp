// A crowded fight: for 10 s of server time at 60 frames a second, every second 20 fires,
// 10 flame rings, 5 explosions and 5 meteors (with their impacts) stepped, drawn and purged
// through the game's skill effects and the GL device (skills_ms, a whole fight), against a
// replay that creates the same billboards, ground rings and decals directly at the same
// frames and steps, draws and purges them the same way (pieces_ms). The ratio is the cost
// of the skill effects' own logic on top of their pieces; pieces counts what both draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "EffectWorld.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/KNSkillFlameRing.h"
#include "game/effects/skills/KNSkillMeteorStorm.h"
#include "game/world/KNCamera.h"

namespace {

constexpr uint32_t kSize = 256;
constexpr int kFrames = 600;  // 10 s at 60 frames a second
constexpr uint32_t kFrameMs[3] = {17, 17, 16};
constexpr float kSpan = 60;
const std::vector<int> kTextures = {0,  2,  7,  8,  26,  33,  56,  59, 60,
                                    62, 63, 64, 71, 144, 146, 211, 454};

D3DXMATRIX ViewProjection() {
  const D3DXVECTOR3 eye(0, 20, -40), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, kSpan, kSpan, 1, 200);
  return view * projection;
}

// One piece as the skills made it, enough to make it again directly.
struct Piece {
  enum class Kind { Billboard, Ring, Decal } kind;
  int32_t texture, life, frames, frameMs, grid, spin, motionMode, anchorBottom, additive, curve;
  float size[3], growth[3], at[3], motion[3], velocity[3];
  int32_t channels[4];
};
using Script = std::vector<std::vector<Piece>>;  // the pieces new after each frame

Piece Record(const KNEffectBillBoard& b) {
  Piece p{Piece::Kind::Billboard,
          b.texture,
          b.life,
          b.frameCount,
          b.frameDuration,
          0,
          0,
          b.motionMode,
          b.anchorBottom,
          b.additiveBlend,
          b.colourCurve,
          {},
          {},
          {b.x, b.height, b.z},
          {},
          {},
          {}};
  std::copy(b.size, b.size + 3, p.size);
  std::copy(b.growth, b.growth + 3, p.growth);
  std::copy(b.motionBase, b.motionBase + 3, p.motion);
  std::copy(b.motionVelocity, b.motionVelocity + 3, p.velocity);
  std::copy(b.channels, b.channels + 4, p.channels);
  return p;
}
Piece Record(const KNEffectBillBoard2& r) {
  Piece p{Piece::Kind::Ring,
          r.texture,
          r.life,
          0,
          0,
          0,
          r.spinPeriod,
          0,
          0,
          r.additiveBlend,
          r.colourCurve,
          {r.size[0], r.size[1], r.size[2]},
          {r.growth, r.growth, r.growth},
          {r.x, r.height, r.z},
          {},
          {},
          {}};
  std::copy(r.channels, r.channels + 4, p.channels);
  return p;
}
Piece Record(const KNShade& s) {
  Piece p{Piece::Kind::Decal,
          s.texture,
          s.life,
          0,
          0,
          s.gridCells,
          0,
          0,
          0,
          s.additiveBlend,
          0,
          {},
          {},
          {s.x, s.height, s.z},
          {},
          {},
          {}};
  std::copy(s.channels, s.channels + 4, p.channels);
  return p;
}

uint32_t Argb(const int32_t c[4]) {
  return static_cast<uint32_t>(c[0]) << 24 | static_cast<uint32_t>(c[1]) << 16 |
         static_cast<uint32_t>(c[2]) << 8 | static_cast<uint32_t>(c[3]);
}

void Remake(const Piece& p) {
  switch (p.kind) {
    case Piece::Kind::Billboard: {
      auto* b = CreateEffect<KNEffectBillBoard>(p.texture, p.life, p.size[0], p.size[1], p.size[2],
                                                p.growth[0], p.frames, p.frameMs);
      std::copy(p.growth, p.growth + 3, b->growth);
      b->x = p.at[0], b->height = p.at[1], b->z = p.at[2];
      std::copy(p.motion, p.motion + 3, b->motionBase);
      std::copy(p.velocity, p.velocity + 3, b->motionVelocity);
      b->motionMode = p.motionMode, b->anchorBottom = p.anchorBottom;
      b->additiveBlend = p.additive, b->colourCurve = p.curve;
      b->SetColor(Argb(p.channels));
      break;
    }
    case Piece::Kind::Ring: {
      auto* r = CreateEffect<KNEffectBillBoard2>(p.texture, p.life, p.size[0], p.size[1], p.size[2],
                                                 p.growth[0], p.spin);
      r->x = p.at[0], r->height = p.at[1], r->z = p.at[2];
      r->additiveBlend = p.additive, r->colourCurve = p.curve;
      r->SetColor(Argb(p.channels));
      break;
    }
    case Piece::Kind::Decal: {
      auto* s = CreateEffect<KNShade>(p.grid, p.texture, 1.0f);
      s->SetColor(Argb(p.channels));
      s->additiveBlend = p.additive;
      s->SetPosition(p.at[0], p.at[2]);
      s->life = p.life;
      break;
    }
  }
}

// A point of the fight: a spiral within 20 units of the origin.
void Spot(int i, float at[3]) {
  const float a = static_cast<float>(i) * 0.61f, r = 3 + static_cast<float>(i % 41) * 0.4f;
  at[0] = r * std::cos(a), at[1] = 0, at[2] = r * std::sin(a);
}

// The skills of frame `f`: each second's counts spread over its 60 frames.
void Cast(int f) {
  const int second = f / 60, tick = f % 60;
  float at[3];
  if (tick % 3 == 0)
    Spot(f, at), CreateEffect<KNSkillFire>(at, (f / 3) % 3, nullptr, 0xFFFFFFFFu, 0x22331100u);
  if (tick % 6 == 1) Spot(f + 7, at), CreateEffect<KNSkillFlameRing>(at);
  if (tick % 12 == 2)
    Spot(f + 13, at), CreateEffect<KNSkillExplosion2>(at, second % 3, 250, 0xFFFFFFFFu, 2.0f);
  if (tick % 12 == 3) {
    const float from[3] = {0, 0, 0};
    Spot(f + 29, at), CreateEffect<KNSkillMeteorStorm>(from, at, (f / 12) % 2 == 0 ? 0 : 4, 0);
  }
}

class Fight {
public:
  bool Open() {
    if (!world_.Open(kSize, kTextures)) return false;
    world_.SetViewProjection(ViewProjection());
    KNCamera& camera = *g_ObjectManager->GetCamera();
    camera.viewIsCardinal = 0;
    camera.viewBox[0] = camera.viewBox[1] = -100, camera.viewBox[2] = camera.viewBox[3] = 100;
    screen_.CameraPitch = 0;  // every flame counts as on screen
    g_ScreenView = &screen_;
    g_FlameRingCount = 0;
    return true;
  }
  ~Fight() { g_ScreenView = nullptr; }
  // The fight through the skills, noting the pieces each frame left new in the layer.
  double RunSkills(Script* script) {
    std::srand(1);
    return Run([&](int f) { Cast(f); }, script);
  }
  double Replay(const Script& script) {
    return Run(
        [&](int f) {
          if (f > 0)
            for (const Piece& p : script[static_cast<size_t>(f - 1)]) Remake(p);
        },
        nullptr);
  }

private:
  template <class Spawn>
  double Run(Spawn spawn, Script* script) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      spawn(f);
      world_.Frame();
      if (script != nullptr) script->push_back(NewPieces());
      world_.Advance(kFrameMs[f % 3]);
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count();
  }
  // Marks the layer's unseen nodes seen (their id; effects never use it) and records the
  // billboards, rings and decals among them.
  std::vector<Piece> NewPieces() {
    std::vector<Piece> pieces;
    for (TreeNode* n = world_.Scene()->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) {
      if (n->Id != 0) continue;
      n->Id = 1;
      if (typeid(*n) == typeid(KNEffectBillBoard))
        pieces.push_back(Record(*static_cast<KNEffectBillBoard*>(n)));
      if (typeid(*n) == typeid(KNEffectBillBoard2))
        pieces.push_back(Record(*static_cast<KNEffectBillBoard2*>(n)));
      if (typeid(*n) == typeid(KNShade)) pieces.push_back(Record(*static_cast<KNShade*>(n)));
    }
    return pieces;
  }

  bench_effects::EffectWorld world_;
  ScreenView screen_;
};

void CrowdedFightThroughSkillsAndPiecesDirectly(benchmark::State& state) {
  double skillsMs = 1e12, piecesMs = 1e12;
  size_t pieces = 0;
  for (auto _ : state) {
    Script script;
    {
      Fight fight;
      if (!fight.Open()) {
        state.SkipWithError("no OpenGL 3.3 device");
        return;
      }
      skillsMs = std::min(skillsMs, fight.RunSkills(&script));
    }
    pieces = 0;
    for (const auto& frame : script) pieces += frame.size();
    Fight replay;
    if (!replay.Open()) return;
    piecesMs = std::min(piecesMs, replay.Replay(script));
  }
  state.counters["skills_ms"] = skillsMs;
  state.counters["pieces_ms"] = piecesMs;
  state.counters["ratio"] = skillsMs / piecesMs;
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["skills_frame_ms"] = skillsMs / kFrames;
}
BENCHMARK(CrowdedFightThroughSkillsAndPiecesDirectly)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
