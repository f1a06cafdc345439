/*
 * Checks the sprite in two halves: the arithmetic that turns a source rectangle and a transform
 * into four screen vertices, and the way a sprite object borrows the device's state. The second
 * half runs on a recording device, which reports states back and counts the calls made. Begin must
 * come before Draw and be matched by exactly one End, which puts the earlier states back.
 */
#include "platform/d3dx/D3DXSprite.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/d3d9/recording/RecordingSystem.h"

namespace {

TEST(SpriteQuad, PlacesTheSourceRectangleThroughTheTransform) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const RECT source{16, 8, 48, 24};  // 32 x 16 texels of a 64 x 32 texture
  // Positions start at 0 whatever the source rectangle's place in the texture, and lie half a
  // pixel back, so the 32 x 16 quad spans -0.5 to 31.5 and 15.5. Texture coordinates divide by the
  // whole texture: 16 / 64 = 0.25 and 48 / 64 = 0.75 across.
  auto quad = d3dx::SpriteQuad(source, 64, 32, identity, 0x80FFFFFF);
  EXPECT_FLOAT_EQ(quad[0].x, -0.5f);
  EXPECT_FLOAT_EQ(quad[2].x, 31.5f);
  EXPECT_FLOAT_EQ(quad[2].y, 15.5f);
  EXPECT_FLOAT_EQ(quad[0].u, 0.25f);
  EXPECT_FLOAT_EQ(quad[0].v, 0.25f);
  EXPECT_FLOAT_EQ(quad[2].u, 0.75f);
  EXPECT_FLOAT_EQ(quad[2].v, 0.75f);
  EXPECT_EQ(quad[1].colour, 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(quad[3].rhw, 1.0f);

  // Scaled by 2, turned a quarter about its centre (16, 8), moved by (100, 50): with y down
  // a positive angle turns clockwise on the screen, so the top left corner ends bottom left.
  const D3DXVECTOR2 scaling{2, 2}, centre{32, 16}, move{100, 50};
  D3DXMATRIX m;
  D3DXMatrixTransformation2D(&m, &scaling, &centre, std::numbers::pi_v<float> / 2, &move);
  quad = d3dx::SpriteQuad(source, 64, 32, m, 0);
  // The scaled quad is 64 x 32, so its first corner lies at (-32, -16) from the centre. A quarter
  // turn takes that to (16, -32); adding the centre and the move gives (148, 34). The half pixel
  // comes off after the transform, unscaled.
  EXPECT_NEAR(quad[0].x, 100 + 32 + 16 - 0.5f, 1e-4f);
  EXPECT_NEAR(quad[0].y, 50 + 16 - 32 - 0.5f, 1e-4f);
}

TEST(Sprite, BeginSetsAndEndRestoresTheStates) {
  d3d9::RecordingSystem system;
  IDirect3D9* direct3d = system.CreateDirect3D();
  D3DPRESENT_PARAMETERS params;
  params.BackBufferWidth = 64;
  params.BackBufferHeight = 64;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.Windowed = 1;
  IDirect3DDevice9* device = nullptr;
  ASSERT_TRUE(SUCCEEDED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params,
                                               &device)));
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  // Known values set before Begin, so that the checks after End can tell a restored state from one
  // left behind.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetFVF(D3DFVF_XYZ);

  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
  EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF), D3DERR_INVALIDCALL);  // no Begin
  ASSERT_EQ(sprite->Begin(), D3D_OK);
  uint32_t value = 0;
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 1u);
  device->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DCULL_NONE));
  // Forgets the calls made during set-up and Begin, so the count below belongs to this one Draw.
  // It is read before End, which shows that Draw submits at once.
  system.ClearCalls();
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF), D3D_OK);
  EXPECT_EQ(system.Count("DrawPrimitiveUP"), 1u);
  device->EndScene();
  ASSERT_EQ(sprite->End(), D3D_OK);
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u);
  device->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DCULL_CCW));
  device->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DTADDRESS_WRAP));
  device->GetFVF(&value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DFVF_XYZ));
  // The first End closed the pair, so a second one has nothing to restore and is refused.
  EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);

  sprite->Release();
  texture->Release();
  device->Release();
  direct3d->Release();
}

}  // namespace
