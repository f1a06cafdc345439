#pragma once
// The full archive of the game on the update server, read in place by ranged requests:
// its central directory first, then single entries, streamed or cut out of a block of
// neighbouring entries fetched in one request. Every entry is verified while written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "patchcore/objects/byte_source.h"
#include "patchcore/objects/verified_write.h"
#include "patchcore/remote/remote.h"

namespace patchcore::fullzip {

struct EntryInfo {
  std::uint64_t stored_size = 0;
  std::uint64_t size = 0;
  std::uint64_t header_offset = 0;
  std::uint64_t name_len = 0;
  std::uint16_t method = 0;
};

struct CentralDirectory {
  std::string path;  // the archive's server path
  const remote::Remote* remote = nullptr;
  std::unordered_map<std::string, EntryInfo> entries;
  std::uint64_t size = 0;
};

// A sequential reader over [start, end) of a remote file, at most 8 MiB per request.
class RangeReader final : public objects::ByteSource {
public:
  RangeReader(const remote::Remote& remote, std::string path, std::uint64_t total, std::uint64_t start,
              std::uint64_t end)
      : remote_(remote), path_(std::move(path)), total_(total), next_(start), end_(end) {}
  Result<std::size_t> read(char* buffer, std::size_t size) override;
  // Reads exactly `n` bytes or fails (a short range is an invalid archive).
  Result<std::string> read_exact(std::size_t n);
  void set_end(std::uint64_t end) { end_ = end; }
  Status skip(std::uint64_t n);

private:
  const remote::Remote& remote_;
  std::string path_;
  std::uint64_t total_;
  std::uint64_t next_;
  std::uint64_t end_;
  std::string buffer_;
  std::size_t pos_ = 0;
};

Result<CentralDirectory> read_central_directory(const remote::Remote& remote, std::string path, std::uint64_t size);

// The bytes that hold an entry's local header and data, estimated from the directory.
std::optional<std::pair<std::uint64_t, std::uint64_t>> entry_range(const CentralDirectory& dir,
                                                                    const std::string& name);

Status install_entry(const CentralDirectory& dir, const std::string& name, const std::filesystem::path& dest,
                     const ExpectedEntry& expected, const objects::WriteProgress& progress);

// Writes the entry from an already fetched block that starts at `block_start` in the
// archive, or streams it when the block does not hold it whole.
Status install_from_block(const CentralDirectory& dir, std::string_view block, std::uint64_t block_start,
                          const std::string& name, const std::filesystem::path& dest, const ExpectedEntry& expected,
                          const objects::WriteProgress& progress);

}  // namespace patchcore::fullzip
