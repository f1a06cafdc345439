#pragma once
// The steps of the update and verify runs. The launcher calls only update/update.h; the
// steps are public so that each can be tested alone.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "patchcore/documents/records.h"
#include "patchcore/fileio/batch_sync.h"
#include "patchcore/fileio/open_folder.h"
#include "patchcore/fullzip/full_archive.h"
#include "patchcore/ignore/safe_path.h"
#include "patchcore/objects/verified_write.h"
#include "patchcore/release/version_ini.h"
#include "patchcore/text/text.h"
#include "patchcore/update/context.h"

namespace patchcore::update {

// The run's working folders below "launcher_cache".
struct CacheDirs {
  std::filesystem::path cache_dir, staging_dir, download_dir, run_staging, run_download;
};

// Empties "staging" and "download" of an earlier run and picks this run's name.
CacheDirs prepare_cache_dirs(const std::filesystem::path& game_dir);
// Removes this run's folders, then the emptied parents. Never fails.
void clean_cache_dirs(const CacheDirs& dirs);
void clear_dir_contents(const std::filesystem::path& folder);

struct TargetFile {
  ignore::SafePath path;
  ExpectedEntry expected;
};

// The lookups go through `files`, whose elements stay in place when the index is moved; a
// copy would point into the original's, so there is none. One table serves both lookups:
// no two texts of an index differ only in ASCII case, so the one a text finds ignoring
// case is the only one it can equal. The table is sorted rather than hashed: sorting runs
// on every core and allocates nothing per file, where filling a hash table took one
// thread a node per file.
struct TargetIndex {
  TargetIndex() = default;
  TargetIndex(TargetIndex&&) = default;
  TargetIndex& operator=(TargetIndex&&) = default;
  TargetIndex(const TargetIndex&) = delete;
  TargetIndex& operator=(const TargetIndex&) = delete;

  std::vector<TargetFile> files;             // manifest path order
  std::vector<const TargetFile*> by_folded;  // the same files in the order of their texts with case ignored

  // The file of exactly this normalised text, or null.
  const TargetFile* find(std::string_view text) const {
    const TargetFile* f = find_ignoring_case(text);
    return f && f->path.text == text ? f : nullptr;
  }
  // Whether a file's text equals this one with ASCII case ignored.
  bool holds_ignoring_case(std::string_view text) const { return find_ignoring_case(text) != nullptr; }
  // The listed sizes summed, saturating.
  std::uint64_t total_size() const;

private:
  const TargetFile* find_ignoring_case(std::string_view text) const;
};

// Takes a manifest's files over (call with std::move(manifest.files)): their texts and
// digests move into the index, which is all that is left of them.
Result<TargetIndex> build_target_index(std::vector<ManifestFile> files);

// A manifest with the index built from it: a run parses each manifest once and indexes
// it once. The manifest's files live on in the index only.
struct IndexedManifest {
  Manifest manifest;
  TargetIndex index;
};

struct LatestDocuments {
  Latest latest;
  Manifest manifest;
  TargetIndex index;
};

Result<LatestDocuments> fetch_latest(const UpdateContext& ctx);
Result<Release> fetch_release(const UpdateContext& ctx, std::uint32_t cliver);
Result<IndexedManifest> fetch_manifest(const UpdateContext& ctx, std::uint32_t cliver);

// Writes "version.ini" once everything it names is on the disk: the file system of the
// game folder is synced first, so no renamed or deleted file of the release can be lost
// while the version file already names it.
Status record_version(const UpdateContext& ctx, const Version& version, std::uint32_t cliver);

// "version.ini" and everything below "launcher_cache" (ASCII case ignored).
bool is_protected_file(std::string_view path_text);

struct Plan {
  struct UpToDate {};
  struct Chain {
    std::vector<Release> releases;
  };
  struct Full {};  // every file of the target manifest
  std::variant<UpToDate, Chain, Full> choice;
};

// `full_size`: the sizes of the latest manifest's files summed (TargetIndex::total_size).
Plan choose_plan(const std::optional<InstalledVersion>& installed, const Latest& latest,
                 const std::vector<Release>& releases, std::uint64_t full_size);

// --- Application of a manifest ---

struct StagedFile {
  ignore::SafePath path;
  std::filesystem::path staged_path;
};

struct CommitProgress {
  const UpdateContext* ctx = nullptr;
  std::uint64_t done = 0;
  std::uint64_t total = 0;
};

// Brings every file of the target index that is neither protected nor ignored to its
// listed content.
Result<VerifyReport> apply_manifest(const UpdateContext& ctx, const CacheDirs& dirs, const TargetIndex& target,
                                    const Latest& latest);
Status commit_staged_file(CommitProgress& progress, const StagedFile& file);
Status delete_file(const std::filesystem::path& game_dir, const std::filesystem::path& relative);

bool file_is_current(const fileio::OpenFolder& game_dir, const ignore::SafePath& path,
                     const ExpectedEntry& expected);
// Nothing for a protected or ignored path; the staged file when it is what the index lists.
Result<std::optional<StagedFile>> check_staged_file(const ignore::IgnoreRules& rules,
                                                    const std::filesystem::path& folder,
                                                    const TargetIndex& index, const std::string& relative);

// Extracts an archive on disk below `target`; the normalised texts written, archive order.
Result<std::vector<std::string>> install_local_full_zip(const std::filesystem::path& archive,
                                                        const std::filesystem::path& target);

// --- Plans ---

Result<Version> apply_full_plan(const UpdateContext& ctx, const CacheDirs& dirs, const Latest& latest,
                                const TargetIndex& target, const std::optional<InstalledVersion>& installed,
                                const std::vector<Release>& releases);

struct StagedStep {
  std::vector<StagedFile> files;
  std::vector<ignore::SafePath> deletions;
  std::uint32_t cliver = 0;
  Version version;
};

Result<Version> run_patch_chain(const UpdateContext& ctx, const CacheDirs& dirs,
                                const std::vector<Release>& releases, const InstalledVersion& installed,
                                const Manifest& latest_manifest, const TargetIndex& latest_index,
                                const Latest& latest);
// `batch` was opened before the first release was staged; it makes them all durable.
Result<Version> commit_patch_chain(const UpdateContext& ctx, std::vector<StagedStep>& steps,
                                   const Manifest& latest_manifest, fileio::BatchSync& batch);


}  // namespace patchcore::update
