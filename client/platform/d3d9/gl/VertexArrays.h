#pragma once
// One vertex array object per vertex plan (which attributes a draw feeds and from where in
// a vertex), so the enabled attribute arrays never change per draw; an attribute's buffer,
// stride and offset, and the index buffer, are sent only when they differ from what the
// array holds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/d3d9/VertexLayout.h"
#include "platform/d3d9/gl/GlStateCache.h"

namespace d3d9::gl {

inline constexpr uint32_t kMaxPlannedAttributes = 16;

// One element of a layout fed to a program's attribute location.
struct PlannedAttribute {
  uint16_t offset = 0;  // within the vertex
  uint8_t location = 0;
  uint8_t stream = 0;
  uint8_t type = 0;  // D3DDECLTYPE
  uint8_t unused = 0;
};

struct VertexPlan {
  std::array<PlannedAttribute, kMaxPlannedAttributes> attributes{};
  uint32_t count = 0;

  // The elements of `layout` that `locate` (element -> location, -1 unused) gives a location.
  template <class Locate>
  static VertexPlan For(const VertexLayout& layout, Locate locate) {
    VertexPlan plan;
    for (const VertexElement& e : layout.elements) {
      const GLint location = locate(e);
      if (location < 0 || plan.count == kMaxPlannedAttributes) continue;
      plan.attributes[plan.count++] = {e.offset, static_cast<uint8_t>(location), static_cast<uint8_t>(e.stream),
                                       static_cast<uint8_t>(e.type), 0};
    }
    return plan;
  }
  bool operator==(const VertexPlan& other) const;
};

// A buffer as GL storage: its name, and a serial no later buffer shares (names come back).
struct BufferIdentity {
  GLuint name = 0;
  uint64_t serial = 0;
};

class VertexArrays {
public:
  explicit VertexArrays(GlStateCache& state) : state_(state) {}
  ~VertexArrays();  // with the context current
  VertexArrays(const VertexArrays&) = delete;
  VertexArrays& operator=(const VertexArrays&) = delete;

  // Binds the plan's array (made on first use).
  void Bind(const VertexPlan& plan);
  // Feeds the bound plan's attribute `index` from `buffer` at `offset` (of the vertex 0 the
  // draw counts from) with `stride`.
  void Point(uint32_t index, BufferIdentity buffer, GLsizei stride, size_t offset);
  void BindIndices(BufferIdentity buffer);

private:
  struct Source {
    uint64_t serial = 0;  // 0: not yet pointed
    GLsizei stride = 0;
    size_t offset = 0;
  };
  struct Array {
    GLuint name = 0;
    VertexPlan plan;
    std::array<Source, kMaxPlannedAttributes> sources{};
    uint64_t indices = 0;
  };
  struct PlanHash {
    size_t operator()(const VertexPlan& plan) const;
  };
  GlStateCache& state_;
  std::unordered_map<VertexPlan, std::unique_ptr<Array>, PlanHash> arrays_;
  Array* bound_ = nullptr;
};

}  // namespace d3d9::gl
