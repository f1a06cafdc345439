// The full plan: every file of the latest manifest through the application of the
// manifest, the files the skipped releases removed deleted, then version.ini.
#include "patchcore/text/text.h"
#include "patchcore/update/engine.h"

namespace patchcore::update {

Result<Version> apply_full_plan(const UpdateContext& ctx, const CacheDirs& dirs, const Latest& latest,
                                const TargetIndex& target,
                                const std::optional<InstalledVersion>& installed, const std::vector<Release>& releases) {
  // The list is complete before apply_manifest runs, so a failed fetch or an unsafe path ends the
  // run while the game files are still untouched.
  std::vector<ignore::SafePath> deletions;
  if (installed && installed->cliver != 0 && installed->cliver < latest.cliver) {
    std::set<std::string> seen;
    // Counted in 64 bits, since a 32-bit counter could never pass a latest cliver of 4294967295.
    for (std::uint64_t c = static_cast<std::uint64_t>(installed->cliver) + 1; c <= latest.cliver; ++c) {
      const auto cliver = static_cast<std::uint32_t>(c);
      const Release* given = nullptr;
      // Releases already fetched are reused; collect_releases may have stopped early, so the
      // others are fetched below.
      for (const Release& r : releases) {
        if (r.cliver == cliver) given = &r;
      }
      std::optional<Release> fetched;
      if (!given) {
        auto r = fetch_release(ctx, cliver);
        if (!r.ok()) {
          if (r.error().is(UpdateErrorKind::NotFound)) {
            // A missing release document: this run deletes nothing.
            deletions.clear();
            break;
          }
          return r.error();
        }
        fetched = std::move(*r);
        given = &*fetched;
      }
      for (const std::string& path : given->deleted) {
        auto safe = ignore::safe_relative_path(path);
        if (!safe.ok()) return safe.error();
        const std::string lower = text::lower_ascii(safe->text);
        // A file removed by release 6 and brought back by release 7 is in the target and must
        // stay. The seen set keeps a path listed by several releases from being deleted twice.
        if (is_protected_file(safe->text) || ctx.ignore->is_ignored(safe->text, false) ||
            target.holds_ignoring_case(lower) || !seen.insert(lower).second) {
          continue;
        }
        deletions.push_back(std::move(*safe));
      }
    }
  }
  auto report = apply_manifest(ctx, dirs, target, latest);
  if (!report.ok()) return report.error();
  // Even with nothing repaired, the deletions and the version file still change the folder, so the
  // game check and the injected stop are made here.
  if (report->repaired.empty()) {
    if (ctx.is_game_running()) return UpdateError::game_running();
    if (ctx.fail_after && *ctx.fail_after == 0) return UpdateError::injected();
  }
  for (const ignore::SafePath& gone : deletions) PATCHCORE_TRY(delete_file(ctx.game_dir, gone.path()));
  // Last, so that a run stopped during the deletions leaves the old version recorded and the next
  // run plans from it again.
  PATCHCORE_TRY(record_version(ctx, latest.version, latest.cliver));
  ctx.progress(Progress::finished(latest.cliver, latest.version));
  return latest.version;
}

}  // namespace patchcore::update
