// A small field drawn by llvmpipe through the GL device: seen from straight above, its
// west half red and its east half blue in their vertex colours, the sky's clear colour
// around it, and nothing of it once the camera looks up.
#include "../../../platform/d3d9/GlTestDevice.h"
#include "../WorldFixture.h"
#include "SkipWithoutGl.h"

namespace {

using d3d9::testing::ColourNear;

constexpr uint32_t kSide = 64;
constexpr D3DCOLOR kSky = 0xFF333333;

class GroundPixels : public WorldFixture {
protected:
  void SetUp() override {
    if (!gl.Ready()) return;
    render = std::make_unique<RenderDevice>(kSide, kSide, 32, 0);
    render->device = gl.Get();
    // Straight down on field 0/0 from above its centre, 160 world units across the view.
    const D3DXVECTOR3 eye(64, 300, 64), at(64, 0, 64), up(0, 0, 1);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 160, 160, 1, 1000);
    render->view = view;
    render->projection = projection;
    gl->SetTransform(D3DTS_VIEW, &view);
    gl->SetTransform(D3DTS_PROJECTION, &projection);
    gl->SetRenderState(D3DRS_LIGHTING, 0);  // the vertex colours as they are
    gl->SetRenderState(D3DRS_FOGENABLE, 0);
    gl->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Install(kKindSelectServer);
    Camera().lockMode = 1;
    Camera().eye[0] = Camera().eye[2] = 64;
    Camera().pitch = -1.2f, Camera().distance = 40, Camera().yaw = 0;
  }
  void TearDown() override {
    if (render) render->device = nullptr;  // the shared GL device outlives the test
  }

  std::vector<D3DCOLOR> Draw(KNGround& ground) {
    gl->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSky, 1.0f, 0);
    gl->BeginScene();
    ground.Render();
    gl->EndScene();
    return gl.ReadTarget();
  }

  d3d9::testing::GlTestDevice gl{kSide, kSide};
  std::unique_ptr<RenderDevice> render;
};

TEST_F(GroundPixels, AFieldFromAboveShowsItsTileColours) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  terrain::FieldSpec field = FlatField(0, 0);
  for (int r = 0; r < terrain::kTiles; ++r)
    for (int c = 0; c < terrain::kTiles; ++c) field.At(c, r).colour = c < 32 ? 0xFFE02020 : 0xFF2020E0;
  auto ground = Load(field);
  g_RenderDevice = render.get();
  const std::vector<D3DCOLOR> pixels = Draw(*ground);
  // North up the screen and east to the right, 0.4 pixels a unit: the field fills pixels
  // 6..58 both ways.
  auto at = [&pixels](uint32_t x, uint32_t y) { return pixels[y * kSide + x]; };
  EXPECT_TRUE(ColourNear(at(20, 32), 0xE02020, 8)) << "the west half";
  EXPECT_TRUE(ColourNear(at(44, 32), 0x2020E0, 8)) << "the east half";
  EXPECT_TRUE(ColourNear(at(2, 32), kSky, 4)) << "beyond the field";
  EXPECT_TRUE(ColourNear(at(32, 2), kSky, 4));

  Camera().pitch = 0.5f;
  const std::vector<D3DCOLOR> up = Draw(*ground);
  EXPECT_TRUE(ColourNear(up[32 * kSide + 20], kSky, 4)) << "looking up draws no terrain";
}

}  // namespace
