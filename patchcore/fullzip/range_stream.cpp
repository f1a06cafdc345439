/*
 * Fetches the range piece by piece, reading `end_` again before each request, so a sink that moves
 * it affects later requests only.
 */
#include "patchcore/fullzip/range_stream.h"

#include <algorithm>

namespace patchcore::fullzip {

namespace {
constexpr std::uint64_t kMaxFetch = 8ull << 20;
}

Status RangeStream::run(const remote::RangeSink& sink) {
  while (next_ < end_) {
    const std::uint64_t len = std::min(end_ - next_, kMaxFetch);
    PATCHCORE_TRY(remote_.fetch_range_to(path_, next_, len, total_, sink));
    next_ += len;
  }
  return success();
}

}  // namespace patchcore::fullzip
