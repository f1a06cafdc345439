#pragma once
// Streams of bytes that a verified write copies: archive ranges, decoders, memory slices
// and downloaded files. A read answers the count read (0 at the end) or the error that
// stopped it, which passes through unchanged (a network failure stays a network failure).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "patchcore/error/update_error.h"
#include "patchcore/objects/inflater.h"

namespace patchcore::objects {

class ByteSource {
public:
  virtual ~ByteSource() = default;
  virtual Result<std::size_t> read(char* buffer, std::size_t size) = 0;
};

// A slice of memory.
class MemorySource final : public ByteSource {
public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  Result<std::size_t> read(char* buffer, std::size_t size) override;

private:
  std::string_view bytes_;
};

// At most `limit` bytes of another source.
class LimitedSource final : public ByteSource {
public:
  LimitedSource(ByteSource& inner, std::uint64_t limit) : inner_(inner), left_(limit) {}
  Result<std::size_t> read(char* buffer, std::size_t size) override;

private:
  ByteSource& inner_;
  std::uint64_t left_;
};

// A file on disk, read through an 8 KiB buffer.
class FileSource final : public ByteSource {
public:
  ~FileSource() override;
  Status open(const std::filesystem::path& path);
  Result<std::size_t> read(char* buffer, std::size_t size) override;

private:
  int fd_ = -1;
  char buffer_[8192];
  std::size_t begin_ = 0, end_ = 0;
};

// Inflates a raw deflate stream (ZIP method 8) or one gzip member over another source.
// Damaged data, a bad trailer or a stream cut short are read errors.
class InflateSource final : public ByteSource {
public:
  using Format = Inflater::Format;
  InflateSource(ByteSource& inner, Format format) : inner_(inner), inflater_(format) {}
  Result<std::size_t> read(char* buffer, std::size_t size) override;

private:
  ByteSource& inner_;
  Inflater inflater_;
  bool input_ended_ = false;
  std::unique_ptr<char[]> input_ = std::make_unique<char[]>(64 * 1024);
};

}  // namespace patchcore::objects
