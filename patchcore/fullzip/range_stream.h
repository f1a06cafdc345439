#pragma once
// [start, end) of a remote file streamed into a sink in ranged requests of at most 8 MiB,
// so that an entry of any size passes through without being held in memory. The sink may
// move the end while the bytes arrive: an entry's real end is known only once its local
// header has been read.
#include <cstdint>
#include <string>

#include "patchcore/remote/remote.h"

namespace patchcore::fullzip {

class RangeStream {
public:
  RangeStream(const remote::Remote& remote, const std::string& path, std::uint64_t total, std::uint64_t start,
              std::uint64_t end)
      : remote_(remote), path_(path), total_(total), next_(start), end_(end) {}
  void set_end(std::uint64_t end) { end_ = end; }
  Status run(const remote::RangeSink& sink);

private:
  const remote::Remote& remote_;
  const std::string& path_;
  std::uint64_t total_;
  std::uint64_t next_;
  std::uint64_t end_;
};

}  // namespace patchcore::fullzip
