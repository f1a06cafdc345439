#include "gtk_proxy.h"

#include <glib.h>

#include <optional>

namespace launcher::host {

GtkProxy::~GtkProxy() { stop(); }

bool GtkProxy::post(AppEvent event) {
  std::lock_guard guard(lock_);
  if (ended_) return false;
  queue_.push_back(std::move(event));
  if (started_) schedule_locked();
  return true;
}

void GtkProxy::start(Deliver deliver) {
  deliver_ = std::move(deliver);
  std::lock_guard guard(lock_);
  if (ended_) return;
  started_ = true;
  if (!queue_.empty()) schedule_locked();
}

void GtkProxy::stop() {
  unsigned source;
  {
    std::lock_guard guard(lock_);
    ended_ = true;
    queue_.clear();
    source = source_;
    source_ = 0;
  }
  if (source) g_source_remove(source);
  deliver_ = nullptr;
}

// An idle source, not g_main_context_invoke: invoke runs the job at once on the posting
// thread whenever that thread can take the context, as every thread can before the loop runs.
void GtkProxy::schedule_locked() {
  if (source_ == 0) source_ = g_idle_add_full(G_PRIORITY_DEFAULT, &GtkProxy::dispatch, this, nullptr);
}

// One event per dispatch, so the window's own events interleave with a busy queue. The
// source lives while events wait; stop() removes it before the proxy can go away.
int GtkProxy::dispatch(void* data) {
  auto* self = static_cast<GtkProxy*>(data);
  std::optional<AppEvent> event;
  {
    std::lock_guard guard(self->lock_);
    if (self->queue_.empty()) {
      self->source_ = 0;
      return G_SOURCE_REMOVE;
    }
    event = std::move(self->queue_.front());
    self->queue_.pop_front();
  }
  if (self->deliver_) self->deliver_(std::move(*event));
  return G_SOURCE_CONTINUE;
}

}  // namespace launcher::host
