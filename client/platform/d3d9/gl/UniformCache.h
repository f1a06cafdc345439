#pragma once
// The values a program's uniforms hold, so a draw that sets the value already loaded costs
// no call. Uniforms belong to their program object, so each program keeps one cache.
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

namespace d3d9::gl {

class UniformCache {
public:
  // vecN arrays (columns 1..4) of `count` elements; a location below 0 is ignored.
  void Floats(GLint at, int columns, GLsizei count, const float* values);
  void Matrix3(GLint at, const float* values);
  void Matrix4(GLint at, GLsizei count, const float* values);
  void Int(GLint at, GLint value);
  // A vec4 array whose elements sit at the consecutive locations at, at + 1, ...: only the
  // elements from the first to the last that changed are sent (a skinned part rewrites its
  // bone rows, not the whole constant file).
  void Vec4Span(GLint at, GLsizei count, const float* values);

private:
  // The value held at `at`, empty while unknown; `at` is not below 0.
  std::vector<unsigned char>& Held(GLint at);
  // Stores the value and answers whether it differs from the one held.
  bool Changed(GLint at, const void* value, size_t bytes);
  std::vector<std::vector<unsigned char>> held_;  // by location; empty while unknown
};

}  // namespace d3d9::gl
