// The server's documents as the runs fetch them, and the rules that tie each document to
// its place: a document that contradicts the others is treated like a bad signature.
#include "patchcore/text/text.h"
#include "patchcore/update/engine.h"

namespace patchcore::update {

namespace {

const remote::OnBytes kNoProgress = [](std::uint64_t) {};

template <class R>
Result<R> fetch_signed(const UpdateContext& ctx, const std::string& path) {
  auto bytes = ctx.remote->fetch(path, kNoProgress);
  if (!bytes.ok()) return bytes.error();
  return sign::open_signed<R>(*bytes, *ctx.key);
}

// An archive name must be one plain file name on the server.
Status check_archive_name(const std::string& name) {
  auto safe = ignore::safe_relative_path(name);
  if (!safe.ok()) return safe.error();
  if (safe->text.find('/') != std::string::npos) return UpdateError::unsafe_path(name);
  return success();
}

bool is_lower_hex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

bool is_protected_file(std::string_view path_text) {
  const std::string lower = text::lower_ascii(path_text);
  return lower == "version.ini" || lower.substr(0, lower.find('/')) == "launcher_cache";
}

Result<TargetIndex> build_target_index(const Manifest& manifest) {
  TargetIndex index;
  for (const auto& [path, entry] : manifest.files) {
    auto safe = ignore::safe_relative_path(path);
    if (!safe.ok()) return safe.error();
    if (!is_lower_hex64(entry.sha256)) return UpdateError::unsafe_path(path);
    if (!index.lower_paths.insert(text::lower_ascii(safe->text)).second) return UpdateError::unsafe_path(path);
    index.by_path[safe->text] = ExpectedEntry{entry.sha256, entry.size};
    index.files.push_back(TargetFile{std::move(*safe), entry.sha256, entry.size});
  }
  return index;
}

Result<IndexedManifest> fetch_manifest(const UpdateContext& ctx, std::uint32_t cliver) {
  auto manifest = fetch_signed<Manifest>(ctx, "manifests/" + std::to_string(cliver) + ".json");
  if (!manifest.ok()) return manifest.error();
  if (manifest->cliver != cliver) return UpdateError::bad_signature();
  auto index = build_target_index(*manifest);
  if (!index.ok()) return index.error();
  return IndexedManifest{std::move(*manifest), std::move(*index)};
}

Result<LatestDocuments> fetch_latest(const UpdateContext& ctx) {
  auto latest = fetch_signed<Latest>(ctx, "latest.json");
  if (!latest.ok()) return latest.error();
  if (latest->manifest != "manifests/" + std::to_string(latest->cliver) + ".json") return UpdateError::bad_signature();
  if (latest->full) PATCHCORE_TRY(check_archive_name(latest->full->name));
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
    if (!safe.ok()) return safe.error();
  }
  return release;
}

Plan choose_plan(const std::optional<InstalledVersion>& installed, const Latest& latest,
                 const std::vector<Release>& releases, const std::map<std::string, FileEntry>& files) {
  const auto full = [&] {
    Plan::Full f;
    for (const auto& entry : files) f.paths.push_back(entry.first);
    return Plan{std::move(f)};
  };
  if (!installed) return full();
  if (latest.cliver <= installed->cliver) return Plan{Plan::UpToDate{}};
  bool possible = installed->cliver != 0 && releases.size() == static_cast<std::uint64_t>(latest.cliver - installed->cliver);
  std::uint64_t patch_total = 0;
  for (std::size_t k = 0; possible && k < releases.size(); ++k) {
    const Release& r = releases[k];
    if (!r.patch || r.cliver != static_cast<std::uint64_t>(installed->cliver) + 1 + k) {
      possible = false;
      break;
    }
    patch_total = text::saturating_add(patch_total, r.patch->size);
  }
  if (possible) {
    std::uint64_t full_size = 0;
    for (const auto& entry : files) full_size = text::saturating_add(full_size, entry.second.size);
    if (patch_total < (1ull << 63) && patch_total * 2 < full_size) return Plan{Plan::Chain{releases}};
  }
  return full();
}

}  // namespace patchcore::update
