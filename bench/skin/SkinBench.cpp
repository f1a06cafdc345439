// 200 skinned characters animated for a frame: each model's FrameMove (key frames blended
// in quarter steps) and the combination of its bone matrices down the frame tree, against
// the same blends and matrix products in a flat loop over plain arrays. Reports the time
// of a frame both ways and their ratio (models / flat).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "SceneFileWriters.h"
#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/KNSkinMesh.h"
#include "platform/testing/ScriptedClock.h"
#include "SkinnedBenchFolder.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kBones = 40;  // a chain of five limbs of eight bones under the root
constexpr uint32_t kFrames = 30;

void Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::pair<int32_t, int32_t>> Bones() {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int b = 1; b <= kBones; ++b) pairs.emplace_back((b - 1) % 8 == 0 ? -1 : b - 1, b);
  return pairs;
}

class SkinScene {
public:
  SkinScene() {
    folder_ = std::filesystem::temp_directory_path() / "ryn-skin-bench";
    std::filesystem::remove_all(folder_);
    const std::string list = scenefiles::WriteSkinList({{2, 1, 0, "mesh\\bn01"}});
    Save(folder_ / "Mesh/BoneAni4.txt", {list.begin(), list.end()});
    Save(folder_ / "Mesh/bn01.bon", scenefiles::WriteBoneFile(Bones()));
    Save(folder_ / "Mesh/bn010101.ani", scenefiles::WriteAnimation(kFrames, kBones + 1));
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    g_MeshManager = &manager_;
    g_TimerManager = &timer_;
    if (manager_.InitBoneAnimation() != 1) throw std::runtime_error("skin table not loaded");
    for (int i = 0; i < kCharacters; ++i) {
      const uint16_t look[16] = {};
      models_.push_back(std::make_unique<KNSkinMesh>(look, nullptr, 2, 0, nullptr, 0, 0, 0, 0));
      models_.back()->Build();
      models_.back()->x = static_cast<float>(i);
    }
    const SkinRecord& skin = manager_.skins[2];
    keys_ = skin.keyMatrices;
    bonesPerFrame_ = skin.bonesPerFrame;
    parents_.assign(bonesPerFrame_, 0);
    for (const auto& [parent, id] : skin.bones) parents_[static_cast<size_t>(id)] = parent < 0 ? 0 : parent;
    flatLocal_.resize(bonesPerFrame_);
    flatCombined_.resize(bonesPerFrame_);
  }
  ~SkinScene() {
    models_.clear();
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  void ModelsFrame() {
    clock_.Advance(17);
    for (auto& model : models_) {
      model->FrameMove();
      model->PlaceRoot(0, 1, 0);
      model->UpdatePose();
    }
  }

  // The same blends and products without the models: one quarter step between two keys,
  // then local x parent down the bone order (parents precede their children).
  void FlatFrame() {
    clock_.Advance(17);
    const uint32_t step = clock_.ms / 30 % (4 * kFrames), frame = step / 4;
    const float b = static_cast<float>(step % 4) / 4.0f;
    const size_t next = (frame + 1 < kFrames ? frame + 1 : 0) * bonesPerFrame_;
    for (int c = 0; c < kCharacters; ++c) {
      D3DXMatrixTranslation(&flatCombined_[0], static_cast<float>(c), 0, 0);
      for (size_t i = 1; i < bonesPerFrame_; ++i) {
        const D3DXMATRIX& a = keys_[frame * bonesPerFrame_ + i];
        const D3DXMATRIX& n = keys_[next + i];
        for (int e = 0; e < 16; ++e) flatLocal_[i].Data()[e] = a.Data()[e] * (1 - b) + n.Data()[e] * b;
        D3DXMatrixMultiply(&flatCombined_[i], &flatLocal_[i], &flatCombined_[static_cast<size_t>(parents_[i])]);
      }
      benchmark::DoNotOptimize(flatCombined_.back());
    }
  }

private:
  platform::testing::ScriptedClock clock_;
  TimerManager timer_;
  MeshManager manager_;
  std::filesystem::path folder_, previous_;
  std::vector<std::unique_ptr<KNSkinMesh>> models_;
  std::vector<D3DXMATRIX> keys_, flatLocal_, flatCombined_;
  std::vector<int32_t> parents_;
  size_t bonesPerFrame_ = 0;
};

void BM_AnimateCharacters(benchmark::State& state) {
  SkinScene scene;
  double models = 0, flat = 0;
  for (auto _ : state) {
    models += benchsupport::Seconds([&] { scene.ModelsFrame(); });
    flat += benchsupport::Seconds([&] { scene.FlatFrame(); });
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["models_ms"] = models / n * 1000;
  state.counters["flat_ms"] = flat / n * 1000;
  state.counters["ratio"] = models / flat;
}
BENCHMARK(BM_AnimateCharacters)->Unit(benchmark::kMillisecond);

}  // namespace
