/*
 * Turns one small HTTP answer at a time into a status event. The detached thread owns the poller,
 * and the sink gets every result, changed or not; only the log is filtered, through
 * previous_online_, which needs no lock because that one thread uses it.
 */
#include "server_status.h"

#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

namespace launcher {

namespace status {

namespace {
const StatusEv kOffline{false, 0};
}

StatusEv status_from_document(std::string_view body) {
  // With exceptions turned off, bad JSON gives a discarded value; a throw would escape the
  // poller's thread and end the process.
  const auto document = nlohmann::json::parse(body, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return kOffline;
  const auto online = document.find("online");
  if (online == document.end() || !online->is_boolean()) return kOffline;
  StatusEv status{online->get<bool>(), std::nullopt};
  // A negative or fractional count leaves players absent but keeps the online answer; 5000000000
  // becomes 4294967295.
  if (const auto players = document.find("players"); players != document.end() && players->is_number_unsigned())
    status.players = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(players->get<std::uint64_t>(), std::numeric_limits<std::uint32_t>::max()));
  return status;
}

StatusPoller::StatusPoller(std::optional<std::string> url, patchcore::remote::Agent agent, LogHandle log)
    : url_(std::move(url)), agent_(std::move(agent)), log_(std::move(log)) {}

StatusEv StatusPoller::poll() {
  StatusEv status = kOffline;
  if (url_) {
    // previous_online_ starts empty, which differs from false, so a failure on the first poll is
    // logged while repeats during an outage are not.
    auto answer = patchcore::remote::get_limited(agent_, *url_, kStatusBodyLimit);
    if (answer.ok())
      status = status_from_document(answer->body);
    else if (previous_online_ != false)
      log_line(log_, "status: " + answer.error().display());
  }
  if (previous_online_ != status.online)
    log_line(log_, std::string("status: servidor ") + (status.online ? "online" : "offline"));
  previous_online_ = status.online;
  return status;
}

void start_status_poller(std::optional<std::string> status_url, patchcore::remote::Agent agent,
                         const EventSink& sink, const LogHandle& log, std::chrono::milliseconds interval) {
  std::thread(thread_status_poller, StatusPoller(std::move(status_url), std::move(agent), log), sink, interval)
      .detach();
}

}  // namespace status

void thread_status_poller(status::StatusPoller poller, EventSink sink, std::chrono::milliseconds interval) {
  for (;;) {
    sink(poller.poll());
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace launcher
