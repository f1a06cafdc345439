// The device front end's checks before a draw reaches a backend: the vertex layout a
// flexible vertex format describes.
#include <gtest/gtest.h>

#include "platform/d3d9/VertexLayout.h"

namespace {

struct FvfCase {
  uint32_t fvf;
  uint32_t stride;
  uint16_t normalAt;  // 0: no normal
  uint16_t texAt;
};

TEST(FvfLayout, BlendWeightsCountOnePerBetaAndTheLastMayBeIndices) {
  constexpr uint32_t kTail = D3DFVF_NORMAL | D3DFVF_TEX1;
  const FvfCase cases[] = {
      {D3DFVF_XYZ | kTail, 32, 12, 24},
      {D3DFVF_XYZB1 | kTail, 36, 16, 28},
      {D3DFVF_XYZB2 | kTail, 40, 20, 32},
      {D3DFVF_XYZB4 | kTail, 48, 28, 40},
      {D3DFVF_XYZB5 | kTail, 52, 32, 44},
      // The last beta holds four byte indices instead of a weight.
      {D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4 | kTail, 36, 16, 28},
      {D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | kTail, 44, 24, 36},
      {D3DFVF_XYZB5 | D3DFVF_LASTBETA_D3DCOLOR | kTail, 52, 32, 44},
  };
  for (const FvfCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "fvf 0x" << c.fvf);
    const d3d9::VertexLayout layout = d3d9::LayoutFromFvf(c.fvf);
    EXPECT_EQ(layout.fvfStride, c.stride);
    const d3d9::VertexElement* normal = layout.Find(D3DDECLUSAGE_NORMAL);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->offset, c.normalAt);
    const d3d9::VertexElement* tex = layout.Find(D3DDECLUSAGE_TEXCOORD);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->offset, c.texAt);
  }
}

}  // namespace
