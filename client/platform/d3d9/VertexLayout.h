#pragma once
// The vertex layout of a draw: a flexible vertex format or a vertex declaration resolved
// into typed elements with their streams and offsets.
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9Types.h"

namespace d3d9 {

struct VertexElement {
  uint16_t stream = 0;
  uint16_t offset = 0;
  D3DDECLTYPE type = D3DDECLTYPE_FLOAT3;
  D3DDECLUSAGE usage = D3DDECLUSAGE_POSITION;
  uint8_t usageIndex = 0;
};

struct VertexLayout {
  std::vector<VertexElement> elements;
  uint32_t fvfStride = 0;  // stride of an FVF layout (0 for declarations)

  const VertexElement* Find(D3DDECLUSAGE usage, uint8_t index = 0) const;
  bool PreTransformed() const { return Find(D3DDECLUSAGE_POSITIONT) != nullptr; }
};

// The elements an FVF describes (empty when the FVF has no position).
VertexLayout LayoutFromFvf(uint32_t fvf);
// The elements of a declaration up to its end marker.
VertexLayout LayoutFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements);
// Bytes of one element of that type; 0 for an unknown type.
uint32_t DeclTypeSize(uint8_t type);
// Vertices needed to draw `primitives` primitives of that type.
uint32_t VertexCountFor(D3DPRIMITIVETYPE type, uint32_t primitives);

}  // namespace d3d9
