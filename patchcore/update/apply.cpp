// Brings a list of files of the game folder to a target manifest: check what is there,
// fetch only what differs (from the full archive when it holds the same bytes, else from
// content objects), verify every file into staging, then move each into place.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>

#include "patchcore/fileio/batch_sync.h"
#include "patchcore/fileio/output_file.h"
#include "patchcore/scan/hash_file.h"
#include "patchcore/sync/channel.h"
#include "patchcore/text/text.h"
#include "patchcore/update/engine.h"
#include "patchcore/update/work_items.h"

namespace patchcore::update {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kMaxWorkers = 8;
// Limits both the size of one archive entry that may join a block and the whole span of a block: 4
// MiB.
constexpr std::uint64_t kBlockSpan = 4ull << 20;
// The largest hole, 256 KiB, allowed between the end of a block and the next entry that joins it.
constexpr std::uint64_t kBlockGap = 256ull << 10;
constexpr std::uint64_t kProgressStep = 256ull << 10;

// Paths are joined when a worker reaches the entry: held for every entry of a large
// plan, they would cost more memory than all the rest of the run.
struct PlanEntry {
  // Points into the item list held by apply_manifest, which must stay unchanged while the plan is
  // in use.
  const WorkItem* item = nullptr;
  // Set only when the full archive's manifest lists the same path with the same size and SHA-256.
  bool from_full = false;
};

// Where the plan's files are written, and where content objects are downloaded.
struct PlanFolders {
  fs::path root;
  fs::path download;

  fs::path dest_of(const PlanEntry& e) const { return root / e.item->path->path(); }
  // The plan index gives each entry its own file name, so workers do not collide.
  fs::path download_of(std::size_t index) const { return download / (std::to_string(index) + ".gz"); }
};

// What one worker takes at a time: a single plan entry, or several neighbouring archive entries
// installed together. `start` and `end` bound the archive range and count only for a block.
struct WorkUnit {
  bool block = false;
  std::vector<std::size_t> indices;  // one for a single entry
  std::uint64_t start = 0, end = 0;
};

// Bytes uses `index` and `n`, Done uses `index` alone, and Failed carries only `error`, so its
// index says nothing about which file failed.
struct WorkerMessage {
  enum class Kind { Bytes, Done, Failed } kind = Kind::Bytes;
  std::size_t index = 0;
  std::uint64_t n = 0;
  std::optional<UpdateError> error;
};

using WorkerChannel = sync::Channel<WorkerMessage>;

// Groups small archive entries that lie close together and leaves the other entries as single
// units. For entries at 0-1000, 1100-2000 and 2400-3000 KiB, the second joins the first across a
// 100 KiB hole. The third starts a new block because its 400 KiB hole exceeds the limit, although
// the span would fit.
std::vector<WorkUnit> make_units(const std::vector<PlanEntry>& plan, const fullzip::CentralDirectory* dir) {
  std::vector<WorkUnit> units;
  struct Candidate {
    std::uint64_t start, end;
    std::size_t index;
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (dir && plan[i].from_full) {
      const auto range = fullzip::entry_range(*dir, plan[i].item->path->text);
      // An entry without a known range or above the limit stays a single unit and is still
      // installed from the archive.
      if (range && range->second - range->first <= kBlockSpan) {
        candidates.push_back({range->first, range->second, i});
        continue;
      }
    }
    units.push_back(WorkUnit{false, {i}, 0, 0});
  }
  // With entries in archive order, only the newest block has to be tested. The plan index breaks
  // ties so that the order is fixed.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.start, a.end, a.index) < std::tie(b.start, b.end, b.index);
  });
  // Stops at zero because the values are unsigned: where ranges overlap, a plain subtraction would
  // wrap to a huge gap.
  const auto gap = [](std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; };
  for (const Candidate& c : candidates) {
    if (!units.empty() && units.back().block && gap(c.end, units.back().start) <= kBlockSpan &&
        gap(c.start, units.back().end) <= kBlockGap) {
      units.back().indices.push_back(c.index);
      // Sorting by start does not order the ends, so an entry lying inside the block must not
      // shorten it.
      units.back().end = std::max(units.back().end, c.end);
    } else {
      units.push_back(WorkUnit{true, {c.index}, c.start, c.end});
    }
  }
  return units;
}

// Runs on a worker thread and handles one unit. A single entry is installed from the archive, or
// downloaded as a content object, unpacked and verified, and reports Done only after that
// succeeded. A block hands install_block a progress and a completion callback for each entry. The
// first error ends the unit and goes back to the worker.
Status apply_entry(const remote::Remote& remote, const fullzip::CentralDirectory* dir, const PlanFolders& folders,
                   const std::vector<PlanEntry>& plan, const WorkUnit& unit, const std::atomic<bool>& stop,
                   const WorkerChannel::Sender& sender) {
  // Bytes go to the calling thread in steps: a message for every piece of a response (16
  // KiB over TLS) woke that thread several thousand times for one large file. The entry's
  // Done message credits whatever is left below a step.
  const auto progress_for = [&](std::size_t index) {
    // Each call makes a closure with a `pending` counter of its own, so files in one block are
    // counted apart. With 16 KiB pieces, the sixteenth reaches 256 KiB and sends one message.
    return [&sender, index, pending = std::uint64_t{0}](std::uint64_t n) mutable {
      pending += n;
      if (pending < kProgressStep) return;
      sender.send({WorkerMessage::Kind::Bytes, index, pending, {}});
      pending = 0;
    };
  };
  const auto done = [&](std::size_t index) { sender.send({WorkerMessage::Kind::Done, index, 0, {}}); };
  if (!unit.block) {
    const std::size_t i = unit.indices.at(0);
    const PlanEntry& e = plan.at(i);
    const fs::path dest = folders.dest_of(e);
    if (e.from_full) {
      if (!dir) return UpdateError::other("zip completo ausente");
      PATCHCORE_TRY(fullzip::install_entry(*dir, e.item->path->text, dest, *e.item->entry, progress_for(i)));
    } else {
      const fs::path download = folders.download_of(i);
      PATCHCORE_TRY(remote.fetch_to_writer(objects::object_path(e.item->entry->sha256), download, progress_for(i)));
      objects::FileSource file;
      PATCHCORE_TRY(file.open(download));
      // The manifest's size and hash describe the unpacked file, so they are checked on the gunzip
      // output, not on the download.
      objects::InflateSource gunzip(file, objects::InflateSource::Format::Gzip);
      PATCHCORE_TRY(objects::write_verified(gunzip, dest, *e.item->entry, nullptr));
      // Dropped at once so that compressed copies do not pile up beside the unpacked files during
      // a large run.
      fileio::remove_quietly(download);
    }
    done(i);
    return success();
  }
  if (!dir) return UpdateError::other("zip completo ausente");
  std::vector<fullzip::BlockEntry> entries;
  for (std::size_t i : unit.indices) {
    const PlanEntry& e = plan.at(i);
    // These entries point into the plan and refer to the local `done`, so they are valid only
    // during the install_block call below.
    entries.push_back({&e.item->path->text, folders.dest_of(e), e.item->entry, progress_for(i), [&done, i] { done(i); }});
  }
  return fullzip::install_block(*dir, unit.start, unit.end, entries, stop);
}

// `batch` (none when the files go straight into the game folder) learns of every byte
// written, so that it makes the batch durable while it is downloaded.
Status apply_parallel(const UpdateContext& ctx, const std::vector<WorkUnit>& units, const PlanFolders& folders,
                      const std::vector<PlanEntry>& plan, const fullzip::CentralDirectory* dir, std::uint64_t total,
                      fileio::BatchSync* batch) {
  WorkerChannel channel;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  std::optional<UpdateError> kept;
  {
    // `own` must be gone before the receive loop starts. receive() ends only when the sender count
    // is zero, so a sender still held by this thread would keep the loop waiting for ever.
    WorkerChannel::Sender own = channel.sender();
    const std::uint64_t count = std::min<std::uint64_t>(kMaxWorkers, units.size());
    for (std::uint64_t w = 0; w < count; ++w) {
      try {
        // Each thread owns a copy of the sender, which goes away when the thread ends. The rest is
        // captured by reference, so the threads must be joined before this function's locals go.
        workers.emplace_back([&, sender = own]() mutable {
          try {
            while (!stop.load()) {
              // fetch_add hands each unit to exactly one worker. A number past the end means that
              // nothing is left to take.
              const std::size_t u = next.fetch_add(1);
              if (u >= units.size()) break;
              Status st = apply_entry(*ctx.remote, dir, folders, plan, units[u], stop, sender);
              if (!st.ok()) {
                // Other workers see the flag before they take their next unit, and this one leaves
                // at its own loop test.
                stop.store(true);
                sender.send({WorkerMessage::Kind::Failed, 0, 0, st.error()});
              }
            }
          } catch (const std::exception& e) {
            // A worker that dies must never let the run pass for complete.
            stop.store(true);
            sender.send({WorkerMessage::Kind::Failed, 0, 0, UpdateError::other(std::string("falha interna: ") + e.what())});
          }
        });
      } catch (const std::system_error&) {
        stop.store(true);
        // The function does not return here: workers already started still use its locals, so the
        // code below drains their messages and joins them first.
        kept = UpdateError::other("falha ao iniciar as tarefas de atualizacao");
        break;
      }
    }
  }
  // Bytes already counted for each plan entry, so that a file adds exactly its manifest size to
  // `done` once it is complete.
  std::vector<std::uint64_t> credited(plan.size(), 0);
  std::uint64_t done = 0;
  ctx.progress(Progress::downloading({}, 0, total));
  // Progress is reported from this loop, on the calling thread, and not by the workers.
  while (auto m = channel.receive()) {
    if (m->kind == WorkerMessage::Kind::Failed) {
      // The first failure is the one returned. Receiving goes on until the remaining workers have
      // dropped their senders.
      if (!kept) kept = m->error;
      continue;
    }
    const PlanEntry& e = plan.at(m->index);
    const std::uint64_t left = e.item->entry->size - credited[m->index];
    // For a file of 1000 KiB, three messages of 256 KiB credit 768 and Done credits the last 232.
    // The minimum keeps reported bytes beyond the file's size from passing its share.
    const std::uint64_t credit = m->kind == WorkerMessage::Kind::Bytes ? std::min(m->n, left) : left;
    credited[m->index] += credit;
    done += credit;
    if (batch) batch->written(credit);
    ctx.progress(Progress::downloading(e.item->path->text, done, total));
  }
  for (std::thread& t : workers) t.join();
  if (kept) return *kept;
  return success();
}

// `fail_after` of 0 fails here, before the first file is committed. Larger values take effect in
// commit_staged_file.
Status game_checks(const UpdateContext& ctx) {
  if (ctx.is_game_running()) return UpdateError::game_running();
  if (ctx.fail_after && *ctx.fail_after == 0) return UpdateError::injected();
  return success();
}

}  // namespace

// Answers an error, a staged file, or an empty optional for a protected or ignored file that is to
// be left out. The path is proved safe before it is joined to `folder`, and the left-out files are
// sorted out before the index lookup, so they need not be listed.
Result<std::optional<StagedFile>> check_staged_file(const ignore::IgnoreRules& rules, const fs::path& folder,
                                                    const TargetIndex& index, const std::string& relative) {
  auto safe = ignore::safe_relative_path(relative);
  if (!safe.ok()) return safe.error();
  if (is_protected_file(safe->text) || rules.is_ignored(safe->text, false)) return std::optional<StagedFile>{};
  const fs::path staged = folder / safe->path();
  const TargetFile* listed = index.find(safe->text);
  // A file the manifest does not list counts as a mismatch, because there is nothing to verify it
  // against.
  if (!listed) return UpdateError::hash_mismatch(safe->text);
  auto hash = scan::hash_file(staged);
  if (!hash.ok()) return hash.error();
  const ExpectedEntry& expected = listed->expected;
  if (hash->size != expected.size || hash->sha256 != expected.sha256) return UpdateError::hash_mismatch(safe->text);
  return std::optional<StagedFile>(StagedFile{std::move(*safe), staged});
}

// Moves one verified file into the game folder. The parent folder must exist and the old file's
// read-only mark be cleared before the rename. `done` is shared by the whole commit and grows only
// after a rename has succeeded.
Status commit_staged_file(CommitProgress& progress, const StagedFile& file) {
  const UpdateContext& ctx = *progress.ctx;
  PATCHCORE_TRY(ctx.before_replace(file.path.text));
  const fs::path dest = ctx.game_dir / file.path.path();
  PATCHCORE_TRY(fileio::create_folders(dest.parent_path()));
  PATCHCORE_TRY(release::clear_readonly(dest));
  PATCHCORE_TRY(fileio::rename_over(file.staged_path, dest));
  progress.done += 1;
  ctx.progress(Progress::applying(progress.done, progress.total));
  // With `fail_after` at 2, the run stops when the second file is already in place and the third
  // is not.
  if (ctx.fail_after && *ctx.fail_after == progress.done) return UpdateError::injected();
  return success();
}

// A file that is already gone counts as success, so a deletion can be repeated after an
// interrupted run. Folders and symbolic links are left alone and also count as success.
Status delete_file(const fs::path& game_dir, const fs::path& relative) {
  const fs::path target = game_dir / relative;
  struct stat st {};
  // lstat looks at a link itself; stat would report on its target and hide that it is a link.
  if (lstat(target.c_str(), &st) != 0) {
    // ENOTDIR means that a parent of the path is not a folder, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return success();
    return UpdateError::io_errno(errno);
  }
  if (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) return success();
  // A file the player marked read-only stays: deleting it is refused like on the
  // game's own platform.
  if ((st.st_mode & S_IWUSR) == 0) return UpdateError::io_errno(EACCES);
  // The file may vanish between the lstat and this call, which is as good as having deleted it.
  if (::unlink(target.c_str()) != 0 && errno != ENOENT) return UpdateError::io_errno(errno);
  return success();
}

// Without direct mode, planned files are downloaded and verified in staging first, and the game
// folder gets them only in step 11. In direct mode they are written to their final place and step
// 11 is skipped. The report counts the items checked and names those replaced.
Result<VerifyReport> apply_manifest(const UpdateContext& ctx, const CacheDirs& dirs, const TargetIndex& target,
                                    const Latest& latest) {
  // 1. Select, 2. check what is already right.
  const std::vector<WorkItem> items = select_items(ctx, target);
  VerifyReport report;
  report.checked = items.size();
  std::vector<const WorkItem*> kept;
  const std::vector<char> current = check_items(ctx, items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!current[i]) kept.push_back(&items[i]);
  }

  // 3. Total bytes.
  std::uint64_t total = 0;
  // Sizes that add up past 64 bits stick at the maximum instead of wrapping to a small total.
  for (const WorkItem* item : kept) total = text::saturating_add(total, item->entry->size);

  // 4. The full archive's index, when the archive exists.
  std::optional<TargetIndex> full_index_storage;
  const TargetIndex* full_index = nullptr;
  if (latest.full && latest.full_cliver) {
    // The full archive may belong to another release than the latest. Its own manifest then tells
    // which files in it still match the target.
    if (*latest.full_cliver == latest.cliver) {
      full_index = &target;
    } else {
      auto manifest = fetch_manifest(ctx, *latest.full_cliver);
      if (!manifest.ok()) return manifest.error();
      full_index_storage = std::move(manifest->index);
      full_index = &*full_index_storage;
    }
  }

  // 5. Root folder.
  const bool direct = ctx.direct_first_install && !release::read_version_ini(ctx.game_dir);
  // Direct mode needs both the setting and a game folder without a readable version.ini.
  const PlanFolders folders{direct ? ctx.game_dir : dirs.run_staging / "files", dirs.run_download};

  // 6. Plan.
  std::vector<PlanEntry> plan;
  plan.reserve(kept.size());
  for (const WorkItem* kept_item : kept) {
    const WorkItem& item = *kept_item;
    PlanEntry e;
    e.item = &item;
    if (full_index) {
      const TargetFile* in_full = full_index->find(item.path->text);
      e.from_full = in_full && in_full->expected.size == item.entry->size &&
                    in_full->expected.sha256 == item.entry->sha256;
    }
    plan.push_back(std::move(e));
  }

  // 7. Central directory.
  std::optional<fullzip::CentralDirectory> dir;
  const bool any_full = std::any_of(plan.begin(), plan.end(), [](const PlanEntry& e) { return e.from_full; });
  // The archive's directory costs a remote read, so it is fetched only when some entry will use
  // it.
  if (latest.full && any_full) {
    auto read = fullzip::read_central_directory(*ctx.remote, "full/" + latest.full->name, latest.full->size);
    if (!read.ok()) return read.error();
    dir = std::move(*read);
  }

  // 8. Direct mode checks before anything is written.
  if (direct && !plan.empty()) PATCHCORE_TRY(game_checks(ctx));

  // 9, 10. Fetch and verify.
  std::optional<fileio::BatchSync> batch;
  if (!direct && !plan.empty()) batch.emplace(ctx.game_dir);
  if (!plan.empty()) {
    const std::vector<WorkUnit> units = make_units(plan, dir ? &*dir : nullptr);
    PATCHCORE_TRY(apply_parallel(ctx, units, folders, plan, dir ? &*dir : nullptr, total, batch ? &*batch : nullptr));
  }

  // 11. Commit, one rename per file, once the whole batch is on the disk.
  if (batch) {
    PATCHCORE_TRY(batch->finish());
    // Checked only now because the game may have been started during the download. From here on
    // its files are replaced.
    PATCHCORE_TRY(game_checks(ctx));
    CommitProgress progress{&ctx, 0, plan.size()};
    for (const PlanEntry& e : plan) PATCHCORE_TRY(commit_staged_file(progress, StagedFile{*e.item->path, folders.dest_of(e)}));
  }

  // 12. Report.
  for (const PlanEntry& e : plan) report.repaired.push_back(e.item->path->text);
  std::sort(report.repaired.begin(), report.repaired.end());
  return report;
}

}  // namespace patchcore::update
