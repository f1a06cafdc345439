/*
 * Streams client data into one GL buffer by rounding the write position up to the wanted
 * alignment, mapping that range and copying, with the copy target bound through the shared
 * GlStateCache.
 */
#include "platform/d3d9/gl/StreamRing.h"

#include <algorithm>
#include <cstring>

namespace d3d9::gl {

StreamRing::StreamRing(GlStateCache& state, GLenum target, uint64_t serial, size_t capacity)
    : state_(state), target_(target), serial_(serial), capacity_(capacity) {
  glGenBuffers(1, &name_);
  state_.BindCopyBuffer(target_, name_);
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

StreamRing::~StreamRing() {
  glDeleteBuffers(1, &name_);
  state_.BufferDeleted(name_);
}

size_t StreamRing::Write(const void* data, size_t bytes, size_t alignment) {
  // The division works for any nonzero alignment, not only powers of two. With 1,000 of 1,024
  // bytes used, 100 bytes at alignment 12 would start at 1,008 and end past the capacity, so the
  // storage is replaced and they go to offset 0.
  size_t at = (used_ + alignment - 1) / alignment * alignment;
  state_.BindCopyBuffer(target_, name_);
  if (at + bytes > capacity_) {
    capacity_ = std::max(capacity_, bytes);
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    at = 0;
  }
  void* mapped = glMapBufferRange(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
  if (mapped) {
    std::memcpy(mapped, data, bytes);
    glUnmapBuffer(target_);
  }
  used_ = at + bytes;
  return at;
}

}  // namespace d3d9::gl
