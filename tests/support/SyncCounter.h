#pragma once
// Counts the disk syncs (fsync, fdatasync) made of each file, and on which thread, by
// standing in front of the C library's: the test sees whether a write path syncs and
// where. Include it in one source file of a test binary only (it defines the two calls).
#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

struct SyncRecord {
  dev_t device;
  ino_t inode;
  std::thread::id thread;
};

inline std::mutex& SyncLock() {
  static std::mutex lock;
  return lock;
}
inline std::vector<SyncRecord>& SyncRecords() {
  static std::vector<SyncRecord> records;
  return records;
}

inline void NoteSync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  std::lock_guard<std::mutex> hold(SyncLock());
  SyncRecords().push_back({st.st_dev, st.st_ino, std::this_thread::get_id()});
}

// Forgets the syncs counted so far (a new file may take the inode of a deleted one).
inline void ForgetSyncs() {
  std::lock_guard<std::mutex> hold(SyncLock());
  SyncRecords().clear();
}

// Syncs of `file` since the last ForgetSyncs: all of them, or only those made on `thread`.
inline int SyncsOf(const std::filesystem::path& file, const std::thread::id* thread = nullptr) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return -1;
  std::lock_guard<std::mutex> hold(SyncLock());
  int n = 0;
  for (const SyncRecord& r : SyncRecords())
    n += r.device == st.st_dev && r.inode == st.st_ino && (thread == nullptr || r.thread == *thread);
  return n;
}

}  // namespace testsupport

extern "C" int fsync(int fd) {
  testsupport::NoteSync(fd);
  static auto* next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return next(fd);
}

extern "C" int fdatasync(int fd) {
  testsupport::NoteSync(fd);
  static auto* next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
  return next(fd);
}
