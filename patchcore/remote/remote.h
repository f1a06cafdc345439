#pragma once
// Where the engine's bytes come from. Every operation takes a path relative to the update
// server's base and may be called from several threads at once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "patchcore/error/update_error.h"

namespace patchcore::remote {

// Receives the number of body bytes newly received; called on the calling thread. Bytes a
// retry receives again are not reported twice.
using OnBytes = std::function<void(std::uint64_t)>;

// Receives the bytes of a ranged read in order as they arrive, each byte once; its error
// stops the read and is the read's result.
using RangeSink = std::function<Status(std::string_view)>;

class Remote {
public:
  virtual ~Remote() = default;
  // The whole body (at most 64 MiB).
  virtual Result<std::string> fetch(std::string_view path, const OnBytes& on_bytes) const = 0;
  // The whole body when it has at most `limit` bytes. Of a longer body only the first
  // `limit` + 1 bytes are read, and those come back: the caller sees that it is too large
  // without the rest ever crossing the network.
  virtual Result<std::string> fetch_at_most(std::string_view path, std::uint64_t limit) const = 0;
  // Streams the body into `dest` through "<dest>.part", renamed into place when complete.
  virtual Status fetch_to_writer(std::string_view path, const std::filesystem::path& dest,
                                 const OnBytes& on_bytes) const = 0;
  // Exactly `len` bytes from `start` of a file of `total` bytes.
  virtual Result<std::string> fetch_range(std::string_view path, std::uint64_t start, std::uint64_t len,
                                          std::uint64_t total) const = 0;
  // The same range streamed into `sink` without holding it in memory. A retry that reads
  // the range again hands on only what the sink has not had yet.
  virtual Status fetch_range_to(std::string_view path, std::uint64_t start, std::uint64_t len, std::uint64_t total,
                                const RangeSink& sink) const = 0;
  // A file whose size a signed document gives; large files come in parallel chunks.
  virtual Status download(std::string_view path, const std::filesystem::path& dest, std::uint64_t size,
                          const OnBytes& on_bytes) const = 0;
};

// "<path>.part": the name with ".part" appended, nothing replaced.
std::filesystem::path part_path(const std::filesystem::path& path);

}  // namespace patchcore::remote
