#pragma once
// What the page has to be told: scripts run now while a loaded page shows, and the latest
// event of every type replayed after each (re)load. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "event.h"

namespace launcher {

struct PageOutbox {
  bool ready = false;
  std::map<std::string, std::string> latest;  // type word -> script, byte order
  std::vector<std::string> waiting_toasts;
};

namespace ipc {

// The script to run now, or nothing while the page is not ready.
std::optional<std::string> event_script(PageOutbox& outbox, const Event& event);

// The page finished loading: the stored events by type, then the waiting toasts.
std::vector<std::string> page_loaded(PageOutbox& outbox);

}  // namespace ipc
}  // namespace launcher
