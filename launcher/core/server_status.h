#pragma once
// The game server's status card: a thread asks the status endpoint for a small JSON
// document every 30 seconds and sends the page online or offline with the player count.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app_event.h"
#include "event.h"
#include "launcher_log.h"
#include "patchcore/remote/http_remote.h"

namespace launcher::status {

inline constexpr std::uint64_t kStatusBodyLimit = 4096;
inline constexpr std::chrono::milliseconds kStatusInterval{30000};

// The status document: "online" a boolean, "players" a non-negative integer (capped at
// 4294967295, else absent). Anything else, or text after the value, reads as offline.
StatusEv status_from_document(std::string_view body);

// One poll after another; remembers the last answer so that only changes are logged.
class StatusPoller {
public:
  StatusPoller(std::optional<std::string> url, patchcore::remote::Agent agent, LogHandle log);
  StatusEv poll();

private:
  std::optional<std::string> url_;
  patchcore::remote::Agent agent_;
  LogHandle log_;
  std::optional<bool> previous_online_;
};

// Starts the detached poller; the first poll runs at once, then one every `interval`.
void start_status_poller(std::optional<std::string> status_url, patchcore::remote::Agent agent,
                         const EventSink& sink, const LogHandle& log,
                         std::chrono::milliseconds interval = kStatusInterval);

}  // namespace launcher::status

namespace launcher {
[[noreturn]] void thread_status_poller(status::StatusPoller poller, EventSink sink, std::chrono::milliseconds interval);
}
