/*
 * Keeps a byte copy of uniform values by location and calls glUniform only when the bytes differ.
 * Those calls write to the program in use, so the program this cache belongs to must be current;
 * otherwise the copy records values the program never got.
 */
#include "platform/d3d9/gl/UniformCache.h"

#include <cstring>

namespace d3d9::gl {

// Growing the outer vector moves its elements, so a returned reference is good only until the next
// call.
std::vector<unsigned char>& UniformCache::Held(GLint at) {
  const auto slot = static_cast<size_t>(at);
  if (slot >= held_.size()) held_.resize(slot + 1);
  return held_[slot];
}

bool UniformCache::Changed(GLint at, const void* value, size_t bytes) {
  // GL gives -1 for a name that is not an active uniform; answering false makes the callers skip
  // it.
  if (at < 0) return false;
  std::vector<unsigned char>& held = Held(at);
  // Compares bytes, not numbers: 0.0 and -0.0 count as different and are sent again.
  if (held.size() == bytes && std::memcmp(held.data(), value, bytes) == 0) return false;
  held.assign(static_cast<const unsigned char*>(value), static_cast<const unsigned char*>(value) + bytes);
  return true;
}

void UniformCache::Floats(GLint at, int columns, GLsizei count, const float* values) {
  if (!Changed(at, values, sizeof(float) * static_cast<size_t>(columns * count))) return;
  switch (columns) {
    case 1: glUniform1fv(at, count, values); break;
    case 2: glUniform2fv(at, count, values); break;
    case 3: glUniform3fv(at, count, values); break;
    default: glUniform4fv(at, count, values); break;
  }
}

void UniformCache::Vec4Span(GLint at, GLsizei count, const float* values) {
  if (at < 0 || count <= 0) return;
  constexpr size_t kElement = sizeof(float) * 4;
  const auto elements = static_cast<size_t>(count);
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  std::vector<unsigned char>& held = Held(at);
  // The whole array is held under its first location, so its elements must not also be set through
  // their own locations. A first call or a new count sends everything.
  if (held.size() != kElement * elements) {
    held.assign(bytes, bytes + kElement * elements);
    glUniform4fv(at, count, values);
    return;
  }
  const auto same = [&](size_t i) { return std::memcmp(&held[kElement * i], bytes + kElement * i, kElement) == 0; };
  size_t first = 0;
  while (first < elements && same(first)) ++first;
  if (first == elements) return;
  // Needs no lower bound, as element `first` is known to differ. With elements 2 and 5 of 8
  // changed, first is 2, last is 5 and span is 4: four vec4s go to at + 2, read from values + 8.
  size_t last = elements - 1;
  while (same(last)) --last;
  const size_t span = last - first + 1;
  std::memcpy(&held[kElement * first], bytes + kElement * first, kElement * span);
  glUniform4fv(at + static_cast<GLint>(first), static_cast<GLsizei>(span), values + 4 * first);
}

void UniformCache::Matrix3(GLint at, const float* values) {
  if (Changed(at, values, sizeof(float) * 9)) glUniformMatrix3fv(at, 1, GL_FALSE, values);
}

void UniformCache::Matrix4(GLint at, GLsizei count, const float* values) {
  if (Changed(at, values, sizeof(float) * 16 * static_cast<size_t>(count)))
    glUniformMatrix4fv(at, count, GL_FALSE, values);
}

void UniformCache::Int(GLint at, GLint value) {
  if (Changed(at, &value, sizeof value)) glUniform1i(at, value);
}

}  // namespace d3d9::gl
