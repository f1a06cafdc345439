#pragma once
// The main thread's handler of every AppEvent: page events go to the page, page commands
// are carried out, finished runs may end or restart the launcher, and closing waits while
// an update is writing files (at most 30 seconds).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_event.h"
#include "demo.h"
#include "instance_guard.h"
#include "launch_options.h"
#include "launcher_log.h"
#include "page_outbox.h"
#include "patchcore/sign/signed.h"
#include "news_shared.h"
#include "release_notes.h"
#include "updater.h"
#include "window_shell.h"

namespace launcher {

struct CloseDeferral {
  std::optional<std::chrono::steady_clock::time_point> deferred_since;
  std::chrono::milliseconds wait_limit{30000};
};

struct UpdateHandle {
  std::vector<std::string> base_urls;
  update::UpdaterHandle updater;
  EventSink sink;
  std::shared_ptr<std::atomic<std::uint8_t>> notes_status;
  std::shared_ptr<NewsShared> news;
  patchcore::sign::VerifyingKey key;
  bool notes_restarted = false;
};

// The loop's instruction after an event: wait for the next one, or end with a code.
struct ControlFlow {
  std::optional<int> exit_code;
  void exit(int code) { exit_code = code; }
};

struct EventLoopContext {
  WindowShell* window = nullptr;
  PageOutbox outbox;
  CloseDeferral close_deferral;
  LogHandle log;
  std::optional<UpdateHandle> update;
  bool leaving = false;
  InstanceGuard* guard = nullptr;
  std::filesystem::path game_dir;
  LaunchOptions options;
  std::vector<std::string> arguments;  // the command line, for a restart
  ProxyHandle proxy;
  std::shared_ptr<demo::DemoHandle> demo;
  std::function<void(const std::string&)> open_external;
  std::function<bool()> is_game_running;
};

namespace main {

void handle_event(EventLoopContext& context, AppEvent event, ControlFlow& flow);
void request_close(EventLoopContext& context, ControlFlow& flow);

// The page's "play": refuses with a toast, or starts the game and applies the player's
// "on_play" preference.
std::optional<Event> start_game(update::Updater& updater, WindowShell& window, const LogHandle& log,
                                ControlFlow& flow);

// Opens an address in the player's browser through xdg-open, without a shell.
void open_external(const std::string& target);

}  // namespace main

namespace ipc {
void emit(WindowShell& window, PageOutbox& outbox, const Event& event);
}

void thread_close_deadline(std::chrono::milliseconds delay, ProxyHandle proxy);

}  // namespace launcher
