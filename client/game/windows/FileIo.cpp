/*
 * Reads files into memory in chunks, and replaces them by writing a temporary file, syncing it,
 * renaming it over the target and syncing the folder. That order matters: the data must be on disk
 * before the target's name points to it.
 */
#include "game/windows/FileIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/GamePath.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Makes the rename itself durable: the folder entry is synced as well.
void SyncFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // The slash is kept so that a file directly under the root gives "/" and not an empty path.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Takes over the descriptor and closes it on success and failure alike. The loop is needed because
// write may accept fewer bytes than asked.
bool WriteAndSync(int fd, const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t written = 0;
  while (written < length) {
    const ssize_t n = ::write(fd, bytes + written, length - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool ok = written == length && ::fsync(fd) == 0;
  // close stands first so that && cannot skip it after a failed write.
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool ReadWholeFile(std::string_view name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(name, "rb"));
  if (!file) return false;
  uint8_t chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 both at the end and on an error; a partial read is discarded here.
  if (std::ferror(file.get())) {
    bytes.clear();
    return false;
  }
  return true;
}

bool WriteFileAtomic(std::string_view name, const void* data, size_t length) {
  const std::string target = platform::ResolveForWrite(name).string();
  // Staying in the target's folder keeps the rename within one file system, where it replaces the
  // target in one step.
  const std::string temporary = target + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;  // nothing was created, so nothing is removed
  if (!WriteAndSync(fd, data, length) || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  SyncFolder(target);
  return true;
}
