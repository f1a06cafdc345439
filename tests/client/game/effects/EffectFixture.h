#pragma once
// A field scene with a camera and an effect layer over the recording device, on a scripted
// server clock, with effect textures placed by hand and the option globals at their
// defaults. Effects made here are owned by the scene's effect layer.
#include <cstring>
#include <vector>

#include "../render/SceneDrawFixture.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"
#include "game/windows/OptionGlobals.h"
#include "game/world/KNCamera.h"

namespace effect_testing {

inline constexpr uint32_t kStartTime = 100000;  // server time when a test begins

class EffectFixture : public render_testing::SceneDrawFixture {
protected:
  void SetUp() override {
    SceneDrawFixture::SetUp();
    scene->Kind = kKindField;
    timer.SetServerTime(kStartTime);
    g_HideEffects = g_HideScenery = g_HideSkillEffects = 0;
    g_ShadowLevel = 1;
    std::fill(std::begin(g_ShownAreaIds), std::end(g_ShownAreaIds), -1);
    camera().eye[0] = camera().eye[2] = 0;
    camera().yaw = camera().pitch = 0;
  }
  void TearDown() override {
    g_ShadowLevel = 1;
    g_HideEffects = g_HideScenery = 0;
    SceneDrawFixture::TearDown();
  }

  KNCamera& camera() { return *objects->GetCamera(); }
  // Moves the server clock by `ms` (negative: back).
  void Step(int ms) { clock.ms += static_cast<uint32_t>(ms); }
  // The effect list entry names a file and holds a texture.
  IDirect3DTexture9* PlaceEffectTexture(int index) {
    std::strcpy(textures->effectList[static_cast<size_t>(index)].fileName, "Effect\\fx.rnt");
    IDirect3DTexture9* placed = textures->effectHandles[static_cast<size_t>(index)];
    return placed != nullptr ? placed : PlaceTexture(index, 4, 4, TextureList::Effect);
  }
  // The effects of the layer, newest first.
  std::vector<TreeNode*> Layer() const {
    std::vector<TreeNode*> nodes;
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) nodes.push_back(n);
    return nodes;
  }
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
  static std::vector<EffectVertex> EffectVertices(const d3d9::RecordedDraw& draw) {
    std::vector<EffectVertex> v(draw.vertices.size() / sizeof(EffectVertex));
    if (!v.empty()) std::memcpy(v.data(), draw.vertices.data(), v.size() * sizeof(EffectVertex));
    return v;
  }
};

}  // namespace effect_testing
