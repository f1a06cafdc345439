#pragma once
// A thread-safe event sink that keeps what it receives; tests wait for events, not time.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app_event.h"

namespace launchertest {

class EventRecorder {
public:
  launcher::EventSink sink() {
    auto self = state_;
    return [self](launcher::Event event) {
      std::lock_guard guard(self->lock);
      self->events.push_back(std::move(event));
      self->changed.notify_all();
    };
  }

  std::vector<launcher::Event> events() const {
    std::lock_guard guard(state_->lock);
    return state_->events;
  }

  // Waits until the events received so far satisfy the condition (at most 60 s).
  bool wait_until(const std::function<bool(const std::vector<launcher::Event>&)>& condition) const {
    std::unique_lock guard(state_->lock);
    return state_->changed.wait_for(guard, std::chrono::seconds(60), [&] { return condition(state_->events); });
  }

  bool wait_for_count(std::size_t count) const {
    return wait_until([count](const auto& events) { return events.size() >= count; });
  }

  template <typename T>
  std::vector<T> of_type() const {
    std::vector<T> out;
    for (const auto& event : events())
      if (const auto* e = std::get_if<T>(&event)) out.push_back(*e);
    return out;
  }

private:
  struct State {
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<launcher::Event> events;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace launchertest
