#pragma once
// One vertex array object per vertex plan (which attributes a draw feeds and from where in
// a vertex) and set of buffers the draw reads (the buffer of each attribute, the index
// buffer): a mesh drawn again binds its array and sends nothing else, and the enabled
// attribute arrays never change per draw. An attribute's stride and offset are sent only
// when they differ from what the array holds.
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

// The buffers a draw reads: one for each planned attribute, and the indices (serial 0 for
// a draw without).
struct VertexSources {
  std::array<BufferIdentity, kMaxPlannedAttributes> attributes{};
  BufferIdentity indices;
};

class VertexArrays {
public:
  explicit VertexArrays(GlStateCache& state) : state_(state) {}
  ~VertexArrays();  // with the context current
  VertexArrays(const VertexArrays&) = delete;
  VertexArrays& operator=(const VertexArrays&) = delete;

  // Binds the array of the plan reading `sources` (made on first use, its indices bound);
  // first lets go of the arrays reading buffers deleted since.
  void Bind(const VertexPlan& plan, const VertexSources& sources);
  // Feeds the bound array's attribute `index` from its buffer at `offset` (of the vertex 0
  // the draw counts from) with `stride`.
  void Point(uint32_t index, GLsizei stride, size_t offset);
  size_t Count() const { return arrays_.size(); }

private:
  struct Key {
    VertexPlan plan;
    std::array<uint64_t, kMaxPlannedAttributes> buffers{};
    uint64_t indices = 0;
    bool operator==(const Key& other) const;
    bool Reads(uint64_t serial) const;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  struct Source {
    GLuint buffer = 0;
    GLsizei stride = 0;
    size_t offset = 0;
    bool pointed = false;
  };
  struct Array {
    GLuint name = 0;
    std::array<Source, kMaxPlannedAttributes> sources{};
  };
  Array& Make(const Key& key, const VertexSources& sources);
  // An array would keep a deleted buffer's storage alive: the arrays reading it go.
  void Forget(uint64_t serial);

  GlStateCache& state_;
  std::unordered_map<Key, Array, KeyHash> arrays_;
  Key boundKey_;
  Array* bound_ = nullptr;
};

}  // namespace d3d9::gl
