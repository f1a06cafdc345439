// The server's documents as the runs fetch them, and the rules that tie each document to
// its place: a document that contradicts the others is treated like a bad signature.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <algorithm>

#include "patchcore/text/text.h"
#include "patchcore/update/engine.h"

namespace patchcore::update {

namespace {

const remote::OnBytes kNoProgress = [](std::uint64_t) {};

// A record comes out only after open_signed has taken the bytes with ctx.key, so callers are left
// to check what a signature cannot tell: whether the document belongs at the path it came from.
// Fetch errors pass through unchanged, which lets callers tell NotFound apart. ctx.remote and
// ctx.key must both be set.
template <class R>
Result<R> fetch_signed(const UpdateContext& ctx, const std::string& path) {
  auto bytes = ctx.remote->fetch(path, kNoProgress);
  if (!bytes.ok()) return bytes.error();
  return sign::open_signed<R>(std::move(*bytes), *ctx.key);
}

// An archive name must be one plain file name on the server.
Status check_archive_name(const std::string& name) {
  auto safe = ignore::safe_relative_path(name);
  if (!safe.ok()) return safe.error();
  // A safe relative path may still lie in a folder, so "a/b.zip" has to be refused here; the
  // normalised text is searched, not the raw name.
  if (safe->text.find('/') != std::string::npos) return UpdateError::unsafe_path(name);
  return success();
}

// Uppercase digits fail too, so each digest has a single spelling in the index.
bool is_lower_hex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

// Only the first path component is compared with the folder name. Without a slash, find gives npos
// and substr keeps the whole text, so "launcher_cache" itself is protected as well.
// "sub/version.ini" is not.
bool is_protected_file(std::string_view path_text) {
  return text::equals_ascii_nocase(path_text, "version.ini") ||
         text::equals_ascii_nocase(path_text.substr(0, path_text.find('/')), "launcher_cache");
}

std::uint64_t TargetIndex::total_size() const {
  std::uint64_t total = 0;
  // Saturating matters for choose_plan: a wrapped sum would look like a small full size and rule
  // out a patch chain.
  for (const TargetFile& f : files) total = text::saturating_add(total, f.expected.size);
  return total;
}

// The search relies on by_folded being sorted by the same compare_ascii_nocase. lower_bound gives
// the first text not below the wanted one, which may be a different text, hence the equality test
// afterwards.
const TargetFile* TargetIndex::find_ignoring_case(std::string_view text) const {
  const auto it = std::lower_bound(by_folded.begin(), by_folded.end(), text, [](const TargetFile* f, std::string_view t) {
    return text::compare_ascii_nocase(f->path.text, t) < 0;
  });
  return it != by_folded.end() && text::equals_ascii_nocase((*it)->path.text, text) ? *it : nullptr;
}

Result<TargetIndex> build_target_index(std::vector<ManifestFile> files) {
  // The entries are checked and moved on every core, straight into their places, and
  // sorted case-blind on every core; the faults are then taken in manifest order, so the
  // first in that order is reported. Of texts that differ only in case, the one listed
  // later is the fault, as it would be met checking the entries one by one.
  enum Fault : char { None, Unsafe, BadHash, Twin };
  const std::size_t n = files.size();
  TargetIndex index;
  // Sized once and never grown, so workers can fill the places directly and the pointers kept in
  // by_folded stay valid.
  index.files.resize(n);
  // Each slot is written by the one task that owns its entry, so no lock is needed.
  std::vector<Fault> faults(n, None);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, 256), [&](const auto& range) {
    for (std::size_t i = range.begin(); i < range.end(); ++i) {
      ManifestFile& file = files[i];
      auto safe = ignore::safe_relative_path(file.path);
      if (!safe.ok()) {
        faults[i] = Unsafe;
      } else if (!is_lower_hex64(file.entry.sha256)) {
        faults[i] = BadHash;
      } else {
        // The digest is moved out but file.path is not, because the last loop still reports
        // files[i].path.
        index.files[i] = TargetFile{std::move(*safe), ExpectedEntry{std::move(file.entry.sha256), file.entry.size}};
      }
    }
  });
  std::vector<const TargetFile*>& folded = index.by_folded;
  folded.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Faulty entries have an empty place in the index; listed here, they would count as twins of
    // each other and lose their own fault.
    if (faults[i] == None) folded.push_back(&index.files[i]);
  }
  // Equal texts (case ignored) end up side by side, in manifest order.
  tbb::parallel_sort(folded.begin(), folded.end(), [](const TargetFile* a, const TargetFile* b) {
    // All elements lie in one vector, so comparing addresses compares manifest positions. With
    // "Data/a" at 3 and "data/A" at 7, the one at 7 sorts second and becomes the twin.
    const int c = text::compare_ascii_nocase(a->path.text, b->path.text);
    return c != 0 ? c < 0 : a < b;
  });
  // Each text is compared with its left neighbour, so the range starts at 1. The max turns an
  // empty list into the empty range 1 to 1 instead of 1 to 0.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(1, std::max<std::size_t>(folded.size(), 1), 1024),
                    [&](const auto& range) {
                      for (std::size_t k = range.begin(); k < range.end(); ++k) {
                        if (text::equals_ascii_nocase(folded[k - 1]->path.text, folded[k]->path.text)) {
                          // The distance from the start of files turns the pointer back into the
                          // manifest position.
                          faults[static_cast<std::size_t>(folded[k] - index.files.data())] = Twin;
                        }
                      }
                    });
  for (std::size_t i = 0; i < n; ++i) {
    if (faults[i] != None) return UpdateError::unsafe_path(files[i].path);
  }
  return index;
}

Result<IndexedManifest> fetch_manifest(const UpdateContext& ctx, std::uint32_t cliver) {
  auto manifest = fetch_signed<Manifest>(ctx, "manifests/" + std::to_string(cliver) + ".json");
  if (!manifest.ok()) return manifest.error();
  // A properly signed manifest of another release, served under this path, is refused here.
  if (manifest->cliver != cliver) return UpdateError::bad_signature();
  auto index = build_target_index(std::move(manifest->files));
  if (!index.ok()) return index.error();
  return IndexedManifest{std::move(*manifest), std::move(*index)};
}

Result<LatestDocuments> fetch_latest(const UpdateContext& ctx) {
  auto latest = fetch_signed<Latest>(ctx, "latest.json");
  if (!latest.ok()) return latest.error();
  // fetch_manifest builds its path from cliver alone, so the name given must be that same path:
  // cliver 7 allows only "manifests/7.json".
  if (latest->manifest != "manifests/" + std::to_string(latest->cliver) + ".json") return UpdateError::bad_signature();
  if (latest->full) PATCHCORE_TRY(check_archive_name(latest->full->name));
  // The full archive may lag behind the latest release but not be ahead of it, and its cliver
  // means nothing without an archive.
  if (latest->full_cliver && (*latest->full_cliver > latest->cliver || !latest->full)) {
    return UpdateError::bad_signature();
  }
  auto manifest = fetch_manifest(ctx, latest->cliver);
  if (!manifest.ok()) return manifest.error();
  if (!(manifest->manifest.version == latest->version)) return UpdateError::bad_signature();
  return LatestDocuments{std::move(*latest), std::move(manifest->manifest), std::move(manifest->index)};
}

Result<Release> fetch_release(const UpdateContext& ctx, std::uint32_t cliver) {
  auto release = fetch_signed<Release>(ctx, "releases/" + std::to_string(cliver) + ".json");
  if (!release.ok()) return release.error();
  if (release->cliver != cliver) return UpdateError::bad_signature();
  if (release->patch) PATCHCORE_TRY(check_archive_name(release->patch->name));
  for (const std::string& path : release->deleted) {
    auto safe = ignore::safe_relative_path(path);
    // The paths are only checked, not replaced by their normalised form, so whoever uses them must
    // normalise them again.
    if (!safe.ok()) return safe.error();
  }
  return release;
}

Plan choose_plan(const std::optional<InstalledVersion>& installed, const Latest& latest,
                 const std::vector<Release>& releases, std::uint64_t full_size) {
  if (!installed) return Plan{Plan::Full{}};
  if (latest.cliver <= installed->cliver) return Plan{Plan::UpToDate{}};
  // A chain needs one release for each step: from 5 to 8 that is 6, 7 and 8, so exactly three. An
  // installed cliver of 0 never takes a chain.
  bool possible = installed->cliver != 0 && releases.size() == static_cast<std::uint64_t>(latest.cliver - installed->cliver);
  std::uint64_t patch_total = 0;
  for (std::size_t k = 0; possible && k < releases.size(); ++k) {
    const Release& r = releases[k];
    // Position k must hold release installed + 1 + k, so a gap, a repeat or a wrong order leads to
    // the full plan. The sum is made in 64 bits and cannot wrap.
    if (!r.patch || r.cliver != static_cast<std::uint64_t>(installed->cliver) + 1 + k) {
      possible = false;
      break;
    }
    patch_total = text::saturating_add(patch_total, r.patch->size);
  }
  if (possible) {
    // The patches must be strictly smaller than half the full size: with a full size of 100, 49
    // gives a chain and 50 does not. The bound of 2^63 keeps the doubling from overflowing.
    if (patch_total < (1ull << 63) && patch_total * 2 < full_size) return Plan{Plan::Chain{releases}};
  }
  return Plan{Plan::Full{}};
}

}  // namespace patchcore::update
