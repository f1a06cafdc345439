#include "platform/d3d9/gl/VertexArrays.h"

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
    default: return {4, GL_FLOAT, GL_FALSE};
  }
}

}  // namespace

bool VertexPlan::operator==(const VertexPlan& other) const {
  // PlannedAttribute has no padding, so its bytes are its value.
  static_assert(sizeof(PlannedAttribute) == 6);
  return count == other.count &&
         std::memcmp(attributes.data(), other.attributes.data(), count * sizeof(PlannedAttribute)) == 0;
}

size_t VertexArrays::PlanHash::operator()(const VertexPlan& plan) const {
  return HashBytes(plan.attributes.data(), plan.count * sizeof(PlannedAttribute));
}

VertexArrays::~VertexArrays() {
  for (auto& [plan, array] : arrays_) glDeleteVertexArrays(1, &array->name);
  state_.VertexArrayChangedElsewhere();
}

void VertexArrays::Bind(const VertexPlan& plan) {
  if (bound_ && bound_->plan == plan) {
    state_.BindVertexArray(bound_->name);
    return;
  }
  auto it = arrays_.find(plan);
  if (it == arrays_.end()) {
    auto array = std::make_unique<Array>();
    array->plan = plan;
    glGenVertexArrays(1, &array->name);
    state_.BindVertexArray(array->name);
    for (uint32_t i = 0; i < plan.count; ++i) glEnableVertexAttribArray(plan.attributes[i].location);
    it = arrays_.emplace(plan, std::move(array)).first;
  }
  bound_ = it->second.get();
  state_.BindVertexArray(bound_->name);
}

void VertexArrays::Point(uint32_t index, BufferIdentity buffer, GLsizei stride, size_t offset) {
  Source& source = bound_->sources[index];
  const PlannedAttribute& a = bound_->plan.attributes[index];
  const size_t at = offset + a.offset;
  if (source.serial == buffer.serial && source.stride == stride && source.offset == at) return;
  source = {buffer.serial, stride, at};
  state_.BindArrayBuffer(buffer.name);
  const AttributeFormat f = AttributeFormatOf(a.type);
  glVertexAttribPointer(a.location, f.size, f.type, f.normalized, stride, reinterpret_cast<const void*>(at));
}

void VertexArrays::BindIndices(BufferIdentity buffer) {
  if (bound_->indices == buffer.serial) return;
  bound_->indices = buffer.serial;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.name);
}

}  // namespace d3d9::gl
