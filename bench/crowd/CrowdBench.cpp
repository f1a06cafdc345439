// The client in the field with a crowd, as a player meets it: the demo game folder, the
// game-server peer letting the demo knight into the world and announcing 0, 50 or 200
// characters around it (three in four players with their name tags and bars, one in four
// monsters), which walk back and forth and strike each other every 1.5 s. The client is
// the whole program (labels, ground shadows, effects, the HUD, post-processing as the
// folder sets it); its probe times the frames once the crowd is in and drawn.
//
// Each crowd runs twice in an iteration: once to time the client, once under apitrace
// (Debian's apitrace package), whose glretrace then replays the same frames: the GL work
// alone, on the same driver (timed per call, which costs the replay two clock reads a call). Counters (medians over the iterations, milliseconds a frame):
// frame_N and replay_N, ratio_N = frame_N / replay_N, growth_N = frame_N / frame_0; the
// load average while running. Each iteration's own figures are printed as it ends.
//
// Run under a display (scripts/with-display): the replay draws in a window.
// RYN_CROWD_PROBE names another probe binary to time (an older build, for before and
// after); RYN_CROWD_ITERATIONS the iterations (3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildRuns.h"
#include "GamePeer.h"
#include "SceneFileWriters.h"
#include "Script.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::Median;

constexpr int kCrowds[] = {0, 50, 200};
constexpr int kTimedFrames = 40;
constexpr int kOwnTileX = 2100, kOwnTileZ = 2100;

constexpr const char* kAccount =
    "account \"jogador\"\npassword \"senha\"\nkeys 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\ngold 5000\n"
    "character 0 knight.character\n";
constexpr const char* kKnightLook = "class 1\nlevel 39\nequip 0 11\nequip 1 100\nequip 2 101\nequip 6 211\nequip 7 212\n";

// Member n of the crowd: every fourth a monster (id 1000 and above), the others players.
bool IsMonster(int n) { return n % 4 == 3; }
int CrowdId(int n) { return IsMonster(n) ? 1000 + n : 500 + n; }
// Twenty abreast, in rows before the own knight, where the camera behind it looks.
int TileX(int n) { return kOwnTileX - 10 + n % 20; }
int TileZ(int n) { return kOwnTileZ + 2 + n / 20; }

// The folder, its account and characters, and the peer's session for a crowd.
class CrowdFolder {
public:
  bool Make() {
    const scenefiles::LoginSetup login{"http://127.0.0.1:1/status.txt", "jogador", "senha"};
    if (!scenefiles::MakeGameFolder(Game().string(), "127.0.0.1", &login, scenefiles::FolderUse::kDemo)) return false;
    const char* probe = std::getenv("RYN_CROWD_PROBE");
    fs::copy_file(probe != nullptr ? probe : CROWD_PROBE, Game() / "RYN");
    folder_.Write("account.txt", kAccount);
    folder_.Write("knight.character", std::string("name \"Cavaleiro\"\n") + kKnightLook +
                                          "hp 310 400\nmp 90 120\ntile 2100 2100\nown-id 77\nslot-code 0\n");
    folder_.Write("golem.character", "name \"Golem\"\nlevel 30\nhp 90000 90000\nequip 0 317\n");
    for (int n = 0; n < kCrowds[2]; ++n)
      if (!IsMonster(n))
        folder_.Write(Member(n), "name \"Bia" + std::to_string(n) + "\"\n" + kKnightLook + "hp 90000 90000\n");
    return true;
  }

  // Login, world entry, the crowd announced, then rounds of walks and blows until the
  // client goes.
  std::string Session(int crowd) const {
    std::ostringstream s;
    s << "accept 120000\nlogin account.txt 120000\nexpect 0x1E0 120000 size=16\nsend char-list account.txt\n"
         "expect-enter-world 0 300000\nsend enter-world knight.character\n";
    for (int n = 0; n < crowd; ++n)
      s << "send create-human " << (IsMonster(n) ? "golem.character" : Member(n)) << " id=" << CrowdId(n) << " tile "
        << TileX(n) << " " << TileZ(n) << "\n";
    for (int round = 0; round < 200; ++round) {
      const bool out = round % 2 == 0;
      for (int n = 0; n < crowd; ++n) {
        const int from = TileX(n) + (out ? 0 : 2), to = TileX(n) + (out ? 2 : 0);
        s << "send move " << CrowdId(n) << " 0 " << from << " " << TileZ(n) << " " << to << " " << TileZ(n)
          << (out ? " \"66\"\n" : " \"44\"\n");
      }
      // Each monster and the player beside it strike each other.
      for (int n = 3; n < crowd; n += 4)
        s << "send attack 0x39D " << CrowdId(n) << " " << CrowdId(n - 1) << ":7\nsend attack 0x39D " << CrowdId(n - 1)
          << " " << CrowdId(n) << ":9\n";
      s << "expect-none 0x101 1500\n";  // reads what the client sends; returns at once once it went
    }
    return s.str();
  }

  const fs::path& Path() const { return folder_.Path(); }
  fs::path Game() const { return folder_.Path() / "game"; }

private:
  static std::string Member(int n) { return "bia" + std::to_string(n) + ".character"; }
  testsupport::TempFolder folder_;
};

// Runs the client (under apitrace when `trace` is named) against a peer playing the
// session; the probe's frame times in milliseconds.
bool RunClient(const CrowdFolder& folder, int crowd, const fs::path& trace, bool screenshot,
               std::vector<double>& frames) {
  gameserver::GamePeer peer;
  const auto steps = gameserver::ParseScript(folder.Session(crowd), folder.Path());
  std::thread script([&] { gameserver::RunScript(peer, steps); });
  setenv("RYN_GAME_PORT", std::to_string(peer.Port()).c_str(), 1);
  setenv("RYN_CROWD", std::to_string(crowd).c_str(), 1);
  setenv("RYN_CROWD_FRAMES", std::to_string(kTimedFrames).c_str(), 1);
  if (screenshot) setenv("RYN_CROWD_SHOT", "1", 1);
  const fs::path result = folder.Game() / "crowd.txt";
  fs::remove(result);
  const bool ran = trace.empty() ? benchsupport::Run(folder.Game() / "RYN", {})
                                 : benchsupport::Run("apitrace", folder.Path() / "apitrace.out",
                                                     {"trace", "--output", trace.string(), (folder.Game() / "RYN").string()});
  unsetenv("RYN_CROWD_SHOT");
  script.join();  // the session ends at its first send after the client went
  frames.clear();
  std::ifstream in(result);
  std::string name;
  double value = 0;
  while (in >> name >> value)
    if (name == "frame_ns") frames.push_back(value / 1e6);
  return ran && frames.size() == static_cast<size_t>(kTimedFrames);
}

// Replays the trace, timing each call (glretrace --pcpu): a frame's replay time runs from
// the start of its first call to the start of the next frame's first call, its swap and
// the driver's waits included. The last `count` whole frames, in milliseconds (the frames
// the probe timed end the trace; only the client's closing calls come after them).
bool Replay(const fs::path& trace, size_t count, std::vector<double>& frames) {
  const fs::path output = trace.parent_path() / "replay.txt";
  if (!benchsupport::Run("glretrace", output, {"--pcpu", "--min-cpu-time=0", trace.string()})) return false;
  // "call NO GPU_START GPU_DURA CPU_START CPU_DURA ..." lines, and "frame_end" after a
  // frame's calls.
  std::vector<double> starts;
  bool frameBegins = true;
  std::ifstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line == "frame_end") frameBegins = true;
    if (!frameBegins || line.rfind("call ", 0) != 0) continue;
    std::istringstream words(line);
    std::string call, number, gpuStart, gpuDuration;
    double cpuStart = 0;
    if (words >> call >> number >> gpuStart >> gpuDuration >> cpuStart) starts.push_back(cpuStart / 1e6);
    frameBegins = false;
  }
  if (starts.size() < count + 1) return false;
  frames.clear();
  for (size_t i = starts.size() - count; i < starts.size(); ++i) frames.push_back(starts[i] - starts[i - 1]);
  return true;
}

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// One iteration's figures, so that a run of several shows its spread beside the medians:
// client / replay / ratio (ms a frame) at each crowd, and the growth from the empty field.
void PrintIteration(size_t n, double load, const std::vector<double> (&frame)[3],
                    const std::vector<double> (&replay)[3]) {
  std::printf("iteration %zu (load %.1f):", n, load);
  for (int i = 0; i < 3; ++i)
    std::printf(" %d: %.1f / %.1f / %.2f;", kCrowds[i], frame[i].back(), replay[i].back(),
                frame[i].back() / replay[i].back());
  std::printf(" growth %.2f, %.2f\n", frame[1].back() / frame[0].back(), frame[2].back() / frame[0].back());
  std::fflush(stdout);  // seen as the run goes, also through a pipe
}

void BM_CrowdAgainstItsReplay(benchmark::State& state) {
  CrowdFolder folder;
  if (!folder.Make()) return state.SkipWithError("no game folder");
  setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  setenv("RYN_MESSAGE_BOXES", "stderr", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!std::getenv("DISPLAY")) return state.SkipWithError("needs a display (scripts/with-display)");
  const fs::path trace = folder.Path() / "crowd.trace";
  std::vector<double> frame[3], replay[3], ratio[3], growth[3], load;
  for (auto _ : state) {
    load.push_back(LoadAverage());
    for (int i = 0; i < 3; ++i) {
      std::vector<double> client, gl;
      const bool shot = i == 2 && state.iterations() == 0;
      if (!RunClient(folder, kCrowds[i], {}, shot, client)) return state.SkipWithError("the client did not time its crowd");
      fs::remove(trace);
      std::vector<double> traced;
      if (!RunClient(folder, kCrowds[i], trace, false, traced)) return state.SkipWithError("the traced client did not run");
      if (!Replay(trace, traced.size(), gl)) return state.SkipWithError("the replay did not run");
      fs::remove(trace);
      frame[i].push_back(Median(client));
      replay[i].push_back(Median(gl));
      ratio[i].push_back(frame[i].back() / replay[i].back());
      growth[i].push_back(frame[i].back() / frame[0].back());
    }
    PrintIteration(load.size(), load.back(), frame, replay);
  }
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(kCrowds[i]);
    state.counters["frame_" + n] = Median(frame[i]);
    state.counters["replay_" + n] = Median(replay[i]);
    state.counters["ratio_" + n] = Median(ratio[i]);
    if (i > 0) state.counters["growth_" + n] = Median(growth[i]);
  }
  state.counters["load"] = Median(load);
  if (fs::exists(folder.Game() / "ScreenShot")) {
    const fs::path kept = fs::temp_directory_path() / "ryn-crowd-200.bmp";
    for (const auto& shot : fs::directory_iterator(folder.Game() / "ScreenShot"))
      fs::copy_file(shot.path(), kept, fs::copy_options::overwrite_existing);
    std::printf("the 200-character crowd: %s\n", kept.c_str());
  }
}
int Iterations() {
  const char* n = std::getenv("RYN_CROWD_ITERATIONS");
  return n != nullptr ? std::max(1, std::atoi(n)) : 3;
}

BENCHMARK(BM_CrowdAgainstItsReplay)->Iterations(Iterations())->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
