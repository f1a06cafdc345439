/*
 * Collects client-memory draws in system memory and sends them through the stream rings with one
 * indexed GL call. A caller asks Accepts whether a draw fits the held batch; if not, it issues
 * that batch, sets the GL state and calls Begin. Append then copies the vertices and writes out
 * the indices, and Issue uploads both and ends the batch. Begin only prepares: a batch counts as
 * pending once Append has run.
 */
#include "platform/d3d9/gl/DrawBatch.h"

#include <cstring>

namespace d3d9::gl {

namespace {

// Held vertices past which a batch is sent rather than grown.
constexpr size_t kMaxBatchBytes = 1u << 20;

// Compares representations, not values: 0.0f and -0.0f differ here. Such a false mismatch only
// ends a batch early, while a match means identical bytes.
template <class T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether two device states draw alike: every state a draw reads, the shader constants only
// while a shader that reads them is bound.
bool SameDrawState(const DeviceState& a, const DeviceState& b) {
  if (!SameBytes(a.renderStates, b.renderStates) || !SameBytes(a.textures, b.textures) ||
      !SameBytes(a.stageStates, b.stageStates) || !SameBytes(a.samplerStates, b.samplerStates) ||
      !SameBytes(a.world, b.world) || !SameBytes(a.view, b.view) || !SameBytes(a.projection, b.projection) ||
      !SameBytes(a.viewport, b.viewport) || !SameBytes(a.scissor, b.scissor) ||
      !SameBytes(a.renderTargets, b.renderTargets) || a.depthStencil != b.depthStencil ||
      a.vertexShader != b.vertexShader || a.pixelShader != b.pixelShader ||
      !SameBytes(a.textureTransforms, b.textureTransforms) || !SameBytes(a.material, b.material))
    return false;
  for (size_t i = 0; i < a.lights.size(); ++i)
    if (a.lights[i].enabled != b.lights[i].enabled || !SameBytes(a.lights[i].light, b.lights[i].light))
      return false;
  // The shader pointers were found equal above, so testing those of a covers both states.
  if (a.vertexShader && !SameBytes(a.vertexConstants, b.vertexConstants)) return false;
  return !a.pixelShader || SameBytes(a.pixelConstants, b.pixelConstants);
}

// Goes field by field because VertexElement may contain padding, whose bytes need not match.
bool SameElements(const std::vector<VertexElement>& a, const std::vector<VertexElement>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].stream != b[i].stream || a[i].offset != b[i].offset || a[i].type != b[i].type ||
        a[i].usage != b[i].usage || a[i].usageIndex != b[i].usageIndex)
      return false;
  return true;
}

// Strips and fans map to GL_TRIANGLES because Append rewrites them as separate triangles.
GLenum ModeOf(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    default: return GL_TRIANGLES;
  }
}

// The k-th vertex a draw names: its k-th index, or k itself.
uint32_t VertexAt(const DrawCall& draw, uint32_t k) {
  if (!draw.indexed) return k;
  if (draw.indexFormat == D3DFMT_INDEX32) {
    // Copied with memcpy because client index data need not be aligned for a direct read.
    uint32_t index;
    std::memcpy(&index, draw.userIndices + 4 * size_t{k}, 4);
    return index;
  }
  uint16_t index;
  std::memcpy(&index, draw.userIndices + 2 * size_t{k}, 2);
  return index;
}

}  // namespace

bool DrawBatch::Mergeable(const DrawCall& draw) {
  return draw.userVertices && (draw.type == D3DPT_TRIANGLELIST || draw.type == D3DPT_TRIANGLESTRIP ||
                               draw.type == D3DPT_TRIANGLEFAN);
}

bool DrawBatch::Accepts(const DeviceState& state, const DrawCall& draw) const {
  // Only vertex bytes count towards the limit, and only for joining: the first draw of a batch may
  // exceed it. At a stride of 24, the limit holds 43690 vertices.
  return draws_ != 0 && mergeable_ && Mergeable(draw) && draw.userStride == stride_ &&
         vertices_.size() + size_t{draw.vertexCount} * draw.userStride <= kMaxBatchBytes &&
         SameElements(draw.layout->elements, elements_) && SameDrawState(state, state_);
}

void DrawBatch::Begin(const DeviceState& state, const DrawCall& draw) {
  mergeable_ = Mergeable(draw);
  mode_ = ModeOf(draw.type);
  stride_ = draw.userStride;
  draws_ = 0;
  vertices_.clear();
  indices_.clear();
  // A draw that cannot merge leaves state_ and elements_ stale; Accepts tests mergeable_ before it
  // reads them.
  if (!mergeable_) return;
  state_ = state;
  elements_ = draw.layout->elements;
}

void DrawBatch::Append(const DrawCall& draw) {
  // Must be taken before the insert below. With 96 bytes held at stride 24, base is 4, so the new
  // draw's index 0 becomes 4.
  const auto base = static_cast<uint32_t>(vertices_.size() / stride_);
  vertices_.insert(vertices_.end(), draw.userVertices,
                   draw.userVertices + size_t{draw.vertexCount} * draw.userStride);
  auto add = [&](uint32_t k) { indices_.push_back(base + VertexAt(draw, k)); };
  const uint32_t primitives = draw.primitiveCount;
  switch (draw.type) {
    case D3DPT_TRIANGLESTRIP:
      // Odd triangles turn round, as in a strip; each starts at its strip vertex, which
      // stays the one a flat-shaded triangle takes its colour from.
      for (uint32_t t = 0; t < primitives; ++t) {
        add(t);
        add((t & 1) ? t + 2 : t + 1);
        add((t & 1) ? t + 1 : t + 2);
      }
      break;
    case D3DPT_TRIANGLEFAN:
      for (uint32_t t = 0; t < primitives; ++t) {
        // The triangle (0, t + 1, t + 2) is rotated, which keeps its winding but puts t + 1 first
        // and the shared centre last.
        add(t + 1);
        add(t + 2);
        add(0);
      }
      break;
    default:
      for (uint32_t k = 0, n = VertexCountFor(draw.type, primitives); k < n; ++k) add(k);
      break;
  }
  ++draws_;
}

void DrawBatch::Issue(StreamRing& vertices, StreamRing& indices) {
  if (draws_ == 0) return;
  // Cleared before the emptiness test, so the batch ends even when there is nothing to draw.
  draws_ = 0;
  if (vertices_.empty() || indices_.empty()) return;
  const size_t vertexAt = vertices.Write(vertices_.data(), vertices_.size(), stride_);
  const size_t indexAt = indices.Write(indices_.data(), indices_.size() * sizeof(uint32_t), sizeof(uint32_t));
  // The indices count from the start of this batch, so GL adds the base vertex to reach its place
  // in the ring. The division is exact only if vertexAt is a multiple of stride_.
  glDrawElementsBaseVertex(mode_, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(indexAt), static_cast<GLint>(vertexAt / stride_));
}

}  // namespace d3d9::gl
