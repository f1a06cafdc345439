// Sixteen characters with a weapon in each hand, each of the 32 trails swinging every
// 1.5 s with its fire aura, sparkles, refine bolts and the spinning glow, for 10 s of
// server time at 60 frames a second: stepped, drawn and purged through the trails and the
// GL device (trails_ms), against the same strips and glow meshes, recorded from that run,
// drawn directly through the same device at the same frames (direct_ms). The ratio is
// what the trails cost on top of drawing what they show: sampling the swing, the aura and
// decorations with all the billboards they make, the bolts and the glow's recolouring.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "EffectBoxMesh.h"
#include "EffectWorld.h"
#include "game/core/data/ScreenProjection.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"

namespace {

constexpr uint32_t kSize = 256;
constexpr int kFrames = 600;  // 10 s at 60 frames a second
constexpr uint32_t kFrameMs[3] = {17, 17, 16};
constexpr int kCharacters = 16;
constexpr float kSpan = 40;
constexpr int32_t kGlowMeshes[3] = {10, 19, 20};
const std::vector<int> kTextures = {2, 26, 27, 28, 29, 30, 31, 32, 56, 128, 201, 212, 221};

D3DXMATRIX ViewProjection() {
  const D3DXVECTOR3 eye(0, 20, -30), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, kSpan, kSpan, 1, 200);
  return view * projection;
}

// A box standing for a glow mesh, drawn with effect texture 201.
KNMesh* Box(IDirect3DDevice9& device) {
  KNMesh* mesh = testsupport::MakeBoxMesh(device, 0.3f);
  if (mesh != nullptr) mesh->textureList = 1, mesh->textureIndices[0] = 201;
  return mesh;
}

// What one trail showed in one frame: its strip when drawn, and its glow.
struct Shown {
  bool strip = false;
  std::array<EffectVertex, kSwingStripVertices> vertices{};
  bool glow = false;
  D3DMATRIX world{};
  float fade = 0;
};
using Script = std::vector<std::vector<Shown>>;

class Swings {
public:
  bool Open() {
    if (!world_.Open(kSize, kTextures)) return false;
    world_.SetViewProjection(ViewProjection());
    KNCamera& camera = *g_ObjectManager->GetCamera();
    camera.viewIsCardinal = 0;
    camera.viewBox[0] = camera.viewBox[1] = -100, camera.viewBox[2] = camera.viewBox[3] = 100;
    g_ScreenView = &screen_;
    g_MeshManager = &meshes_;
    for (int index : kGlowMeshes) meshes_.meshes[static_cast<size_t>(index)].mesh = Box(*world_.Device());
    return true;
  }
  ~Swings() {
    for (TreeNode* n = world_.Scene()->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (auto* trail = dynamic_cast<KNEffectSWSwing*>(n)) trail->model = nullptr;
    meshes_.ReleaseAll();
    g_MeshManager = nullptr;
    g_ScreenView = nullptr;
  }

  // The trails' run, noting what each showed at each frame.
  double RunTrails(Script* script) {
    std::srand(1);
    MakeTrails();
    return Run([&](int) { Restart(); }, {}, [&] { script->push_back(Record()); });
  }
  // The same strips and glow meshes, drawn directly.
  double Replay(const Script& script) {
    int f = 0;
    return Run([](int) {}, [&] { DrawDirectly(script[static_cast<size_t>(f++)]); }, [] {});
  }

private:
  void MakeTrails() {
    for (int c = 0; c < kCharacters; ++c) {
      owners_[c].visible = 1;
      models_[c] = std::make_unique<KNSkinMesh>(nullptr, nullptr, 50, 0, nullptr, 0, 0, 0, 0);
      models_[c]->owner = &owners_[c];
      for (int hand = 0; hand < 2; ++hand) {
        auto* trail = CreateEffect<KNEffectSWSwing>();
        trail->model = models_[c].get();
        D3DXMATRIX place;
        D3DXMatrixTranslation(&place, static_cast<float>(c % 4) * 6 - 9 + static_cast<float>(hand),
                              1, static_cast<float>(c / 4) * 6 - 9);
        trail->world = place;
        const D3DMATRIX identity = D3DMATRIX::Identity();
        std::memcpy(trail->rootMatrix, &identity, sizeof identity);
        std::memcpy(trail->weaponMatrix, &identity, sizeof identity);
        for (int k = 0; k < kSwingKeys; ++k) {
          D3DXMATRIX turn;
          D3DXMatrixRotationY(&turn, 0.3f * static_cast<float>(k) + static_cast<float>(hand));
          std::memcpy(trail->chainKeys[k], &turn, sizeof turn);
        }
        trail->bladeLength = trail->bladeReach = 1.2f;
        trail->ownerKindCode = 1;
        trail->fireAuraFlag = 1;
        trail->sparkleFlag = 1;
        trail->refineByte = 0x6A;
        trail->swingStart = world_.Now() - static_cast<uint32_t>(c * 2 + hand) * 47;
        trail->glowMode = 1;
        trails_.push_back(trail);
      }
    }
  }
  // A trail whose swing ended swings again, glowing.
  void Restart() {
    for (KNEffectSWSwing* trail : trails_)
      if (trail->swingStart == 0) trail->swingStart = world_.Now(), trail->glowMode = 1;
  }
  std::vector<Shown> Record() {
    std::vector<Shown> shown;
    for (const KNEffectSWSwing* trail : trails_) {
      Shown s;
      s.strip = trail->swingStart != 0 && trail->drawFlag == 1;
      std::copy(std::begin(trail->strip), std::end(trail->strip), s.vertices.begin());
      s.glow = trail->swingStart != 0 && trail->glowMode != 0;
      s.world = trail->world;
      s.fade = std::max(0.0f, 1 - static_cast<float>(world_.Now() - trail->swingStart) / 3000);
      shown.push_back(s);
    }
    return shown;
  }
  void DrawDirectly(const std::vector<Shown>& frame) {
    RenderDevice& device = *g_RenderDevice;
    const D3DMATRIX identity = D3DMATRIX::Identity();
    for (const Shown& s : frame) {
      if (!s.strip && !s.glow) continue;
      device.device->SetTransform(D3DTS_WORLD, &identity);
      BeginEffectQuads(device, true, D3DCULL_NONE, kEffectFvf, UseEffectTexture(221, kBillboardTextureLife));
      if (s.strip)
        device.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, kSwingStripVertices - 2, s.vertices.data(),
                                       sizeof(EffectVertex));
      if (s.glow)
        for (int32_t index : kGlowMeshes) {
          KNMesh& mesh = *meshes_.meshes[static_cast<size_t>(index)].mesh;
          const int g = static_cast<int>(51 * s.fade);
          RecolourEffectMesh(mesh, PackArgb(0, g, g, g));
          device.device->SetTransform(D3DTS_WORLD, &s.world);
          mesh.Draw(0, 0);
        }
      RestoreQuadStates(device, true);
    }
  }
  // Each frame: `before`, the effects with `draw` after them, then `after`.
  template <class Before, class After>
  double Run(Before before, const std::function<void()>& draw, After after) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      before(f);
      world_.Frame(draw);
      after();
      world_.Advance(kFrameMs[f % 3]);
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
  }

  bench_effects::EffectWorld world_;
  ScreenView screen_;
  MeshManager meshes_;
  std::array<KNObject, kCharacters> owners_;
  std::array<std::unique_ptr<KNSkinMesh>, kCharacters> models_;
  std::vector<KNEffectSWSwing*> trails_;
};

void ThirtyTwoTrailsSwingingAgainstTheirStripsDrawnDirectly(benchmark::State& state) {
  double trailsMs = 1e12, directMs = 1e12;
  for (auto _ : state) {
    Script script;
    {
      Swings swings;
      if (!swings.Open()) {
        state.SkipWithError("no OpenGL 3.3 device");
        return;
      }
      trailsMs = std::min(trailsMs, swings.RunTrails(&script));
    }
    Swings replay;
    if (!replay.Open()) return;
    directMs = std::min(directMs, replay.Replay(script));
  }
  state.counters["trails_ms"] = trailsMs;
  state.counters["direct_ms"] = directMs;
  state.counters["ratio"] = trailsMs / directMs;
  state.counters["trails_frame_ms"] = trailsMs / kFrames;
}
BENCHMARK(ThirtyTwoTrailsSwingingAgainstTheirStripsDrawnDirectly)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
