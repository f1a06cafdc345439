// Textures loaded from the three containers through OpenGL (llvmpipe): every texel drawn 1:1
// equals ImageMagick's decode of the file that went into the container; the minimap
// composite reaches the screen by both of its paths.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/d3d9/GlTestDevice.h"
#include "SkipWithoutGl.h"
#include "TempFolder.h"
#include "TextureFileWriters.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "ReadFile.h"

namespace {

using d3d9::testing::ColourNear;
using d3d9::testing::GlTestDevice;
using d3d9::testing::kRhwFvf;
using d3d9::testing::RhwVertex;
using Bytes = std::vector<uint8_t>;

Bytes Fixture(const std::string& name) {
  return testsupport::ReadFileAs<Bytes>(std::string(TEXTURE_FIXTURES) + "/" + name);
}

// ImageMagick's decode: RGBA bytes, top row first, as 0xAARRGGBB.
std::vector<D3DCOLOR> Reference(const std::string& name) {
  const Bytes rgba = Fixture(name + ".rgba");
  std::vector<D3DCOLOR> pixels;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) pixels.push_back(D3DCOLOR_ARGB(rgba[i + 3], rgba[i], rgba[i + 1], rgba[i + 2]));
  return pixels;
}

constexpr int kTga = 0, kRs10 = 1, kDxt1 = 2, kDxt3 = 3;

class TextureGlTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gl.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
    std::string error;
    Write("UI/picture.rnt", texturefiles::WriteRnt(Fixture("picture.tga"), error));
    Write("2x/UI/picture.rnt", texturefiles::WriteRnt(Fixture("picture-2x.tga"), error));
    Write("UI/picture-rs10.rnt", texturefiles::WriteRs10(Fixture("picture.tga"), error));
    Write("UI/picture-dxt1.rns", texturefiles::WriteRns(Fixture("picture-dxt1.dds"), error));
    Write("UI/picture-dxt3.rns", texturefiles::WriteRns(Fixture("picture-dxt3.dds"), error));
    // The device shell: the game's render device over the test's GL device.
    render = std::make_unique<RenderDevice>(64, 64, 32, 0);
    render->device = gl.Get();
    render->adapterFormat = D3DFMT_X8R8G8B8;
    render->dxt1Supported = render->dxt3Supported = 1;
    textures = std::make_unique<TextureManager>();
    const char* names[] = {"UI\\picture.rnt", "UI\\picture-rs10.rnt", "UI\\picture-dxt1.rns", "UI\\picture-dxt3.rns"};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(textures->FindOrAddUITexture(names[i], 'A'), 511 - i);
    gl->SetRenderState(D3DRS_LIGHTING, 0);
    gl->SetRenderState(D3DRS_ZENABLE, 0);
    gl->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    gl->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    gl->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    gl->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    gl->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    gl->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    gl->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  }
  void TearDown() override {
    if (!render) return;
    textures.reset();
    gl->SetTexture(0, nullptr);
    render->device = nullptr;  // the shared device outlives the shell
    render.reset();
  }
  void Write(const std::string& name, const Bytes& bytes) { folder.Write(name, std::string(bytes.begin(), bytes.end())); }
  IDirect3DTexture9* Use(int container) { return textures->UseTexture(TextureList::UI, 511 - container, kUITextureLife); }

  // Draws the texels [u0, u0 + size) x [v0, v0 + size) of a texture of that side 1:1 at the
  // top left of the target and reads them back.
  std::vector<D3DCOLOR> DrawTexels(IDirect3DTexture9* texture, float side, float u0, float v0, float size) {
    gl->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    EXPECT_EQ(D3D_OK, gl->BeginScene());
    gl->SetTexture(0, texture);
    const float a = u0 / side, b = v0 / side, c = (u0 + size) / side, d = (v0 + size) / side;
    const RhwVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, a, b},
                               {size - 0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, c, b},
                               {-0.5f, size - 0.5f, 0.5f, 1, 0xFFFFFFFF, a, d},
                               {size - 0.5f, size - 0.5f, 0.5f, 1, 0xFFFFFFFF, c, d}};
    gl->SetFVF(kRhwFvf);
    EXPECT_EQ(D3D_OK, gl->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RhwVertex)));
    gl->EndScene();
    const std::vector<D3DCOLOR> target = gl.ReadTarget();
    std::vector<D3DCOLOR> texels;
    for (int y = 0; y < static_cast<int>(size); ++y)
      for (int x = 0; x < static_cast<int>(size); ++x) texels.push_back(target[static_cast<size_t>(y) * 64 + x]);
    return texels;
  }

  // Every texel within `tolerance` of the reference (colour channels; the target has no alpha).
  static void ExpectTexels(const std::vector<D3DCOLOR>& drawn, const std::vector<D3DCOLOR>& reference, int tolerance) {
    ASSERT_EQ(drawn.size(), reference.size());
    int wrong = 0;
    for (size_t i = 0; i < drawn.size() && wrong < 5; ++i)
      if (!ColourNear(drawn[i], reference[i], tolerance)) {
        ++wrong;
        ADD_FAILURE() << "texel " << i % 16 << "," << i / 16 << ": " << ColourNear(drawn[i], reference[i], tolerance).message();
      }
  }

  testsupport::TempFolder folder;
  GlTestDevice gl;
  std::unique_ptr<RenderDevice> render;
  std::unique_ptr<TextureManager> textures;
};

TEST_F(TextureGlTest, ContainerTexelsEqualImageMagicksDecode) {
  struct Case {
    int container;
    const char* reference;
    D3DFORMAT format;
    int tolerance;  // DXT colours are expanded from 5 and 6 bits; rounding may differ by one
  };
  for (const Case& c : {Case{kTga, "picture.tga", D3DFMT_A8R8G8B8, 0}, Case{kRs10, "picture.tga", D3DFMT_A8R8G8B8, 0},
                        Case{kDxt1, "picture-dxt1.dds", D3DFMT_DXT1, 2},
                        Case{kDxt3, "picture-dxt3.dds", D3DFMT_DXT3, 2}}) {
    SCOPED_TRACE(c.reference);
    IDirect3DTexture9* texture = Use(c.container);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Format(), c.format);
    ExpectTexels(DrawTexels(texture, 16, 0, 0, 16), Reference(c.reference), c.tolerance);
  }
}

TEST_F(TextureGlTest, BlittedMinimapTileReachesTheScreenHalved) {
  g_MinimapWidth = g_MinimapHeight = 256;
  ASSERT_EQ(textures->BlitMinimapTile(511 - kTga, 64, 128), 1);
  IDirect3DTexture9* composite = textures->Handle(TextureList::UI, TextureManager::kMinimapTexture);
  ASSERT_NE(composite, nullptr);
  // Every second texel of every second row, at (32, 64) of the 256 x 256 minimap.
  const std::vector<D3DCOLOR> picture = Reference("picture.tga");
  std::vector<D3DCOLOR> halved;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) halved.push_back(picture[static_cast<size_t>(2 * r) * 16 + 2 * c]);
  ExpectTexels(DrawTexels(composite, 256, 32, 64, 8), halved, 0);
}

TEST_F(TextureGlTest, ComposedMinimapReachesTheScreenAtDoubleResolution) {
  g_MinimapWidth = g_MinimapHeight = 512;
  int tiles[9];
  std::fill(std::begin(tiles), std::end(tiles), 511 - kTga);
  ASSERT_TRUE(textures->ComposeMinimap(tiles));
  IDirect3DTexture9* composite = textures->Handle(TextureList::UI, TextureManager::kMinimapTexture);
  ASSERT_NE(composite, nullptr);
  // Tile 0 lands at the bottom left of the 768 x 768 used area, from the 32 x 32 "2x" copy.
  const std::vector<D3DCOLOR> doubled = Reference("picture-2x.tga");
  std::vector<D3DCOLOR> corner;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) corner.push_back(doubled[static_cast<size_t>(r) * 32 + c]);
  ExpectTexels(DrawTexels(composite, 1024, 0, 512, 16), corner, 0);
}

}  // namespace
