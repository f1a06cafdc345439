/*
 * Spreads the cost of a durable batch: written() counts bytes and wakes a worker at each step,
 * run() syncs outside the lock and keeps the first failure, and finish() joins the worker before
 * the closing sync. The lock guards the two flags and, while the worker lives, failure_.
 */
#include "patchcore/fileio/batch_sync.h"

#include <cerrno>
#include <system_error>

#include "patchcore/fileio/durability.h"

namespace patchcore::fileio {

BatchSync::BatchSync(const std::filesystem::path& folder) : folder_(folder) {
  if (folder_.fd() < 0) open_errno_ = errno;
}

BatchSync::~BatchSync() { stop(); }

Status BatchSync::sync_once() const { return sync_file_system_at(folder_.fd()); }

void BatchSync::written(std::uint64_t bytes) {
  if (folder_.fd() < 0) return;
  gathered_ += bytes;
  if (gathered_ < kStep) return;
  gathered_ = 0;
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // Without the thread the last sync does all the work: slower, just as durable.
      return;
    }
  }
  std::lock_guard g(lock_);
  requested_ = true;
  wake_.notify_one();
}

void BatchSync::run() {
  std::unique_lock l(lock_);
  for (;;) {
    wake_.wait(l, [this] { return requested_ || stopping_; });
    // Stopping wins over a pending request; finish() syncs once more after the join, so nothing is
    // lost.
    if (stopping_) return;
    requested_ = false;
    // Released during the sync so that written() never waits for the disk; requests made meanwhile
    // merge into one.
    l.unlock();
    Status st = sync_once();
    l.lock();
    if (!st.ok() && !failure_) failure_ = st.error();
  }
}

void BatchSync::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard g(lock_);
    stopping_ = true;
    wake_.notify_one();
  }
  thread_.join();
}

Status BatchSync::finish() {
  stop();
  if (folder_.fd() < 0) return UpdateError::io_errno(open_errno_);
  if (failure_) return *failure_;
  return sync_once();
}

}  // namespace patchcore::fileio
