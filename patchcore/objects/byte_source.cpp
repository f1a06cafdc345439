/*
 * Implements pull-style byte streams, where each read fills the caller's buffer. The limiting and
 * inflating sources wrap another source by reference, so that one must outlive them. Reads may
 * come back short, so callers repeat until they get 0.
 */
#include "patchcore/objects/byte_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace patchcore::objects {

Result<std::size_t> MemorySource::read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return n;
}

Result<std::size_t> LimitedSource::read(char* buffer, std::size_t size) {
  if (left_ == 0 || size == 0) return std::size_t{0};
  // The minimum is taken in 64 bits and cannot exceed `size`, so the cast loses nothing.
  auto n = inner_.read(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left_)));
  if (n.ok()) left_ -= *n;
  return n;
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

Status FileSource::open(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return UpdateError::io_errno(errno);
  return success();
}

Result<std::size_t> FileSource::read(char* buffer, std::size_t size) {
  if (begin_ == end_) {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
      if (n < 0) {
        // A signal interrupted the call before any data came, so it is simply repeated.
        if (errno == EINTR) continue;
        return UpdateError::io_errno(errno);
      }
      // At the end of the file both positions become 0, and the read answers 0.
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
      break;
    }
  }
  const std::size_t n = std::min(size, end_ - begin_);
  std::memcpy(buffer, buffer_ + begin_, n);
  begin_ += n;
  return n;
}

Result<std::size_t> InflateSource::read(char* buffer, std::size_t size) {
  if (size == 0) return std::size_t{0};
  while (!inflater_.ended()) {
    // The inflater reads directly from `input_`, so the buffer is refilled only once its bytes are
    // used up.
    if (inflater_.needs_input() && !input_ended_) {
      auto n = inner_.read(input_.get(), 64 * 1024);
      if (!n.ok()) return n.error();
      if (*n == 0) input_ended_ = true;
      inflater_.set_input(std::string_view(input_.get(), *n));
    }
    auto out = inflater_.inflate_into(buffer, size);
    if (!out.ok()) return out.error();
    // No output may just mean that header bytes were consumed. Returning 0 then would look like
    // the end, so the loop goes on.
    if (*out > 0) return out;
    if (inflater_.needs_input() && input_ended_) return inflater_.finish().error();
  }
  return std::size_t{0};
}

}  // namespace patchcore::objects
