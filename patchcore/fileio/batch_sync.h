#pragma once
// A batch of staged files made durable while it is still being written. Forcing data to
// the disk costs in proportion to what was written since the last sync, and most of it
// can be paid while the rest of the batch downloads: once enough bytes have gathered, a
// sync of the file system runs on a thread of its own, and the last sync, the one that
// makes the batch durable, finds only the remainder.
//
// Every sync goes through one descriptor of the folder opened before the batch is written:
// the system reports a failed write-back to a descriptor opened before the failure, so a
// failure during the batch is never missed, whichever sync meets it.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "patchcore/error/update_error.h"
#include "patchcore/fileio/open_folder.h"

namespace patchcore::fileio {

class BatchSync {
public:
  // Bytes written between two syncs in the background.
  static constexpr std::uint64_t kStep = 16ull << 20;

  // Opens the folder whose file system holds the batch; call before the batch is written.
  explicit BatchSync(const std::filesystem::path& folder);
  ~BatchSync();
  BatchSync(const BatchSync&) = delete;
  BatchSync& operator=(const BatchSync&) = delete;

  // Counts bytes just written to the batch; starts a sync in the background once a step
  // of them has gathered since the last one started.
  void written(std::uint64_t bytes);
  // Waits for the background sync, then makes the whole batch durable. Io when the folder
  // could not be opened or any sync of the batch reported a failure.
  Status finish();

private:
  void run();
  void stop();
  Status sync_once() const;

  OpenFolder folder_;
  int open_errno_ = 0;
  std::uint64_t gathered_ = 0;
  std::mutex lock_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::optional<UpdateError> failure_;
  std::thread thread_;
};

}  // namespace patchcore::fileio
