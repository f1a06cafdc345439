#include "patchcore/objects/byte_source.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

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
        if (errno == EINTR) continue;
        return UpdateError::io_errno(errno);
      }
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

struct InflateSource::State {
  z_stream z{};
  bool ready = false;
  bool finished = false;
  bool input_ended = false;
  char input[64 * 1024];
};

InflateSource::InflateSource(ByteSource& inner, Format format) : inner_(inner), state_(std::make_unique<State>()) {
  const int bits = format == Format::RawDeflate ? -15 : 15 + 16;
  state_->ready = inflateInit2(&state_->z, bits) == Z_OK;
}

InflateSource::~InflateSource() {
  if (state_->ready) inflateEnd(&state_->z);
}

Result<std::size_t> InflateSource::read(char* buffer, std::size_t size) {
  State& s = *state_;
  if (!s.ready) return UpdateError::io_message("falha ao iniciar o descompressor");
  if (s.finished || size == 0) return std::size_t{0};
  s.z.next_out = reinterpret_cast<Bytef*>(buffer);
  s.z.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
  while (s.z.avail_out > 0) {
    if (s.z.avail_in == 0 && !s.input_ended) {
      auto n = inner_.read(s.input, sizeof s.input);
      if (!n.ok()) return n.error();
      if (*n == 0) {
        s.input_ended = true;
      } else {
        s.z.next_in = reinterpret_cast<Bytef*>(s.input);
        s.z.avail_in = static_cast<uInt>(*n);
      }
    }
    const uInt before = s.z.avail_out;
    const int rc = inflate(&s.z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      s.finished = true;
      break;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      return UpdateError::io_message(std::string("dados comprimidos corrompidos: ") + (s.z.msg ? s.z.msg : "?"));
    }
    if (s.z.avail_out == before && s.z.avail_in == 0 && s.input_ended) {
      return UpdateError::io_message("dados comprimidos terminaram antes do fim");
    }
    if (s.z.avail_out < before) break;  // hand out what is there
  }
  return size - s.z.avail_out;
}

}  // namespace patchcore::objects
