// The status display's full refresh against writing the same texts directly on the same
// controls (what a refresh costs beyond its texts), and the refresh that stops after the
// name beside it. Both ratios come from one run: refresh / direct texts and
// short refresh / refresh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FieldFolder.h"
#include "TimedInTurn.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SText.h"

namespace {

// A full record: a level-80 character of class 1 with gold, experience, skills and quick slots.
void FillRecord(ObjectManager& objects) {
  CharacterRecord& r = objects.OwnCharacter;
  std::snprintf(r.Name, sizeof r.Name, "Bencher");
  r.Status.Level = 80, r.Status.MaxHp = r.Status.Hp = 5000, r.Status.MaxMp = r.Status.Mp = 3000;
  r.Gold = 123456, r.Experience = 2000000;
  r.Equipment[0].ItemIndex = 11;
  r.LearnedSkills = 0x00FFFFFF | (1u << 24) | (1u << 31);
  r.SkillFlags2 = 0xFFF;
  for (int i = 0; i < 4; ++i) r.Status.Attributes[i] = static_cast<uint16_t>(50 + i);
  for (int i = 0; i < kQuickSlots; ++i) objects.SkillBar[i] = static_cast<uint8_t>(24 + i);
}

// Every text control of the scene with the text the full refresh left on it.
std::vector<std::pair<SText*, std::string>> ShownTexts(const KNFieldScene& scene) {
  std::vector<std::pair<SText*, std::string>> texts;
  for (uint32_t id = 1; id < 4000000; ++id)
    if (auto* text = scene.As<SText>(id)) texts.emplace_back(text, text->GetText());
  return texts;
}

// The field scene entered with the full record (null when entering failed).
KNFieldScene* EnterWithFullRecord(ObjectManager& objects) {
  FillRecord(objects);
  objects.ChangeScene(kSceneField);
  return dynamic_cast<KNFieldScene*>(g_CurrentScene);
}

void BM_StatusRefreshAgainstDirectTexts(benchmark::State& state) {
  FieldFolder folder("ryn-status-display-bench");
  KNFieldScene* scene = EnterWithFullRecord(folder.Objects());
  if (scene == nullptr) return state.SkipWithError("no field scene");
  scene->RefreshStatusDisplay(0);
  const auto texts = ShownTexts(*scene);
  state.counters["texts"] = static_cast<double>(texts.size());
  TimeInTurn(
      state, 1, 1e3, "refresh_us", [&] { scene->RefreshStatusDisplay(0); }, "direct_texts_us",
      [&] {
        for (const auto& [text, shown] : texts) text->SetText(shown);
      });
}
BENCHMARK(BM_StatusRefreshAgainstDirectTexts)->Unit(benchmark::kMicrosecond);

void BM_ShortRefreshAgainstFullRefresh(benchmark::State& state) {
  FieldFolder folder("ryn-status-display-bench");
  KNFieldScene* scene = EnterWithFullRecord(folder.Objects());
  if (scene == nullptr) return state.SkipWithError("no field scene");
  TimeInTurn(
      state, 1, 1e3, "short_refresh_us", [&] { scene->RefreshStatusDisplay(0x10); }, "refresh_us",
      [&] { scene->RefreshStatusDisplay(0); });
}
BENCHMARK(BM_ShortRefreshAgainstFullRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
