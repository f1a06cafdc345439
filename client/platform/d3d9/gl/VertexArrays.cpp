/*
 * Caches GL vertex arrays by attribute plan and buffer serials. Bind drops arrays that read
 * deleted buffers, then finds or makes the one wanted and binds it; Point, called after it, sets
 * where one attribute's data starts. bound_ and boundKey_ link the two calls, and each array
 * remembers its pointer settings, so repeating them costs no GL call.
 */
#include "platform/d3d9/gl/VertexArrays.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/gl/HashBytes.h"

namespace d3d9::gl {

namespace {

struct AttributeFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};

AttributeFormat AttributeFormatOf(uint8_t type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    // This type lies in memory as blue, green, red, alpha. GL_BGRA in place of a size restores the
    // order, and GL accepts it only with normalisation on.
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_UDEC3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case D3DDECLTYPE_DEC3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case D3DDECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE};
    // Also serves D3DDECLTYPE_FLOAT4, which has no case of its own.
    default: return {4, GL_FLOAT, GL_FALSE};
  }
}

}  // namespace

bool VertexPlan::operator==(const VertexPlan& other) const {
  // PlannedAttribute has no padding, so its bytes are its value.
  static_assert(sizeof(PlannedAttribute) == 6);
  // Entries past `count` are not part of the plan and are left out, here as in the hash.
  return count == other.count &&
         std::memcmp(attributes.data(), other.attributes.data(), count * sizeof(PlannedAttribute)) == 0;
}

bool VertexArrays::Key::operator==(const Key& other) const {
  return plan == other.plan && indices == other.indices &&
         std::equal(buffers.begin(), buffers.begin() + plan.count, other.buffers.begin());
}

bool VertexArrays::Key::Reads(uint64_t serial) const {
  // An index serial of 0 means no index buffer, so asking about 0 would match arrays without
  // indices.
  return indices == serial || std::find(buffers.begin(), buffers.begin() + plan.count, serial) != buffers.begin() + plan.count;
}

// Each hash seeds the next. Only the first plan.count entries go in, as in Key's comparison,
// because equal keys must hash alike.
size_t VertexArrays::KeyHash::operator()(const Key& key) const {
  const size_t plan = HashBytes(key.plan.attributes.data(), key.plan.count * sizeof(PlannedAttribute));
  const size_t buffers = HashBytes(key.buffers.data(), key.plan.count * sizeof(uint64_t), plan);
  return HashBytes(&key.indices, sizeof key.indices, buffers);
}

VertexArrays::~VertexArrays() {
  for (auto& [key, array] : arrays_) glDeleteVertexArrays(1, &array.name);
  state_.VertexArrayChangedElsewhere();
}

void VertexArrays::Bind(const VertexPlan& plan, const VertexSources& sources) {
  // Comes before the lookup because it may delete the very array bound_ points to; Forget then
  // clears bound_, which forces a new search below.
  if (state_.HasRetiredBuffers())
    for (const uint64_t serial : state_.TakeRetiredBuffers()) Forget(serial);
  Key key;
  key.plan = plan;
  // Keyed by serial, not by GL name, since GL may give a deleted buffer's name to a new one.
  for (uint32_t i = 0; i < plan.count; ++i) key.buffers[i] = sources.attributes[i].serial;
  key.indices = sources.indices.serial;
  if (!bound_ || !(key == boundKey_)) {
    auto it = arrays_.find(key);
    bound_ = it != arrays_.end() ? &it->second : &Make(key, sources);
    boundKey_ = key;
  }
  state_.BindVertexArray(bound_->name);
}

VertexArrays::Array& VertexArrays::Make(const Key& key, const VertexSources& sources) {
  Array& array = arrays_[key];
  glGenVertexArrays(1, &array.name);
  state_.BindVertexArray(array.name);
  for (uint32_t i = 0; i < key.plan.count; ++i) {
    glEnableVertexAttribArray(key.plan.attributes[i].location);
    array.sources[i].buffer = sources.attributes[i].name;
  }
  // The index buffer binding belongs to the vertex array bound at the time, so it is set once
  // here, after the array is bound, and not through the cache.
  if (key.indices != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sources.indices.name);
  return array;
}

void VertexArrays::Point(uint32_t index, GLsizei stride, size_t offset) {
  Source& source = bound_->sources[index];
  const PlannedAttribute& a = boundKey_.plan.attributes[index];
  const size_t at = offset + a.offset;
  // With data starting at byte 320 and the attribute 12 bytes into the vertex, `at` is 332; asking
  // again with the same stride ends here.
  if (source.pointed && source.stride == stride && source.offset == at) return;
  source.pointed = true;
  source.stride = stride;
  source.offset = at;
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
  // this bind must come first.
  state_.BindArrayBuffer(source.buffer);
  const AttributeFormat f = AttributeFormatOf(a.type);
  glVertexAttribPointer(a.location, f.size, f.type, f.normalized, stride, reinterpret_cast<const void*>(at));
}

void VertexArrays::Forget(uint64_t serial) {
  for (auto it = arrays_.begin(); it != arrays_.end();) {
    if (!it->first.Reads(serial)) {
      ++it;
      continue;
    }
    // The erase below would leave bound_ dangling. GL also falls back to vertex array 0 when the
    // bound one is deleted, so the state cache has to forget its record too.
    if (bound_ == &it->second) bound_ = nullptr;
    glDeleteVertexArrays(1, &it->second.name);
    state_.VertexArrayChangedElsewhere();
    it = arrays_.erase(it);
  }
}

}  // namespace d3d9::gl
