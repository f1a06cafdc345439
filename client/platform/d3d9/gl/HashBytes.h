#pragma once
// FNV-1a over a run of bytes: the hash of the small plain keys the backend caches by.
#include <cstddef>
#include <cstdint>

namespace d3d9::gl {

inline size_t HashBytes(const void* data, size_t size, uint64_t hash = 1469598103934665603ull) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

}  // namespace d3d9::gl
