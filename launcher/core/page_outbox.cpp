/*
 * Turns events into page scripts and holds back what a page that is not ready must catch up on.
 */
#include "page_outbox.h"

namespace launcher::ipc {

std::optional<std::string> event_script(PageOutbox& outbox, const Event& event) {
  std::string script = event_script_text(event);
  if (std::holds_alternative<ToastEv>(event)) {
    // A toast never enters `latest`, so a reload does not show it again.
    if (outbox.ready) return script;
    outbox.waiting_toasts.push_back(std::move(script));
    return std::nullopt;
  }
  // Stored even when the page is ready, because a reload needs it.
  outbox.latest[std::string(event_type(event))] = script;
  if (outbox.ready) return script;
  return std::nullopt;
}

std::vector<std::string> page_loaded(PageOutbox& outbox) {
  outbox.ready = true;
  std::vector<std::string> scripts;
  for (const auto& [type, script] : outbox.latest) scripts.push_back(script);
  for (auto& toast : outbox.waiting_toasts) scripts.push_back(std::move(toast));
  outbox.waiting_toasts.clear();
  return scripts;
}

}  // namespace launcher::ipc
