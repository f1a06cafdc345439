// Meshes drawn from their own buffers: each keeps its vertex array, so drawing it again
// sends no attribute pointers, and the pixels are those of the buffers each draw names,
// whatever came before (another mesh, a deleted buffer whose name came back, another
// offset into the same buffer).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GlCallCounter.h"
#include "GlTestDevice.h"
#include "SkipWithoutGl.h"

namespace d3d9::testing {
namespace {

class GlVertexArraysTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!device.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
    gl_count::Install();
    device.DrawFlat();
    device->SetTexture(0, nullptr);
    device->SetFVF(kRhwFvf);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    ASSERT_EQ(D3D_OK, device->BeginScene());
    ASSERT_EQ(D3D_OK, device->CreateIndexBuffer(sizeof kQuad, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr));
    Fill(indices, kQuad, sizeof kQuad);
  }
  void TearDown() override {
    if (!device.Ready()) return;
    device->EndScene();
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    if (indices) indices->Release();
  }

  template <class Buffer>
  static void Fill(Buffer* buffer, const void* bytes, size_t size) {
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
    std::memcpy(data, bytes, size);
    buffer->Unlock();
  }

  // A buffer of quads, each over [left, right) x [0, 64) in its colour.
  struct Quad {
    float left, right;
    D3DCOLOR colour;
  };
  IDirect3DVertexBuffer9* Mesh(const std::vector<Quad>& quads) {
    std::vector<RhwVertex> vertices;
    for (const Quad& q : quads)
      for (const auto& [x, y] : {std::pair{q.left, 0.0f}, {q.right, 0.0f}, {q.left, 64.0f}, {q.right, 64.0f}})
        vertices.push_back({x - 0.5f, y - 0.5f, 0.5f, 1, q.colour, 0, 0});
    IDirect3DVertexBuffer9* buffer = nullptr;
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(RhwVertex));
    EXPECT_EQ(D3D_OK, device->CreateVertexBuffer(bytes, 0, kRhwFvf, D3DPOOL_MANAGED, &buffer, nullptr));
    if (buffer) Fill(buffer, vertices.data(), bytes);
    return buffer;
  }
  // Draws the quad that starts `quad` quads into the buffer.
  void Draw(IDirect3DVertexBuffer9* mesh, uint32_t quad = 0) {
    device->SetStreamSource(0, mesh, quad * 4 * sizeof(RhwVertex), sizeof(RhwVertex));
    device->SetIndices(indices);
    EXPECT_EQ(D3D_OK, device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2));
  }

  static constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 1, 3};
  GlTestDevice device;
  IDirect3DIndexBuffer9* indices = nullptr;
};

TEST_F(GlVertexArraysTest, MeshesDrawnAgainSendNoAttributePointers) {
  IDirect3DVertexBuffer9* left = Mesh({{0, 32, 0xFFFF0000}});
  IDirect3DVertexBuffer9* right = Mesh({{32, 64, 0xFF00FF00}});
  Draw(left), Draw(right);  // the first draw of each makes its array
  device.Pixel(0, 0);       // every draw sent
  const uint64_t pointers = gl_count::Totals().attributePointers;
  for (int round = 0; round < 3; ++round) Draw(left), Draw(right);
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFFFF0000));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFF00FF00));
  EXPECT_EQ(pointers, gl_count::Totals().attributePointers);
  left->Release();
  right->Release();
}

// Each case draws a first mesh, then a second one; the second's colour must show where it
// is drawn, and the first's where only it was drawn.
TEST_F(GlVertexArraysTest, EachDrawReadsTheBufferAndOffsetItNames) {
  // A buffer released before the next is made: GL may hand its name out again.
  IDirect3DVertexBuffer9* first = Mesh({{0, 64, 0xFFFF0000}});
  Draw(first);
  first->Release();
  IDirect3DVertexBuffer9* second = Mesh({{32, 64, 0xFF0000FF}});
  Draw(second);
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFFFF0000));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFF0000FF));
  second->Release();

  // Two quads of one buffer, drawn through the stream's offset.
  IDirect3DVertexBuffer9* both = Mesh({{0, 32, 0xFF00FF00}, {32, 64, 0xFFFFFF00}});
  Draw(both, 1);
  Draw(both, 0);
  Draw(both, 1);
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFF00FF00));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFFFFFF00));
  both->Release();
}

}  // namespace
}  // namespace d3d9::testing
