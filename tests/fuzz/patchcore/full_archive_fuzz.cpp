// The full archive read in place by ranged requests: its central directory (ZIP and ZIP64
// records), then each small entry installed by streaming and from a fetched block, stored
// or deflated, through the verified write. Entries are written under a scratch folder.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "MemoryRemote.h"
#include "patchcore/fullzip/full_archive.h"

namespace {

// Bounds the disk work of one input: a few entries of a few KiB each.
constexpr std::size_t kMaxEntries = 8;
constexpr std::uint64_t kMaxEntrySize = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace patchcore;
  patchtest::MemoryRemote remote;
  remote.files["full/full.zip"] = std::string(reinterpret_cast<const char*>(data), size);
  auto dir = fullzip::read_central_directory(remote, "full/full.zip", size);
  if (!dir.ok()) return 0;

  std::vector<std::string> names;
  for (const auto& [name, entry] : dir->entries)
    if (entry.size <= kMaxEntrySize) names.push_back(name);
  std::sort(names.begin(), names.end());
  names.resize(std::min(names.size(), kMaxEntries));

  const auto dest = fuzz::ScratchFolder::root() / "entry";
  const std::string_view whole(remote.files["full/full.zip"]);
  for (const std::string& name : names) {
    const ExpectedEntry expected{std::string(64, '0'), dir->entries.at(name).size};
    (void)fullzip::install_entry(*dir, name, dest, expected, nullptr);
    const auto range = fullzip::entry_range(*dir, name);
    if (!range || range->first > range->second) continue;
    const std::string_view block = whole.substr(range->first, range->second - range->first);
    (void)fullzip::install_from_block(*dir, block, range->first, name, dest, expected, nullptr);
  }
  return 0;
}
