/*
 * Turns the two Direct3D ways of describing a vertex, FVF bits and declaration elements, into one
 * list of typed elements. An FVF implies its offsets, so they are summed from the element sizes in
 * the fixed FVF order, and the sum becomes the stride. A declaration states its offsets, which are
 * copied, and its stride stays 0. The file also converts primitive counts to vertex counts.
 */
#include "platform/d3d9/VertexLayout.h"

#include <algorithm>

namespace d3d9 {

// The result points into elements, so it is valid only until that vector changes.
const VertexElement* VertexLayout::Find(D3DDECLUSAGE usage, uint8_t index) const {
  for (const auto& e : elements)
    if (e.usage == usage && e.usageIndex == index) return &e;
  return nullptr;
}

uint32_t DeclTypeSize(uint8_t type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR: case D3DDECLTYPE_UBYTE4: case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N: case D3DDECLTYPE_SHORT2N: case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3: case D3DDECLTYPE_DEC3N: case D3DDECLTYPE_FLOAT16_2:
      return 4;
    case D3DDECLTYPE_SHORT4: case D3DDECLTYPE_SHORT4N: case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
      return 8;
    default: return 0;
  }
}

VertexLayout LayoutFromFvf(uint32_t fvf) {
  VertexLayout layout;
  uint16_t offset = 0;
  // Each call places its element right after the previous one, so the order of the calls below is
  // the memory layout.
  auto add = [&](D3DDECLTYPE type, D3DDECLUSAGE usage, uint8_t index) {
    layout.elements.push_back({0, offset, type, usage, index});
    offset = static_cast<uint16_t>(offset + DeclTypeSize(type));
  };
  const uint32_t position = fvf & D3DFVF_POSITION_MASK;
  // XYZRHW is 0x004, inside the XYZ to XYZB5 range tested below, so it has to be ruled out first.
  if (position == D3DFVF_XYZRHW) {
    add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
  } else if (position == D3DFVF_XYZW) {
    add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
  } else if (position >= D3DFVF_XYZ && position <= D3DFVF_XYZB5) {
    add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    // XYZB1 = 0x006 ... XYZB5 = 0x00E: one more beta per step of 2 past XYZRHW.
    uint32_t weights = position == D3DFVF_XYZ ? 0 : (position - D3DFVF_XYZRHW) / 2;
    const bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
    // The last beta holds packed indices instead of a weight. XYZB4 is 0x00C, giving (12 - 4) / 2
    // = 4 betas: three weights at offset 12, then four index bytes at offset 24.
    if (lastIsIndices && weights > 0) --weights;
    // Five plain betas do not fit one element: the fifth follows as a second weight.
    if (weights > 0)
      add(static_cast<D3DDECLTYPE>(D3DDECLTYPE_FLOAT1 + std::min(weights, 4u) - 1), D3DDECLUSAGE_BLENDWEIGHT, 0);
    if (weights > 4) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_BLENDWEIGHT, 1);
    if (lastIsIndices)
      add((fvf & D3DFVF_LASTBETA_D3DCOLOR) ? D3DDECLTYPE_D3DCOLOR : D3DDECLTYPE_UBYTE4,
          D3DDECLUSAGE_BLENDINDICES, 0);
  } else {
    return layout;
  }
  if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
  if (fvf & D3DFVF_PSIZE) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
  if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
  if (fvf & D3DFVF_SPECULAR) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
  const uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (uint32_t i = 0; i < sets && i < 8; ++i) {
    static constexpr D3DDECLTYPE kSizes[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3,
                                              D3DDECLTYPE_FLOAT4, D3DDECLTYPE_FLOAT1};
    // Two bits per set, from bit 16 up, choose the size, and code 0 means two floats. Position,
    // normal and one such set take 12 + 12 + 8 = 32 bytes.
    add(kSizes[(fvf >> (16 + 2 * i)) & 3], D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(i));
  }
  layout.fvfStride = offset;
  return layout;
}

VertexLayout LayoutFromDeclaration(const std::vector<D3DVERTEXELEMENT9>& elements) {
  VertexLayout layout;
  for (const auto& e : elements) {
    // The end marker itself is not copied, and anything after it is ignored.
    if (e.Stream == 0xFF) break;
    layout.elements.push_back({e.Stream, e.Offset, static_cast<D3DDECLTYPE>(e.Type),
                               static_cast<D3DDECLUSAGE>(e.Usage), e.UsageIndex});
  }
  return layout;
}

uint32_t VertexCountFor(D3DPRIMITIVETYPE type, uint32_t primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    // Strips and fans share vertices, so five triangles need seven; zero primitives must give 0,
    // not the one or two extra vertices.
    case D3DPT_LINESTRIP: return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP: case D3DPT_TRIANGLEFAN: return primitives ? primitives + 2 : 0;
  }
  return 0;
}

}  // namespace d3d9
