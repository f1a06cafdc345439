#pragma once
// The first two steps of applying a manifest: which of the given paths the run works on,
// and which of those already hold their target content. Both run on every core; the
// calling thread takes part and makes every progress report itself.
#include <string>
#include <vector>

#include "patchcore/update/engine.h"

namespace patchcore::update {

// One file of the target index the run works on; both point into the index.
struct WorkItem {
  const ignore::SafePath* path = nullptr;
  const ExpectedEntry* entry = nullptr;
};

// The files of the index that are neither protected nor ignored, in index order. The
// index has checked every path already.
std::vector<WorkItem> select_items(const UpdateContext& ctx, const TargetIndex& target);

// For each item, whether the game folder already holds its content. Reports Verifying
// with 0, then after every 64 items in order, then the count.
std::vector<char> check_items(const UpdateContext& ctx, const std::vector<WorkItem>& items);

}  // namespace patchcore::update
