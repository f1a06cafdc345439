#pragma once
// A little-endian value of a record the peer writes, by its offset from the packet start
// (the 12 header bytes counted), as docs/protocol.md gives the offsets.
#include <cstddef>
#include <cstdint>

#include "Framing.h"

namespace gameservertest {

inline uint32_t At(const gameserver::Frame& f, size_t offset, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | f.body.at(offset - 12 + static_cast<size_t>(i));
  return v;
}

}  // namespace gameservertest
