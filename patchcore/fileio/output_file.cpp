/*
 * Collects small writes in a fixed buffer and passes them to a descriptor, turning each failed
 * system call into an Io error. Callers open with create() or open_existing(), write, then end
 * with one of the reporting closes, since plain close() and the destructor drop whatever is still
 * buffered. The free functions below handle renaming, removal and folders, and
 * write_file_durably() combines them with the class.
 */
#include "patchcore/fileio/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace patchcore::fileio {

OutputFile::~OutputFile() { close(); }

void OutputFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  used_ = 0;
}

Status OutputFile::create(const std::filesystem::path& path) {
  close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return UpdateError::io_errno(errno);
  return success();
}

Status OutputFile::open_existing(const std::filesystem::path& path) {
  close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd_ < 0) return UpdateError::io_errno(errno);
  return success();
}

Status OutputFile::set_length(std::uint64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return UpdateError::io_errno(errno);
  return success();
}

Status OutputFile::seek(std::uint64_t offset) {
  // Buffered bytes belong at the old position, so they must go out before the offset moves.
  PATCHCORE_TRY(flush());
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return UpdateError::io_errno(errno);
  return success();
}

// One write may take only part of the buffer, so the loop goes on from done. After a failure the
// buffer is emptied, and a later flush does not send the same bytes again.
Status OutputFile::flush() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      used_ = 0;
      return UpdateError::io_errno(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  used_ = 0;
  return success();
}

Status OutputFile::write(std::string_view bytes) {
  // With 60000 bytes held, a piece of 8000 would pass 65536, so the buffer goes out first and the
  // piece is then copied in. A piece of 65536 or more skips the buffer; by then nothing older is
  // waiting in it, so the order of bytes holds.
  if (used_ + bytes.size() > sizeof buffer_) PATCHCORE_TRY(flush());
  if (bytes.size() >= sizeof buffer_) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return UpdateError::io_errno(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return success();
  }
  std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return success();
}

Status OutputFile::start_writeback(std::uint64_t offset, std::uint64_t length) {
  PATCHCORE_TRY(flush());
  // Only a request: a write-back failure is reported when the batch is made durable.
  ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
  return success();
}

Status OutputFile::flush_and_close() {
  Status flushed = flush();
  if (!flushed.ok()) {
    close();
    return flushed;
  }
  const int fd = fd_;
  // Cleared before the close, so that the destructor cannot close the same number again, even when
  // this close reports a failure.
  fd_ = -1;
  if (::close(fd) != 0) return UpdateError::io_errno(errno);
  return success();
}

Status OutputFile::sync_and_close() {
  Status flushed = flush();
  if (flushed.ok() && ::fsync(fd_) != 0) flushed = UpdateError::io_errno(errno);
  if (!flushed.ok()) {
    close();
    return flushed;
  }
  // The buffer is already empty here, so this only closes and reports the result.
  return flush_and_close();
}

Status rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return UpdateError::io_errno(errno);
  return success();
}

void remove_quietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

Status create_folders(const std::filesystem::path& folder) {
  if (folder.empty()) return success();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return UpdateError::io(ec);
  return success();
}

Status write_file_durably(const std::filesystem::path& temp, const std::filesystem::path& target,
                          std::string_view bytes) {
  OutputFile file;
  Status st = file.create(temp);
  if (st.ok()) st = file.write(bytes);
  // The data is forced out before the rename; in the other order a power cut could leave the
  // target's name on incomplete contents.
  if (st.ok()) st = file.sync_and_close();
  if (st.ok()) st = rename_over(temp, target);
  if (!st.ok()) {
    file.close();
    remove_quietly(temp);
  }
  return st;
}

}  // namespace patchcore::fileio
