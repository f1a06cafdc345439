#pragma once
// The llvmpipe fixture of the effect pixel tests: a 64 x 64 GL target, a field scene on a
// scripted clock, effect textures of one colour, an orthographic camera from the front or
// from above, and frames that step and draw every effect of the layer. With RYN_SCREENSHOTS
// set, frames are saved there to look at.
#include <stb_image_write.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/d3d9/GlTestDevice.h"
#include "../world/WorldFixture.h"
#include "SkipWithoutGl.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/OptionGlobals.h"

namespace effect_pixels {

using d3d9::testing::ColourNear;

constexpr uint32_t kSide = 64;
constexpr D3DCOLOR kBackground = 0xFF202020, kRed = 0xFFE01010, kGreen = 0xFF10E010, kBlue = 0xFF1010E0,
                   kYellow = 0xFFE0E010;

class EffectPixels : public WorldFixture {
protected:
  void SetUp() override {
    if (!gl.Ready()) return;
    render = std::make_unique<RenderDevice>(kSide, kSide, 32, 0);
    render->device = gl.Get();
    render->fogEnabled = 0;
    textures = std::make_unique<TextureManager>();
    g_UIScaleX = g_UIScaleY = 1;
    g_HideEffects = g_HideScenery = 0;
    scene = Install(kKindField);
    timer.SetServerTime(50000);
    gl->SetRenderState(D3DRS_ZENABLE, 1);
    gl->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    gl->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    gl->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  }
  void TearDown() override {
    textures.reset();  // releases the placed textures
    if (render) render->device = nullptr;  // the shared GL device outlives the test
  }

  // Effect texture `index`, one colour.
  void Place(int index, D3DCOLOR colour) { Place(index, gl.SolidTexture(colour)); }
  void Place(int index, IDirect3DTexture9* texture) {
    std::snprintf(textures->effectList[static_cast<size_t>(index)].fileName, 16, "fx%d", index);
    textures->effectHandles[static_cast<size_t>(index)] = texture;
  }
  // Orthographic, `span` world units across the view: from the front (looking along +z)
  // or from above (north up the screen).
  void Look(bool fromAbove, float span, float cx = 0, float cz = 0) {
    const D3DXVECTOR3 eye = fromAbove ? D3DXVECTOR3(cx, 200, cz) : D3DXVECTOR3(cx, 0, cz - 50);
    const D3DXVECTOR3 at(cx, 0, cz), up = fromAbove ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, span, span, 1, 1000);
    gl->SetTransform(D3DTS_VIEW, &view);
    gl->SetTransform(D3DTS_PROJECTION, &projection);
    render->view = view;  // the terrain culls its tiles against these
    render->projection = projection;
    // The facing quads turn towards a camera looking along +z; the eye is near them.
    Camera().yaw = kEffectPi / 2, Camera().pitch = 0;
    Camera().eye[0] = cx, Camera().eye[1] = 0, Camera().eye[2] = cz - 10;
    g_RenderDevice = render.get();
  }
  // Steps every effect of the layer once at the clock, then draws them.
  std::vector<D3DCOLOR> Frame(KNGround* ground = nullptr) {
    gl->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    gl->BeginScene();
    if (ground != nullptr) {
      gl->SetRenderState(D3DRS_LIGHTING, 0);  // the vertex colours as they are
      gl->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      gl->SetRenderState(D3DRS_ZWRITEENABLE, 1);
      ground->Render();
    }
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(1);
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) n->Render();
    gl->EndScene();
    return gl.ReadTarget();
  }
  static D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, uint32_t x, uint32_t y) { return pixels[y * kSide + x]; }
  static void Save(const std::vector<D3DCOLOR>& pixels, const std::string& name) {
    const char* where = std::getenv("RYN_SCREENSHOTS");
    if (where == nullptr) return;
    std::vector<uint8_t> rgba;
    for (D3DCOLOR p : pixels) rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
    stbi_write_png((std::string(where) + "/" + name).c_str(), kSide, kSide, 4, rgba.data(), kSide * 4);
  }

  d3d9::testing::GlTestDevice gl{kSide, kSide};
  std::unique_ptr<RenderDevice> render;
  std::unique_ptr<TextureManager> textures;
  KNScene* scene = nullptr;
};

}  // namespace effect_pixels
