/*
 * Chooses, empties and removes the working folders of an update run inside the game folder.
 * Preparing clears leftovers and picks a name for this run, without creating its folders; cleaning
 * deletes that run's folders and then the shared ones if they are empty. File system errors are
 * ignored throughout.
 */
#include <unistd.h>

#include <chrono>

#include "patchcore/update/engine.h"

namespace patchcore::update {

namespace fs = std::filesystem;

void clear_dir_contents(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (const fs::directory_entry& entry : it) {
    std::error_code e;
    // A link is removed as such, so nothing in the folder it points to is touched.
    if (entry.is_symlink(e) || !entry.is_directory(e)) {
      fs::remove(entry.path(), e);
    } else {
      fs::remove_all(entry.path(), e);
    }
  }
}

CacheDirs prepare_cache_dirs(const fs::path& game_dir) {
  CacheDirs d;
  d.cache_dir = game_dir / "launcher_cache";
  d.staging_dir = d.cache_dir / "staging";
  d.download_dir = d.cache_dir / "download";
  clear_dir_contents(d.staging_dir);
  clear_dir_contents(d.download_dir);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  const std::string first = std::to_string(ms < 0 ? 0 : ms) + "-" + std::to_string(::getpid());
  std::string name = first;
  // Clearing may have left something behind, so the name is tested in both folders. symlink_status
  // also sees a dangling link.
  const auto taken = [&](const std::string& n) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(d.staging_dir / n, ec)) || fs::exists(fs::symlink_status(d.download_dir / n, ec));
  };
  for (std::uint64_t n = 1; taken(name); ++n) name = first + "-" + std::to_string(n);
  d.run_staging = d.staging_dir / name;
  d.run_download = d.download_dir / name;
  return d;
}

void clean_cache_dirs(const CacheDirs& d) {
  std::error_code ec;
  fs::remove_all(d.run_staging, ec);
  fs::remove_all(d.run_download, ec);
  // The parent comes last, since it can be empty only after the other two are gone.
  for (const fs::path* p : {&d.staging_dir, &d.download_dir, &d.cache_dir}) {
    if (fs::is_directory(*p, ec) && fs::is_empty(*p, ec)) fs::remove(*p, ec);
  }
}

}  // namespace patchcore::update
