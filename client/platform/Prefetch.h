#pragma once
// A hint that memory is about to be read: the processor starts loading its cache line and
// the caller goes on. Nothing else changes, so a hint that is wrong costs only the load.
namespace platform {

inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace platform
