#pragma once
// A GL buffer that vertices or indices from client memory are streamed through. Each write
// lands past the last one, in a range no queued draw reads, so it is mapped without waiting
// for the rasteriser; when the buffer is full its storage is orphaned (draws still queued
// keep the old storage) and writing starts again at its beginning.
#include <cstddef>
#include <cstdint>

#include <epoxy/gl.h>

#include "platform/d3d9/gl/GlStateCache.h"
#include "platform/d3d9/gl/VertexArrays.h"

namespace d3d9::gl {

class StreamRing {
public:
  // `target` is the copy target the ring is filled through (GL_COPY_READ_BUFFER or
  // GL_COPY_WRITE_BUFFER), `serial` its identity for the vertex arrays.
  StreamRing(GlStateCache& state, GLenum target, uint64_t serial, size_t capacity);
  ~StreamRing();  // with the context current
  StreamRing(const StreamRing&) = delete;
  StreamRing& operator=(const StreamRing&) = delete;

  BufferIdentity Identity() const { return {name_, serial_}; }
  // Copies `bytes` bytes to an offset that is a multiple of `alignment` and returns it.
  size_t Write(const void* data, size_t bytes, size_t alignment);

private:
  GlStateCache& state_;
  GLenum target_;
  uint64_t serial_;
  GLuint name_ = 0;
  size_t capacity_;
  size_t used_ = 0;
};

}  // namespace d3d9::gl
