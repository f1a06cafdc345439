/*
 * Keeps news files on disk under names built from their content hash, and gives the page relative
 * addresses for them. A lookup checks the stored bytes against the hash in the asset path; on a
 * miss, ensure_asset downloads, checks and stores them. Lookups and writes made through
 * ensure_asset and cached_asset_url run under the cache lock in NewsShared, while the download
 * does not. Pruning removes files that no current post names.
 */
#include "news_cache.h"

#include <set>

#include "patchcore/news/asset_path.h"
#include "read_file.h"
#include "write_atomic.h"

namespace launcher::news {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> file_name_of(std::string_view asset_path) {
  const auto name = patchcore::news::parse_asset_path(asset_path);
  if (!name) return std::nullopt;
  return std::string(name->hash) + "." + std::string(name->extension);
}

std::string page_address(const CachedAsset& asset) { return "cache/news/" + asset.file_name; }

}  // namespace

fs::path cache_folder(const fs::path& game_dir) { return game_dir / "launcher_cache" / "news"; }

// Takes no lock itself; the callers here hold the cache lock, since a failed check deletes the
// file.
std::optional<CachedAsset> load_cached_asset(const fs::path& cache, std::string_view asset_path, std::uint64_t limit) {
  const auto file_name = file_name_of(asset_path);
  if (!file_name) return std::nullopt;
  const fs::path path = cache / *file_name;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  // The size is compared first, so an oversized file is never read into memory. It is then removed
  // like one with a wrong hash, which lets the next ensure_asset fetch it afresh.
  auto bytes = size > limit ? std::nullopt : read_file(path);
  if (!bytes || !patchcore::news::asset_hash_matches(asset_path, *bytes)) {
    fs::remove(path, ec);
    return std::nullopt;
  }
  return CachedAsset{*file_name, path, std::move(*bytes)};
}

std::optional<CachedAsset> ensure_asset(const fs::path& cache, std::string_view asset_path,
                                        const patchcore::remote::Remote& remote, std::uint64_t limit,
                                        NewsShared& shared) {
  {
    std::lock_guard guard(shared.cache_lock());
    if (auto cached = load_cached_asset(cache, asset_path, limit)) return cached;
  }
  const auto file_name = file_name_of(asset_path);
  if (!file_name) return std::nullopt;
  // The lock is released during the download so that a slow server does not block other lookups.
  // Two threads may then fetch the same asset, but both results passed the same hash check, so the
  // second write does no harm.
  auto fetched = remote.fetch_at_most(asset_path, limit);
  if (!fetched.ok() || fetched->size() > limit || !patchcore::news::asset_hash_matches(asset_path, *fetched))
    return std::nullopt;
  std::lock_guard guard(shared.cache_lock());
  std::error_code ec;
  fs::create_directories(cache, ec);
  // A result from write_atomic means failure. The asset is then reported as absent although its
  // bytes arrived, because callers rely on the file being there.
  if (ec || write_atomic(cache / *file_name, *fetched)) return std::nullopt;
  return CachedAsset{*file_name, cache / *file_name, std::move(*fetched)};
}

std::optional<std::string> cached_asset_url(const fs::path& cache, std::string_view asset_path, NewsShared& shared) {
  std::lock_guard guard(shared.cache_lock());
  const auto cached = load_cached_asset(cache, asset_path, kImageLimit);
  if (!cached) return std::nullopt;
  return page_address(*cached);
}

std::optional<std::string> asset_url(const fs::path& cache, std::string_view asset_path,
                                     const patchcore::remote::Remote& remote, NewsShared& shared) {
  const auto asset = ensure_asset(cache, asset_path, remote, kImageLimit, shared);
  if (!asset) return std::nullopt;
  return page_address(*asset);
}

void prune_cache(const fs::path& cache, const std::vector<patchcore::NewsPost>& posts) {
  std::set<std::string> keep;
  // A path that does not parse adds nothing to the set, so it protects no file.
  const auto keep_asset = [&keep](std::string_view asset_path) {
    if (auto name = file_name_of(asset_path)) keep.insert(std::move(*name));
  };
  for (const auto& post : posts) {
    keep_asset(post.body);
    if (post.cover) keep_asset(*post.cover);
    for (const auto& [key, value] : post.assets) keep_asset(value);
  }
  std::error_code ec;
  fs::directory_iterator entries(cache, ec);
  if (ec) return;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    // The index is not named by any post and has to be spared explicitly. With an empty post list,
    // it is the only regular file that stays.
    if (name == "index.json" || keep.count(name) != 0) continue;
    std::error_code type_ec;
    if (entry.is_symlink(type_ec) || entry.is_directory(type_ec)) continue;
    fs::remove(entry.path(), type_ec);
  }
}

}  // namespace launcher::news
