// The device front end's checks before a draw reaches a backend: the vertex layout a
// flexible vertex format describes, and indexed draws that would read past a buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3d9/VertexLayout.h"
#include "platform/d3d9/recording/RecordingSystem.h"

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

class IndexedDrawTest : public testing::Test {
protected:
  void SetUp() override {
    direct3d = system.CreateDirect3D();
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 64;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.Windowed = 1;
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
              D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
  }
  void TearDown() override {
    if (vertices) vertices->Release();
    if (indices) indices->Release();
    if (device) {
      device->EndScene();
      device->Release();
    }
    if (direct3d) direct3d->Release();
  }

  // `count` vertices of `stride` bytes and the 16-bit indices given, bound for drawing.
  void Bind(uint32_t count, uint32_t stride, uint32_t fvf, const std::vector<uint16_t>& list) {
    ASSERT_EQ(device->CreateVertexBuffer(count * stride, 0, fvf, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(static_cast<uint32_t>(list.size() * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                        &indices, nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, list.data(), list.size() * 2);
    indices->Unlock();
    device->SetStreamSource(0, vertices, 0, stride);
    device->SetIndices(indices);
    device->SetFVF(fvf);
  }

  d3d9::RecordingSystem system;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  IDirect3DVertexBuffer9* vertices = nullptr;
  IDirect3DIndexBuffer9* indices = nullptr;
};

TEST_F(IndexedDrawTest, AFormatWiderThanTheStrideIsRefused) {
  // Format 0x152 is 44 bytes a vertex; drawn from a 32-byte stride, the last vertex read
  // runs 12 bytes past the buffer.
  Bind(4, 32, 0x152, {0, 1, 2, 1, 2, 3});
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
}

TEST_F(IndexedDrawTest, EveryIndexMustNameAVertexTheBufferHolds) {
  constexpr uint32_t kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;  // 16 bytes
  Bind(4, 16, kFvf, {0, 1, 2, 1, 2, 3, 2, 3, 4});
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL) << "index 4";
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL) << "base 1";
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 4, 0, 2), D3DERR_INVALIDCALL) << "base -1";
  // The declared vertex range is a hint: a wrong one neither refuses nor allows a draw.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 2, 1, 0, 2), D3D_OK);
}

TEST_F(IndexedDrawTest, IndicesWrittenAgainAreCheckedAgain) {
  constexpr uint32_t kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
  Bind(4, 16, kFvf, {0, 1, 2, 1, 2, 3});
  ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  // The same draw once its last index names a vertex past the buffer, and once it is back:
  // a check remembered from the first draw would let the second through.
  for (const uint16_t last : {uint16_t{4}, uint16_t{3}}) {
    void* data = nullptr;
    ASSERT_EQ(indices->Lock(10, 2, &data, 0), D3D_OK);
    std::memcpy(data, &last, 2);
    indices->Unlock();
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), last < 4 ? D3D_OK : D3DERR_INVALIDCALL)
        << "last index " << last;
  }
  // A buffer still locked may be written between two draws.
  void* data = nullptr;
  ASSERT_EQ(indices->Lock(10, 2, &data, 0), D3D_OK);
  for (const uint16_t last : {uint16_t{4}, uint16_t{3}}) {
    std::memcpy(data, &last, 2);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), last < 4 ? D3D_OK : D3DERR_INVALIDCALL)
        << "locked, last index " << last;
  }
  indices->Unlock();
}

}  // namespace
