// The patch chain: every release's patch archive is downloaded, checked, unpacked and its
// files checked against that release's manifest before the game folder is touched; then
// the releases are committed one by one, version.ini after each.
#include <tbb/parallel_for.h>

#include "patchcore/fileio/output_file.h"
#include "patchcore/scan/hash_file.h"
#include "patchcore/text/text.h"
#include "patchcore/update/engine.h"

namespace patchcore::update {

namespace fs = std::filesystem;

namespace {

struct FallBack {};  // the chain cannot serve: the full plan runs instead

// Checks every unpacked file on the thread pool; the first error in path order wins.
Result<std::vector<StagedFile>> check_unpacked(const UpdateContext& ctx, const fs::path& folder,
                                               const TargetIndex& index, const std::vector<std::string>& written) {
  // One slot per file, sized beforehand: each task fills only its own, so no lock is needed.
  std::vector<std::optional<Result<std::optional<StagedFile>>>> results(written.size());
  tbb::parallel_for(std::size_t{0}, written.size(), [&](std::size_t i) {
    results[i].emplace(check_staged_file(*ctx.ignore, folder, index, written[i]));
  });
  std::vector<StagedFile> staged;
  // Reading the slots in list order makes the reported error independent of which task finished
  // first.
  for (auto& r : results) {
    if (!r->ok()) return r->error();
    // An empty value is a protected or ignored file, which is simply not staged.
    if (r->value()) staged.push_back(std::move(*r->value()));
  }
  return staged;
}

// Prepares one release; a FallBack when its patch lacks a file the release changed.
std::variant<StagedStep, UpdateError, FallBack> prepare_step(const UpdateContext& ctx, const CacheDirs& dirs,
                                                             const Release& r, const TargetIndex& previous,
                                                             const TargetIndex& latest_index,
                                                             TargetIndex& release_index, std::uint64_t& done,
                                                             std::uint64_t total) {
  if (!r.patch) return UpdateError::other("release " + std::to_string(r.cliver) + " sem patch");
  const ZipRef& patch = *r.patch;
  ctx.progress(Progress::downloading(patch.name, done, total));
  const fs::path archive = dirs.run_download / (std::to_string(r.cliver) + ".zip");
  std::uint64_t received = 0;
  const remote::OnBytes on_bytes = [&](std::uint64_t n) {
    received = text::saturating_add(received, n);
    // `received` is held to the patch's declared size, so this release cannot show more than its
    // share of the total.
    ctx.progress(Progress::downloading(patch.name, done + std::min(received, patch.size), total));
  };
  if (Status st = ctx.remote->download("zips/" + patch.name, archive, patch.size, on_bytes); !st.ok()) {
    return st.error();
  }
  // Advances by the declared size, the same figure that went into `total`, so the next release
  // starts at the right place.
  done = text::saturating_add(done, patch.size);
  ctx.progress(Progress::downloading(patch.name, done, total));
  auto hash = scan::hash_file(archive);
  if (!hash.ok()) return hash.error();
  // Checked before unpacking, so that nothing is extracted from an archive that differs from the
  // release record.
  if (hash->sha256 != patch.sha256 || hash->size != patch.size) return UpdateError::hash_mismatch(patch.name);

  const fs::path folder = dirs.run_staging / std::to_string(r.cliver);
  auto written = install_local_full_zip(archive, folder);
  if (!written.ok()) return written.error();
  // Removed as soon as it is unpacked, so a long chain does not keep both the archives and their
  // contents on the disk.
  fileio::remove_quietly(archive);

  auto manifest = fetch_manifest(ctx, r.cliver);
  if (!manifest.ok()) return manifest.error();
  // The manifest must carry the version the release record names, or files of one release could be
  // recorded under another version.
  if (!(manifest->manifest.version == r.version)) return UpdateError::bad_signature();
  // Handed out to the caller, which compares the next release against it.
  release_index = std::move(manifest->index);

  auto staged = check_unpacked(ctx, folder, release_index, *written);
  if (!staged.ok()) return staged.error();

  // Coverage: every file this release changed must have come in its patch.
  std::set<std::string> staged_paths;
  for (const StagedFile& f : *staged) staged_paths.insert(f.path.text);
  for (const TargetFile& f : release_index.files) {
    if (is_protected_file(f.path.text) || ctx.ignore->is_ignored(f.path.text, false)) continue;
    const TargetFile* before = previous.find(f.path.text);
    // A file with the same size and hash in the preceding release may be missing from the patch.
    // One whose hash went from A to B must have been staged.
    if (before && before->expected.size == f.expected.size && before->expected.sha256 == f.expected.sha256) {
      continue;
    }
    // Not an error: the full plan can obtain the missing file by other means.
    if (!staged_paths.count(f.path.text)) return FallBack{};
  }

  StagedStep step;
  step.files = std::move(*staged);
  step.cliver = r.cliver;
  step.version = r.version;
  for (const std::string& path : r.deleted) {
    auto safe = ignore::safe_relative_path(path);
    if (!safe.ok()) return safe.error();
    // Compared without case, so that deleting "Data/A.txt" does not hit a listed "data/a.txt"
    // where both names mean one file.
    const std::string lower = text::lower_ascii(safe->text);
    // A path that this release or the latest one still lists is kept, even if the record names it
    // as deleted.
    if (is_protected_file(safe->text) || ctx.ignore->is_ignored(safe->text, false) ||
        release_index.holds_ignoring_case(lower) || latest_index.holds_ignoring_case(lower)) {
      continue;
    }
    step.deletions.push_back(std::move(*safe));
  }
  return step;
}

}  // namespace

// Nothing in the game folder changes until the sync and the checks have passed. Then each release
// is completed in turn: deletions, files, version. The progress count spans the whole chain, so
// `fail_after` counts files across releases too.
Result<Version> commit_patch_chain(const UpdateContext& ctx, std::vector<StagedStep>& steps,
                                   const Manifest& latest_manifest, fileio::BatchSync& batch) {
  CommitProgress progress{&ctx, 0, 0};
  for (const StagedStep& s : steps) progress.total += s.files.size();
  // Every release's unpacked files reach the disk before the first of them is moved.
  PATCHCORE_TRY(batch.finish());
  if (ctx.is_game_running()) return UpdateError::game_running();
  if (ctx.fail_after && *ctx.fail_after == 0) return UpdateError::injected();
  for (const StagedStep& step : steps) {
    // A release committed again after an interruption passes this step, since delete_file accepts
    // files that are already gone.
    for (const ignore::SafePath& gone : step.deletions) PATCHCORE_TRY(delete_file(ctx.game_dir, gone.path()));
    for (const StagedFile& file : step.files) PATCHCORE_TRY(commit_staged_file(progress, file));
    // Recorded last: if the run breaks off inside a release, version.ini still names the one
    // before it and the unfinished release is not taken for installed.
    PATCHCORE_TRY(record_version(ctx, step.version, step.cliver));
  }
  ctx.progress(Progress::finished(latest_manifest.cliver, latest_manifest.version));
  return latest_manifest.version;
}

// Prepares all releases before committing any, so an error or a fallback during preparation leaves
// the game files as they were. `releases` must run from the oldest to the newest, because each is
// compared with the index of the one before, starting from the installed version.
Result<Version> run_patch_chain(const UpdateContext& ctx, const CacheDirs& dirs, const std::vector<Release>& releases,
                                const InstalledVersion& installed, const Manifest& latest_manifest,
                                const TargetIndex& latest_index, const Latest& latest) {
  const auto fall_back = [&]() -> Result<Version> {
    std::error_code ec;
    // The releases unpacked so far are of no use to the full plan, so their folders are cleared
    // before it starts in the same staging area.
    for (const Release& r : releases) fs::remove_all(dirs.run_staging / std::to_string(r.cliver), ec);
    return apply_full_plan(ctx, dirs, latest, latest_index, installed, releases);
  };

  auto installed_manifest = fetch_manifest(ctx, installed.cliver);
  if (!installed_manifest.ok()) {
    // Only a manifest that is not there leads to the full plan; other errors end the run.
    if (installed_manifest.error().is(UpdateErrorKind::NotFound)) return fall_back();
    return installed_manifest.error();
  }
  TargetIndex previous = std::move(installed_manifest->index);

  std::uint64_t total = 0, done = 0;
  // A release without a patch adds nothing here; prepare_step turns it into an error.
  for (const Release& r : releases) total = text::saturating_add(total, r.patch ? r.patch->size : 0);

  // Opened before anything is staged: a write-back that fails while the releases are
  // unpacked is then reported by the sync that makes them durable.
  fileio::BatchSync batch(ctx.game_dir);
  std::vector<StagedStep> steps;
  for (const Release& r : releases) {
    TargetIndex release_index;
    auto prepared = prepare_step(ctx, dirs, r, previous, latest_index, release_index, done, total);
    // Can happen at a late release too. The steps collected before it are then discarded, none of
    // them having been committed.
    if (std::holds_alternative<FallBack>(prepared)) return fall_back();
    if (auto* e = std::get_if<UpdateError>(&prepared)) return *e;
    steps.push_back(std::move(std::get<StagedStep>(prepared)));
    // Moved only after the step is stored; from now on this release is what the next one is
    // measured against.
    previous = std::move(release_index);
  }
  return commit_patch_chain(ctx, steps, latest_manifest, batch);
}

}  // namespace patchcore::update
