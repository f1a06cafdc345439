// Draws from client memory that the OpenGL backend merges: the pixels must be those of the
// same primitives drawn natively from buffers, draws held back must see the resources as
// they were when drawn, and GL state changed between draws must be sent again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "GlCallCounter.h"
#include "GlTestDevice.h"
#include "SkipWithoutGl.h"

namespace d3d9::testing {
namespace {

// Draws the same shapes by different routes and compares the pixels read back, while gl_count
// tells how many GL calls the draws cost. Shapes supplies the geometry, DrawFromMemory hands it
// over as client memory and DrawFromBuffers as vertex and index buffers. Draws from memory may be
// held, so the counting tests call EndScene before they read the totals and BeginScene again
// afterwards. The other tests change a texture or a state between two draws and check that both
// show in the pixels.
class GlBatchingTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!device.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
    gl_count::Install();
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    // The stage outputs the vertex colour alone, so binding a texture can split a batch without
    // changing a pixel.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // Neither DrawFromMemory nor DrawFromBuffers sets a vertex format; both rely on this one
    // staying in force.
    device->SetFVF(kRhwFvf);
    ASSERT_EQ(D3D_OK, device->BeginScene());
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after SetUp skipped, so the device needs the same check here.
    if (!device.Ready()) return;
    device->EndScene();
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  }
  GlTestDevice device;
};

// Positions are in target pixels; the reciprocal w of 1 leaves out perspective, and both texture
// coordinates stay 0.
RhwVertex At(float x, float y, D3DCOLOR colour) { return {x, y, 0.5f, 1, colour, 0, 0}; }

// A strip or fan of n primitives needs n + 2 vertices and a list 3n; with indices, those counts
// apply to the indices. The first strip has 4 primitives from 6 vertices.
struct Shape {
  D3DPRIMITIVETYPE type;
  uint32_t primitives;
  std::vector<RhwVertex> vertices;
  std::vector<uint16_t> indices;  // empty: not indexed
};

// Strips and fans turning both ways, a list with one triangle facing away, and indexed
// lists and strips; every vertex has its own colour, so flat shading shows which vertex
// leads each triangle.
std::vector<Shape> Shapes() {
  // On screen, with y down, both strips start counter-clockwise while the fan and the lists run
  // clockwise. Culling either way therefore removes some shapes and keeps others, so a merge that
  // lost the alternating winding of a strip would show.
  return {
      {D3DPT_TRIANGLESTRIP, 4,
       {At(2, 2, 0xFFFF0000), At(2, 14, 0xFF00FF00), At(10, 2, 0xFF0000FF), At(10, 14, 0xFFFFFF00),
        At(18, 2, 0xFF00FFFF), At(18, 14, 0xFFFF00FF)},
       {}},
      {D3DPT_TRIANGLEFAN, 3,
       {At(40, 10, 0xFF808080), At(30, 2, 0xFFFF8000), At(50, 2, 0xFF0080FF), At(58, 18, 0xFF80FF00),
        At(40, 28, 0xFFFF0080)},
       {}},
      {D3DPT_TRIANGLELIST, 2,
       {At(2, 20, 0xFF204060), At(20, 20, 0xFF604020), At(2, 34, 0xFF406020), At(40, 40, 0xFFA0A0A0),
        At(60, 40, 0xFF202020), At(40, 56, 0xFF00A0A0)},
       {}},
      {D3DPT_TRIANGLELIST, 2,
       {At(2, 40, 0xFFC0C000), At(20, 40, 0xFF00C0C0), At(2, 60, 0xFFC000C0), At(20, 60, 0xFF404040)},
       {0, 1, 2, 2, 1, 3}},
      {D3DPT_TRIANGLESTRIP, 3,
       {At(24, 44, 0xFF8000FF), At(24, 62, 0xFF00FF80), At(32, 44, 0xFFFF0040), At(32, 62, 0xFF4000FF),
        At(38, 50, 0xFFFFFFFF)},
       {0, 1, 2, 3, 4}},
  };
}

void DrawFromMemory(IDirect3DDevice9* d, const Shape& s) {
  if (s.indices.empty()) {
    EXPECT_EQ(D3D_OK, d->DrawPrimitiveUP(s.type, s.primitives, s.vertices.data(), sizeof(RhwVertex)));
    return;
  }
  EXPECT_EQ(D3D_OK, d->DrawIndexedPrimitiveUP(s.type, 0, static_cast<uint32_t>(s.vertices.size()), s.primitives,
                                              s.indices.data(), D3DFMT_INDEX16, s.vertices.data(),
                                              sizeof(RhwVertex)));
}

// Buffers are made afresh for the shape, then unbound and released, so no stream or index binding
// is left for the next draw. A failed ASSERT leaves only this helper; the calling test goes on.
void DrawFromBuffers(IDirect3DDevice9* d, const Shape& s) {
  IDirect3DVertexBuffer9* vertices = nullptr;
  const auto bytes = static_cast<uint32_t>(s.vertices.size() * sizeof(RhwVertex));
  ASSERT_EQ(D3D_OK, d->CreateVertexBuffer(bytes, 0, kRhwFvf, D3DPOOL_MANAGED, &vertices, nullptr));
  void* data = nullptr;
  vertices->Lock(0, 0, &data, 0);
  std::memcpy(data, s.vertices.data(), bytes);
  vertices->Unlock();
  d->SetStreamSource(0, vertices, 0, sizeof(RhwVertex));
  if (s.indices.empty()) {
    EXPECT_EQ(D3D_OK, d->DrawPrimitive(s.type, 0, s.primitives));
  } else {
    IDirect3DIndexBuffer9* indices = nullptr;
    // Two bytes for each 16-bit index.
    const auto indexBytes = static_cast<uint32_t>(s.indices.size() * 2);
    ASSERT_EQ(D3D_OK, d->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr));
    indices->Lock(0, 0, &data, 0);
    std::memcpy(data, s.indices.data(), indexBytes);
    indices->Unlock();
    d->SetIndices(indices);
    EXPECT_EQ(D3D_OK, d->DrawIndexedPrimitive(s.type, 0, 0, static_cast<uint32_t>(s.vertices.size()), 0,
                                              s.primitives));
    d->SetIndices(nullptr);
    indices->Release();
  }
  d->SetStreamSource(0, nullptr, 0, 0);
  vertices->Release();
}

TEST_F(GlBatchingTest, MergedDrawsFromMemoryMatchTheSamePrimitivesFromBuffers) {
  for (const uint32_t shade : {D3DSHADE_GOURAUD, D3DSHADE_FLAT})
    for (const uint32_t cull : {D3DCULL_NONE, D3DCULL_CCW, D3DCULL_CW}) {
      SCOPED_TRACE(::testing::Message() << "shade " << shade << " cull " << cull);
      device->SetRenderState(D3DRS_SHADEMODE, shade);
      device->SetRenderState(D3DRS_CULLMODE, cull);
      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
      for (const Shape& s : Shapes()) DrawFromBuffers(device.Get(), s);
      // Taken before the second clear, since both passes draw into the same target.
      const std::vector<D3DCOLOR> native = device.ReadTarget();

      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
      // The totals keep running, so only the difference counts the draws of this pass.
      const uint64_t drawsBefore = gl_count::Totals().draws;
      for (const Shape& s : Shapes()) DrawFromMemory(device.Get(), s);
      // Ending the scene must bring out the held draws before they are counted; the BeginScene
      // below reopens it for the reading and the next combination.
      device->EndScene();
      EXPECT_EQ(gl_count::Totals().draws - drawsBefore, 1u) << "the five draws share their state";
      device->BeginScene();
      EXPECT_EQ(device.ReadTarget(), native);
    }
}

TEST_F(GlBatchingTest, RepeatedDrawsToggleNoAttributeArrays) {
  const Shape quad = Shapes()[0];
  // Two warm-up draws, without and with a texture, put first-use setup outside the counted
  // stretch.
  DrawFromMemory(device.Get(), quad);
  IDirect3DTexture9* texture = device.SolidTexture(0xFF336699);
  device->SetTexture(0, texture);
  DrawFromMemory(device.Get(), quad);
  device->EndScene();
  device->BeginScene();
  const gl_count::Counts before = gl_count::Totals();
  for (int i = 0; i < 10; ++i) {
    device->SetTexture(0, (i & 1) ? texture : nullptr);  // a new batch each time
    DrawFromMemory(device.Get(), quad);
  }
  device->EndScene();
  device->BeginScene();
  const gl_count::Counts after = gl_count::Totals();
  EXPECT_EQ(after.attributeToggles, before.attributeToggles);
  EXPECT_EQ(after.draws - before.draws, 10u);
  // Twelve GL calls or more per draw on average would fail: ten draws must stay under 120.
  EXPECT_LT(after.calls - before.calls, 10u * 12u);
  device->SetTexture(0, nullptr);
  texture->Release();
}

// The left half drawn, the texture changed as the test says, the right half drawn under
// the same state: each half must show the texture it was drawn with.
void DrawHalvesAroundAChange(GlTestDevice& device, IDirect3DTexture9*& texture,
                             const std::function<void()>& change) {
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTexture(0, texture);
  device.DrawQuad(0, 0, 32, 64, 0xFFFFFFFF);
  change();
  // The texture comes by reference, so this binds the new one if the change replaced it.
  device->SetTexture(0, texture);
  device.DrawQuad(32, 0, 64, 64, 0xFFFFFFFF);
  device->SetTexture(0, nullptr);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
}

TEST_F(GlBatchingTest, HeldDrawsSeeTexturesAsTheyWereWhenDrawn) {
  IDirect3DTexture9* texture = device.SolidTexture(0xFFFF0000);
  DrawHalvesAroundAChange(device, texture, [&] {
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    // Written as one run of 16 texels without using the pitch, which needs rows that follow each
    // other with no gap.
    for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(locked.pBits)[i] = 0xFF00FF00;
    texture->UnlockRect(0);
  });
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFFFF0000, 0));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFF00FF00, 0));

  // This round starts with the texture the first one left green, hence green is expected on the
  // left.
  DrawHalvesAroundAChange(device, texture, [&] {
    // Released while the draw holding it waits; its successor may reuse the address.
    device->SetTexture(0, nullptr);
    texture->Release();
    texture = device.SolidTexture(0xFF0000FF);
  });
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFF00FF00, 0));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFF0000FF, 0));
  texture->Release();
}

TEST_F(GlBatchingTest, StateTheBackendChangedForClearsIsSetAgainForDraws) {
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
  const RECT left{0, 0, 32, 64};
  device->SetScissorRect(&left);
  device.DrawFullQuad(0xFFFF0000);
  // The clear covers the whole view, with GL's scissor and colour mask its own.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  // White through a green-only mask adds green to the blue of the clear: 0x0000FF becomes 0x00FFFF
  // inside the scissor. The right half stays blue only if the scissor is in force again after the
  // clear.
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 2);  // green only
  device.DrawFullQuad(0xFFFFFFFF);
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFF00FFFF, 0));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFF0000FF, 0));
}

}  // namespace
}  // namespace d3d9::testing
