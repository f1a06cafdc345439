/*
 * Holds the window messages in a queue guarded by one mutex, so threads can post while another
 * takes. Both posting calls wake a waiting WaitTake, and removal is by taking from the front or by
 * window.
 */
#include "platform/MessageQueue.h"

#include <algorithm>

namespace platform {

void MessageQueue::Post(const Msg& msg) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(msg);
  }
  // Notifying after the lock is released lets the woken thread take the mutex without waiting for
  // this one.
  posted_.notify_one();
}

void MessageQueue::PostFirst(const Msg& msg) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_front(msg);
  }
  posted_.notify_one();
}

std::optional<Msg> MessageQueue::Take() {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return std::nullopt;
  Msg msg = messages_.front();
  messages_.pop_front();
  return msg;
}

std::optional<Msg> MessageQueue::Peek() const {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return std::nullopt;
  return messages_.front();
}

std::optional<Msg> MessageQueue::WaitTake(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate is checked before sleeping and after each wake, so messages already queued
  // return at once and spurious wakes do not.
  if (!posted_.wait_for(lock, timeout, [this] { return !messages_.empty(); }))
    return std::nullopt;
  Msg msg = messages_.front();
  messages_.pop_front();
  return msg;
}

void MessageQueue::RemoveFor(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // Messages posted with a null window stay queued when a real window is passed.
  std::erase_if(messages_, [window](const Msg& m) { return m.window == window; });
}

bool MessageQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return messages_.empty();
}

MessageQueue& ThreadQueue() {
  static MessageQueue queue;
  return queue;
}

}  // namespace platform
