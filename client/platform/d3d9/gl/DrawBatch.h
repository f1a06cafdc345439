#pragma once
// Draws from client memory held back and sent as one: consecutive triangle draws under the
// same device state, layout and vertex size (terrain tiles, UI quads, billboards drawn one
// by one) become one indexed triangle list. Strips and fans are listed with each triangle's
// first vertex and winding as OpenGL would take them, so the pixels stay the same. Other
// primitives from client memory pass through on their own. The staging storage is kept
// from batch to batch, so a draw allocates nothing once it has grown.
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "platform/d3d9/DeviceBackend.h"
#include "platform/d3d9/gl/StreamRing.h"

namespace d3d9::gl {

class DrawBatch {
public:
  // Whether a draw may be merged with its neighbours.
  static bool Mergeable(const DrawCall& draw);

  bool Pending() const { return draws_ != 0; }
  uint32_t Draws() const { return draws_; }
  // Whether `draw` under `state` can join the draws held: same state, layout and stride.
  bool Accepts(const DeviceState& state, const DrawCall& draw) const;
  // Holds `draw` (from client memory) as the first of a new batch, whose GL state the
  // caller has just set from `state`.
  void Begin(const DeviceState& state, const DrawCall& draw);
  void Append(const DrawCall& draw);
  // Streams the held vertices and indices and draws them, with the batch's GL state and a
  // vertex array reading the rings bound; ends the batch.
  void Issue(StreamRing& vertices, StreamRing& indices);

private:
  bool mergeable_ = false;
  GLenum mode_ = GL_TRIANGLES;
  uint32_t stride_ = 0;
  uint32_t draws_ = 0;
  DeviceState state_;
  std::vector<VertexElement> elements_;
  std::vector<uint8_t> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace d3d9::gl
