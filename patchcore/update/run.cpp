/*
 * Carries out the two runs, update and verify, from the first report to the last. Both refuse to
 * start while the game runs, prepare the cache folders, and fetch the latest documents. The update
 * then ends at once, follows a chain of patches or applies the full manifest, as choose_plan
 * decides; the verify applies the manifest unless a newer version is installed. A guard created
 * right after the folders cleans them up on every later return.
 */
#include "patchcore/text/text.h"
#include "patchcore/update/engine.h"
#include "patchcore/update/update.h"

namespace patchcore::update {

namespace {

// Removes the run's working folders on every way out.
struct CacheGuard {
  // Only a reference, so the CacheDirs must be declared before the guard and outlive it.
  const CacheDirs& dirs;
  ~CacheGuard() { clean_cache_dirs(dirs); }
};

// The releases after the installed one, while a patch chain can still beat half the
// full size.
Result<std::vector<Release>> collect_releases(const UpdateContext& ctx, const InstalledVersion& installed,
                                              const LatestDocuments& docs) {
  const std::uint64_t full_size = docs.index.total_size();
  std::vector<Release> releases;
  std::uint64_t patch_total = 0;
  for (std::uint64_t c = static_cast<std::uint64_t>(installed.cliver) + 1; c <= docs.latest.cliver; ++c) {
    auto r = fetch_release(ctx, static_cast<std::uint32_t>(c));
    if (!r.ok()) {
      // A missing release is no error here: the shortened list fails the count in choose_plan,
      // which then picks the full plan.
      if (r.error().is(UpdateErrorKind::NotFound)) break;
      return r.error();
    }
    if (!r->patch) break;
    patch_total = text::saturating_add(patch_total, r->patch->size);
    releases.push_back(std::move(*r));
    // The same limit as in choose_plan. Further patches can only raise the sum, so fetching them
    // would be wasted: with a full size of 100, patches of 30 and 25 make 110 and end the loop.
    if (patch_total >= (1ull << 63) || patch_total * 2 >= full_size) break;
  }
  return releases;
}

}  // namespace

Result<Version> run_update(const UpdateContext& ctx) {
  ctx.progress(Progress::checking());
  if (ctx.is_game_running()) return UpdateError::game_running();
  const CacheDirs dirs = prepare_cache_dirs(ctx.game_dir);
  CacheGuard guard{dirs};
  const std::optional<InstalledVersion> installed = release::read_version_ini(ctx.game_dir);
  auto docs = fetch_latest(ctx);
  if (!docs.ok()) return docs.error();
  // An installed version newer than the latest is also left as it is, and reported as the result.
  if (installed && installed->cliver >= docs->latest.cliver) {
    ctx.progress(Progress::finished(installed->cliver, installed->version));
    return installed->version;
  }
  std::vector<Release> releases;
  if (installed) {
    auto collected = collect_releases(ctx, *installed, *docs);
    if (!collected.ok()) return collected.error();
    releases = std::move(*collected);
  }
  Plan plan = choose_plan(installed, docs->latest, releases, docs->index.total_size());
  if (std::holds_alternative<Plan::UpToDate>(plan.choice)) {
    // choose_plan gives UpToDate only for an installed version; the test keeps the dereference
    // below valid should that change.
    if (!installed) return UpdateError::other("plano inconsistente");
    ctx.progress(Progress::finished(installed->cliver, installed->version));
    return installed->version;
  }
  if (std::holds_alternative<Plan::Full>(plan.choice)) {
    return apply_full_plan(ctx, dirs, docs->latest, docs->index, installed, releases);
  }
  if (!installed) return UpdateError::other("plano inconsistente");
  return run_patch_chain(ctx, dirs, std::get<Plan::Chain>(plan.choice).releases, *installed, docs->manifest,
                         docs->index, docs->latest);
}

Result<VerifyReport> verify_and_repair(const UpdateContext& ctx) {
  ctx.progress(Progress::checking());
  if (ctx.is_game_running()) return UpdateError::game_running();
  const CacheDirs dirs = prepare_cache_dirs(ctx.game_dir);
  CacheGuard guard{dirs};
  auto docs = fetch_latest(ctx);
  if (!docs.ok()) return docs.error();
  const std::optional<InstalledVersion> installed = release::read_version_ini(ctx.game_dir);
  // Unlike the update, an equal cliver goes on, since its files are what a verify must check. Only
  // a newer installation is left alone, with an empty report, because the manifest would turn its
  // files back.
  if (installed && installed->cliver > docs->latest.cliver) {
    ctx.progress(Progress::finished(installed->cliver, installed->version));
    return VerifyReport{};
  }
  auto report = apply_manifest(ctx, dirs, docs->index, docs->latest);
  if (!report.ok()) return report.error();
  // Both version and cliver must match; a missing version file counts as not current and is
  // written after the repair.
  const bool current = installed && installed->version == docs->latest.version && installed->cliver == docs->latest.cliver;
  if (!current) {
    // No file was replaced, yet version.ini is about to change, so the game check and the injected
    // stop apply here too.
    if (report->repaired.empty()) {
      if (ctx.is_game_running()) return UpdateError::game_running();
      if (ctx.fail_after && *ctx.fail_after == 0) return UpdateError::injected();
    }
    PATCHCORE_TRY(record_version(ctx, docs->latest.version, docs->latest.cliver));
  }
  ctx.progress(Progress::finished(docs->latest.cliver, docs->latest.version));
  return report;
}

}  // namespace patchcore::update
