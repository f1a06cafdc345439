#pragma once
// The update driver: the one update worker that runs the patch engine's update or verify
// run, turns its progress into page states, maps its outcome to a phase and a text, and
// answers whether the game may start, a verify may begin or files are being written.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app_event.h"
#include "event.h"
#include "launcher_log.h"
#include "patchcore/ignore/ignore_rules.h"
#include "patchcore/remote/remote.h"
#include "patchcore/sign/signed.h"
#include "patchcore/update/context.h"
#include "self_update.h"

namespace launcher::update {

// The engine's two runs. Start-up binds the patch engine; tests bind their own.
struct Engine {
  std::function<patchcore::Result<patchcore::Version>(const patchcore::UpdateContext&)> run_update;
  std::function<patchcore::Result<patchcore::VerifyReport>(const patchcore::UpdateContext&)> verify_and_repair;
};

Engine patchcore_engine();

using RemoteFactory = std::function<std::unique_ptr<patchcore::remote::Remote>(std::optional<std::uint32_t> kbps)>;

struct Updater {
  std::filesystem::path game_dir;
  patchcore::ignore::IgnoreRules ignore_rules;
  std::chrono::milliseconds watch_interval{3000};
  RemoteFactory make_remote;
  std::function<bool()> is_game_running;
  EventSink send_event;
  LogHandle log;
  std::function<void(std::uint8_t)> on_done;
  std::shared_ptr<SelfUpdate> self_update;
  patchcore::sign::VerifyingKey key;
  Engine engine;

  std::atomic<bool> busy{false};
  std::mutex phase_lock;
  Phase last_phase = Phase::Checking;
  std::atomic<bool> watching{false};
  std::atomic<bool> applying{false};

  Phase current_phase();
};

using UpdaterHandle = std::shared_ptr<Updater>;

// One run's progress bookkeeping, behind its own lock.
struct ProgressState {
  using Duration = std::chrono::duration<double>;
  std::mutex lock;
  std::optional<double> speed;
  std::optional<std::pair<Duration, std::uint64_t>> last_sample;
  Duration last_emit{0};
  bool touched = false;
  std::optional<Phase> last_phase;
};

// Starts the worker unless a run is active (then false).
bool start_worker(const UpdaterHandle& updater, bool verify);
// The run itself, on the worker thread; returns the outcome phase.
Phase run(Updater& updater, bool verify);
// The engine's progress callback for one run; `now` is the time since the run started.
void on_progress(Updater& updater, ProgressState& state, const patchcore::Progress& report,
                 ProgressState::Duration now);
void emit_state(Updater& updater, const StateEv& state);
void send_version(Updater& updater, std::optional<std::string> latest);
Phase on_panic(Updater& updater, const std::string& message);

bool can_play(Updater& updater);
std::optional<std::string> request_verify(const UpdaterHandle& updater);
std::optional<std::filesystem::path> pending_restart(Updater& updater);

// Outcome and page text of a failed run.
std::pair<Phase, std::string> failure_outcome(const patchcore::UpdateError& error, bool touched, bool installed);

// The game-exit watcher, started by a run that ends with the game running.
void start_exit_watcher(const UpdaterHandle& updater);

// The verify result kept for the launcher that a self-update restarts into.
void save_verify_notice(const std::filesystem::path& game_dir, const std::string& text);
std::optional<std::string> take_verify_notice(const std::filesystem::path& game_dir);
void drop_verify_notice(const std::filesystem::path& game_dir);

}  // namespace launcher::update
