#pragma once
// The GTK host's event-loop proxy. Any thread posts; the events wait in one queue until the
// main loop runs and then reach the handler on the main thread, one at a time, in the
// order they were posted. Start-up posts events (the verify notice, the cached notes, the
// first run's states) before the loop runs, and a worker may finish its first run before
// then as well: none of them may be lost or handled on the posting thread.
#include <deque>
#include <functional>
#include <mutex>

#include "app_event.h"

namespace launcher::host {

class GtkProxy final : public EventLoopProxy {
public:
  using Deliver = std::function<void(AppEvent)>;

  GtkProxy() = default;
  GtkProxy(const GtkProxy&) = delete;
  GtkProxy& operator=(const GtkProxy&) = delete;
  ~GtkProxy() override;

  // Queues the event; false once the loop has ended.
  bool post(AppEvent event) override;

  // Main thread, as the loop starts on GLib's default context: the queued events and every
  // later one go to `deliver` from that loop.
  void start(Deliver deliver);
  // Main thread, once the loop has ended: later posts fail and queued events are dropped.
  void stop();

private:
  static int dispatch(void* self);
  void schedule_locked();

  std::mutex lock_;
  std::deque<AppEvent> queue_;
  Deliver deliver_;  // touched only on the main thread
  unsigned source_ = 0;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace launcher::host
