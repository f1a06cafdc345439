#pragma once
// The full archive of the game on the update server, read in place by ranged requests:
// its central directory first, then single entries streamed on their own or as they pass
// in a block of neighbouring entries fetched in one request. Every entry is verified
// while written, and no entry is ever held whole in memory.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

Result<CentralDirectory> read_central_directory(const remote::Remote& remote, std::string path, std::uint64_t size);

// The bytes that hold an entry's local header and data, estimated from the directory.
std::optional<std::pair<std::uint64_t, std::uint64_t>> entry_range(const CentralDirectory& dir,
                                                                    const std::string& name);

// Streams one entry into `dest` in ranged requests of at most 8 MiB.
Status install_entry(const CentralDirectory& dir, const std::string& name, const std::filesystem::path& dest,
                     const ExpectedEntry& expected, const objects::WriteProgress& progress);

// One entry of a block and what its installation reports: the bytes written and its end.
struct BlockEntry {
  const std::string* name = nullptr;
  std::filesystem::path dest;
  const ExpectedEntry* expected = nullptr;
  objects::WriteProgress progress;
  std::function<void()> done;
};

// Fetches [start, end) of the archive in one ranged request and installs the entries, in
// the given (archive) order, from the bytes as they pass. An entry the block does not hold
// whole is streamed on its own afterwards. Once `stop` is set no further entry starts.
Status install_block(const CentralDirectory& dir, std::uint64_t start, std::uint64_t end,
                     const std::vector<BlockEntry>& entries, const std::atomic<bool>& stop);

}  // namespace patchcore::fullzip
