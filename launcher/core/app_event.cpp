/*
 * Wraps page events for the main loop, ignoring failed posts.
 */
#include "app_event.h"

namespace launcher {

EventSink make_event_sink(ProxyHandle proxy) {
  return [proxy = std::move(proxy)](Event event) { proxy->post(app_event::Ui{std::move(event)}); };
}

}  // namespace launcher
