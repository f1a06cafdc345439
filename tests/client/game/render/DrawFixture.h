#pragma once
// A recording render device with an empty texture manager whose UI and effect textures and
// set slots the tests fill by hand, and the draws' vertices read back.
#include <cstring>
#include <vector>

#include "RenderFixture.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UIScale.h"
#include "platform/testing/ScriptedClock.h"

namespace render_testing {

class DrawFixture : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    g_UIScaleX = g_UIScaleY = 1.0f;
    device = std::make_unique<RenderDevice>(800, 600, 32, 0);
    // Made ahead of Create, so no list files are read: the tests place what they draw.
    device->textureManager = new TextureManager;
    ASSERT_EQ(1, device->Create(nullptr));
    textures = device->textureManager;
    ASSERT_EQ(D3D_OK, device->device->BeginScene());
    system.ClearCalls();
    system.ClearDraws();
  }

  // A texture of that size placed in UI slot `index` (or the effect list).
  IDirect3DTexture9* PlaceTexture(int index, uint32_t width, uint32_t height,
                                  TextureList list = TextureList::UI) {
    IDirect3DTexture9* texture = NewTexture(width, height);
    auto& handles = list == TextureList::UI ? textures->uiHandles : textures->effectHandles;
    handles[static_cast<size_t>(index)] = texture;
    return texture;
  }
  IDirect3DTexture9* NewTexture(uint32_t width, uint32_t height) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3D_OK, device->device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8,
                                                    D3DPOOL_MANAGED, &texture, nullptr));
    return texture;
  }
  void PlaceSet(int set, std::vector<UITextureSetEntry> entries) {
    UITextureSetSlot& slot = textures->textureSets[static_cast<size_t>(set)];
    slot.count = static_cast<int32_t>(entries.size());
    slot.entries = std::make_unique<UITextureSetEntry[]>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) slot.entries[i] = entries[i];
  }

  // The device's render and texture-stage states as they stand.
  uint32_t RenderState(D3DRENDERSTATETYPE state) {
    uint32_t value = 0;
    device->device->GetRenderState(state, &value);
    return value;
  }
  uint32_t StageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) {
    uint32_t value = 0;
    device->device->GetTextureStageState(stage, type, &value);
    return value;
  }

  static std::vector<d3dx::SpriteVertex> Vertices(const d3d9::RecordedDraw& draw) {
    std::vector<d3dx::SpriteVertex> vertices(draw.vertices.size() / sizeof(d3dx::SpriteVertex));
    if (!vertices.empty())
      std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(d3dx::SpriteVertex));
    return vertices;
  }
  // Vertex `i` of a sprite draw, all zero when the draw has fewer: the check fails, never reads out.
  static d3dx::SpriteVertex Vertex(const d3d9::RecordedDraw& draw, size_t i) {
    d3dx::SpriteVertex v{};
    if ((i + 1) * sizeof v <= draw.vertices.size()) std::memcpy(&v, draw.vertices.data() + i * sizeof v, sizeof v);
    return v;
  }
  const d3d9::RecordedDraw& OnlyDraw() {
    EXPECT_EQ(1u, system.Draws().size());
    static const d3d9::RecordedDraw kNone{};
    return system.Draws().empty() ? kNone : system.Draws().back();
  }

  platform::testing::ScriptedClock clock;
  TextureManager* textures = nullptr;  // owned by the device
};

}  // namespace render_testing
