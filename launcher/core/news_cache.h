#pragma once
// The news cache "launcher_cache/news" in the game folder: the last valid index and the
// content-addressed news files, each named "<sha256>.<ext>" and used only while its bytes
// hash to that name. The page loads cached images as "cache/news/<name>".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "news_shared.h"
#include "patchcore/documents/records.h"
#include "patchcore/remote/remote.h"

namespace launcher::news {

inline constexpr std::uint64_t kIndexLimit = 1048576;
inline constexpr std::uint64_t kImageLimit = 2097152;
inline constexpr std::uint64_t kBodyLimit = 524288;

std::filesystem::path cache_folder(const std::filesystem::path& game_dir);

struct CachedAsset {
  std::string file_name;
  std::filesystem::path path;
  std::string bytes;
};

// The cached file of an asset path when it fits the limit and matches its hash; a file
// that fails either check is deleted. The caller holds the cache lock.
std::optional<CachedAsset> load_cached_asset(const std::filesystem::path& cache, std::string_view asset_path,
                                             std::uint64_t limit);

// The cached file, or else the file fetched from the update server, checked and written
// to the cache. Takes the cache lock for the look-up and for the write, never while fetching.
std::optional<CachedAsset> ensure_asset(const std::filesystem::path& cache, std::string_view asset_path,
                                        const patchcore::remote::Remote& remote, std::uint64_t limit,
                                        NewsShared& shared);

// "cache/news/<name>" of an image already cached and valid; never downloads.
std::optional<std::string> cached_asset_url(const std::filesystem::path& cache, std::string_view asset_path,
                                            NewsShared& shared);
// The same, downloading the image when it is not cached yet.
std::optional<std::string> asset_url(const std::filesystem::path& cache, std::string_view asset_path,
                                     const patchcore::remote::Remote& remote, NewsShared& shared);

// Deletes every file in the cache folder that none of the posts needs ("index.json",
// folders and symbolic links stay). The caller holds the cache lock.
void prune_cache(const std::filesystem::path& cache, const std::vector<patchcore::NewsPost>& posts);

}  // namespace launcher::news
