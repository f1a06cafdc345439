#include "patchcore/update/work_items.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>

#include "patchcore/fileio/open_folder.h"
#include "patchcore/scan/hash_file.h"

namespace patchcore::update {

namespace {

constexpr std::size_t kCheckChunk = 64;

}  // namespace

bool file_is_current(const fileio::OpenFolder& game_dir, const ignore::SafePath& path,
                     const ExpectedEntry& expected) {
  // A file of another size is not current, and is not read to learn so. The checked text
  // is relative and '/'-separated, so it names the file below the open folder as it is.
  auto hash = scan::hash_file_of_size_at(game_dir.fd(), path.text.c_str(), expected.size);
  return hash.ok() && *hash && (*hash)->size == expected.size && (*hash)->sha256 == expected.sha256;
}

std::vector<WorkItem> select_items(const UpdateContext& ctx, const TargetIndex& target) {
  const std::vector<TargetFile>& files = target.files;
  std::vector<char> kept(files.size(), 0);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, files.size(), 256), [&](const auto& range) {
    for (std::size_t i = range.begin(); i < range.end(); ++i) {
      const std::string& text = files[i].path.text;
      kept[i] = !is_protected_file(text) && !ctx.ignore->is_ignored(text, false);
    }
  });
  std::vector<WorkItem> items;
  items.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (kept[i]) items.push_back(WorkItem{&files[i].path, &files[i].expected});
  }
  return items;
}

std::vector<char> check_items(const UpdateContext& ctx, const std::vector<WorkItem>& items) {
  const std::size_t n = items.size();
  std::vector<char> current(n, 0);
  ctx.progress(Progress::verifying(0, n));
  const std::size_t chunks = (n + kCheckChunk - 1) / kCheckChunk;
  // Items still unchecked per chunk of 64; a chunk is reported once its count is 0.
  std::vector<std::atomic<std::uint32_t>> left(chunks);
  for (std::size_t c = 0; c < chunks; ++c) {
    left[c].store(static_cast<std::uint32_t>(std::min(kCheckChunk, n - c * kCheckChunk)));
  }
  const fileio::OpenFolder game_dir(ctx.game_dir);
  std::atomic<std::size_t> next{0};
  const auto check_one = [&]() -> bool {
    const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
    if (i >= n) return false;
    current[i] = file_is_current(game_dir, *items[i].path, *items[i].entry) ? 1 : 0;
    if (left[i / kCheckChunk].fetch_sub(1, std::memory_order_acq_rel) == 1) left[i / kCheckChunk].notify_one();
    return true;
  };
  std::size_t reported = 0;
  const auto report_complete_chunks = [&] {
    while (reported < chunks && left[reported].load(std::memory_order_acquire) == 0) {
      ++reported;
      ctx.progress(Progress::verifying(std::min(reported * kCheckChunk, n), n));
    }
  };
  // No barrier per chunk: every thread of the pool takes the next unchecked item, and the
  // calling thread reports the chunks that are complete, in order, between its own items.
  tbb::task_group helpers;
  for (int h = 1; h < tbb::this_task_arena::max_concurrency(); ++h) {
    helpers.run([&] {
      while (check_one()) {
      }
    });
  }
  while (check_one()) report_complete_chunks();
  // report_complete_chunks() advances `reported` once the waited chunk is complete.
  while (reported < chunks) {
    for (auto v = left[reported].load(std::memory_order_acquire); v != 0;
         v = left[reported].load(std::memory_order_acquire)) {
      left[reported].wait(v, std::memory_order_acquire);
    }
    report_complete_chunks();
  }
  helpers.wait();
  return current;
}

}  // namespace patchcore::update
