#pragma once
// The window thread's message queue. Any thread may post; the window thread takes.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/Messages.h"

namespace platform {

class MessageQueue {
public:
  void Post(const Msg& msg);
  // Queues a message ahead of every waiting one: the character a key press types must be
  // handled before the keys pressed after it, which may already wait in the queue.
  void PostFirst(const Msg& msg);
  std::optional<Msg> Take();                         // the oldest message, if any
  std::optional<Msg> Peek() const;                   // the oldest message, left in place
  std::optional<Msg> WaitTake(std::chrono::milliseconds timeout);
  void RemoveFor(WindowHandle window);               // drops a destroyed window's messages
  bool Empty() const;

private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Msg> messages_;
};

// The queue of the process's window thread.
MessageQueue& ThreadQueue();

}  // namespace platform
