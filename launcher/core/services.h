#pragma once
// Start-up's normal-mode services: the verification key, the ignore rules, the base URLs
// and the status URL, the status, news and notes threads and the update driver.
#include <filesystem>
#include <optional>
#include <string>

#include "event_loop.h"

namespace launcher::main {

struct ServiceInputs {
  std::filesystem::path game_dir;
  LaunchOptions options;
  LogHandle log;
  EventSink sink;
  ProxyHandle proxy;
  update::Engine engine;
};

// Starts the services behind the page (old-launcher cleanup, the server status poller,
// news and notes, the updater) and the first update run.
UpdateHandle start_update_services(const ServiceInputs& inputs);

// The thread behind "--demo-exit-after".
void thread_demo_exit(std::uint64_t seconds, ProxyHandle proxy);

}  // namespace launcher::main
