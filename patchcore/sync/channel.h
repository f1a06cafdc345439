#pragma once
// An unbounded many-to-one channel. Senders never block; the receiver learns that every
// sender is gone when `receive` answers nothing.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace patchcore::sync {

template <class T>
class Channel {
  struct State {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<T> queue;
    int senders = 0;
    bool receiver_gone = false;
  };

public:
  class Sender {
  public:
    explicit Sender(std::shared_ptr<State> s) : s_(std::move(s)) {
      std::lock_guard g(s_->lock);
      ++s_->senders;
    }
    Sender(const Sender& o) : Sender(o.s_) {}
    Sender& operator=(const Sender&) = delete;
    ~Sender() { drop(); }
    // False when the receiver is gone (the value is dropped).
    bool send(T value) const {
      if (!s_) return false;
      std::lock_guard g(s_->lock);
      if (s_->receiver_gone) return false;
      s_->queue.push_back(std::move(value));
      s_->ready.notify_one();
      return true;
    }
    void drop() {
      if (!s_) return;
      {
        std::lock_guard g(s_->lock);
        --s_->senders;
      }
      s_->ready.notify_all();
      s_.reset();
    }

  private:
    std::shared_ptr<State> s_;
  };

  Channel() : s_(std::make_shared<State>()) {}
  ~Channel() {
    std::lock_guard g(s_->lock);
    s_->receiver_gone = true;
  }
  Sender sender() const { return Sender(s_); }
  // The next value, or nothing once the queue is empty and every sender is gone.
  std::optional<T> receive() {
    std::unique_lock g(s_->lock);
    s_->ready.wait(g, [&] { return !s_->queue.empty() || s_->senders == 0; });
    if (s_->queue.empty()) return std::nullopt;
    T value = std::move(s_->queue.front());
    s_->queue.pop_front();
    return value;
  }

private:
  std::shared_ptr<State> s_;
};

}  // namespace patchcore::sync
