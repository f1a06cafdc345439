// The client's start-up on the demo game folder against a bare SDL window with an OpenGL
// 3.3 context, the two started in turn as processes: the time to the first frame shown and
// to the first frame of the server-selection scene, their ratios to the bare window's
// first frame (medians), and from inside the client the GL calls per draw, the vertex
// attribute arrays toggled per draw and the peak resident memory at server selection.
// A third process, the bare window drawing one triangle with a one-line program first,
// shows the floor any drawing client stands on here: its time and peak memory, and the
// client's ratios to it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRuns.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

using benchsupport::Median;
using benchsupport::Now;
using benchsupport::ReadValues;
using benchsupport::Run;

// Runs the bare window (with `argument`): the milliseconds from its start to its frame
// shown, and its peak memory in MiB.
bool RunBareWindow(const fs::path& folder, const char* argument, double& shownMs, double& peakMib) {
  const fs::path output = folder / "bare.txt";
  const int64_t start = Now();
  if (!Run(BARE_WINDOW, output, argument != nullptr ? std::vector<std::string>{argument} : std::vector<std::string>{}))
    return false;
  long long shown = 0, peakKib = 0;
  std::ifstream(output) >> shown >> peakKib;
  shownMs = static_cast<double>(shown - start) / 1e6;
  peakMib = static_cast<double>(peakKib) / 1024;
  return true;
}

void BM_StartupAgainstBareWindow(benchmark::State& state) {
  testsupport::TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const scenefiles::LoginSetup login{"http://127.0.0.1:1/status.txt", "jogador", "senha"};
  if (!scenefiles::MakeGameFolder(game.string(), "127.0.0.1", &login, scenefiles::FolderUse::kDemo)) {
    state.SkipWithError("no game folder");
    return;
  }
  fs::copy_file(STARTUP_PROBE, game / "RYN");
  setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  setenv("RYN_MESSAGE_BOXES", "stderr", 1);
  setenv("RYN_GAME_PORT", "1", 1);  // nothing answers: the login stays at server selection
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

  std::vector<double> bare, first, scene, firstRatio, sceneRatio, perDraw, toggles, peak;
  std::vector<double> drawn, firstToDrawn, sceneToDrawn, barePeak, drawnPeak;
  for (auto _ : state) {
    double bareMs = 0, barePeakMib = 0;
    if (!RunBareWindow(folder.Path(), nullptr, bareMs, barePeakMib)) {
      state.SkipWithError("the bare window did not run");
      return;
    }
    bare.push_back(bareMs);
    barePeak.push_back(barePeakMib);
    double drawnMs = 0, drawnPeakMib = 0;
    if (!RunBareWindow(folder.Path(), "drawn", drawnMs, drawnPeakMib)) {
      state.SkipWithError("the drawing bare window did not run");
      return;
    }
    drawn.push_back(drawnMs);
    drawnPeak.push_back(drawnPeakMib);

    fs::remove(game / "startup.txt");
    const int64_t start = Now();
    if (!Run(game / "RYN", {})) {
      state.SkipWithError("the client did not run to server selection");
      return;
    }
    const auto v = ReadValues(game / "startup.txt");
    first.push_back((v.at("first_frame_ns") - static_cast<double>(start)) / 1e6);
    scene.push_back((v.at("scene_ns") - static_cast<double>(start)) / 1e6);
    firstRatio.push_back(first.back() / bare.back());
    sceneRatio.push_back(scene.back() / bare.back());
    firstToDrawn.push_back(first.back() / drawn.back());
    sceneToDrawn.push_back(scene.back() / drawn.back());
    perDraw.push_back(v.at("calls_per_frame") / std::max(1.0, v.at("draws_per_frame")));
    toggles.push_back(v.at("toggles_per_frame") / std::max(1.0, v.at("draws_per_frame")));
    peak.push_back(v.at("peak_kib") / 1024);
    state.counters["draws_per_frame"] = v.at("draws_per_frame");
  }
  state.counters["bare_window_ms"] = Median(bare);
  state.counters["first_frame_ms"] = Median(first);
  state.counters["scene_ms"] = Median(scene);
  state.counters["first_frame_ratio"] = Median(firstRatio);
  state.counters["scene_ratio"] = Median(sceneRatio);
  state.counters["gl_calls_per_draw"] = Median(perDraw);
  state.counters["attribute_toggles_per_draw"] = Median(toggles);
  state.counters["peak_mib"] = Median(peak);
  state.counters["bare_peak_mib"] = Median(barePeak);
  state.counters["drawn_window_ms"] = Median(drawn);
  state.counters["drawn_peak_mib"] = Median(drawnPeak);
  state.counters["first_frame_ratio_to_drawn"] = Median(firstToDrawn);
  state.counters["scene_ratio_to_drawn"] = Median(sceneToDrawn);
}
BENCHMARK(BM_StartupAgainstBareWindow)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
