#pragma once
// A field scene with a camera and an effect layer over the recording device, on a scripted
// server clock, with effect textures and meshes placed by hand and the option globals at
// their defaults. Effects made here are owned by the scene's effect layer.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../render/SceneDrawFixture.h"
#include "EffectBoxMesh.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"
#include "game/render/MeshManager.h"
#include "game/render/mesh/StaticMeshFile.h"
#include "platform/d3d9/Resources.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/scenery/KNSea.h"

namespace effect_testing {

// A sound manager that hands out one recording sound for every index and notes the plays.
class RecordingSounds final : public SoundManager {
public:
  class Sound final : public CSound {
  public:
    explicit Sound(RecordingSounds& owner) : owner_(owner) {}
    HRESULT Play(uint32_t) override {
      owner_.played.push_back(owner_.lastAsked);
      return 0;
    }
    int IsPlaying() override { return owner_.playing; }

  private:
    RecordingSounds& owner_;
  };
  CSound* GetSound(int index) override {
    lastAsked = index;
    return &sound_;
  }
  std::vector<int> played;
  int playing = 0;
  int lastAsked = 0;

private:
  Sound sound_{*this};
};

inline constexpr uint32_t kStartTime = 100000;  // server time when a test begins

// Makes a piece as the game does. The fixtures always have an effect layer, so a piece that
// is not made means a broken fixture: the run stops there rather than reading through null.
template <class T, class... Args>
T* MakeEffect(Args&&... args) {
  T* effect = CreateEffect<T>(static_cast<Args&&>(args)...);
  if (effect == nullptr) std::abort();
  return effect;
}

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
    g_MeshManager = &meshes;
    g_SoundManager = &sounds;
  }
  void TearDown() override {
    meshes.ReleaseAll();
    g_MeshManager = nullptr;
    g_SoundManager = nullptr;
    g_ShadowLevel = 1;
    g_HideEffects = g_HideScenery = 0;
    SceneDrawFixture::TearDown();
  }

  KNCamera& camera() { return *objects->GetCamera(); }
  // Moves the server clock by `ms` (negative: back).
  void Step(int ms) { clock.ms += static_cast<uint32_t>(ms); }

  MeshManager meshes;
  RecordingSounds sounds;
  // The effect list entry names a file and holds a texture.
  IDirect3DTexture9* PlaceEffectTexture(int index) {
    std::strcpy(textures->effectList[static_cast<size_t>(index)].fileName, "Effect\\fx.rnt");
    IDirect3DTexture9* placed = textures->effectHandles[static_cast<size_t>(index)];
    return placed != nullptr ? placed : PlaceTexture(index, 4, 4, TextureList::Effect);
  }
  // A sea at `level` over the first 128 x 128 units of a field.
  static void SeaOverTheCorner(KNSea& sea, float level) {
    sea.height = level;
    sea.waterRect[0] = 0, sea.waterRect[1] = 0, sea.waterRect[2] = 128, sea.waterRect[3] = 128;
  }
  // The effects of the layer, newest first.
  std::vector<TreeNode*> Layer() const {
    std::vector<TreeNode*> nodes;
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) nodes.push_back(n);
    return nodes;
  }
  // Mesh slot `index` holds a box of `half` size around the origin: eight vertices of the
  // effects' own format (white, or `colour`) or, with `stride` 40, of the widened two-set one
  // (its bytes all 0x5A), and twelve triangles.
  KNMesh* PlaceMesh(int index, float half = 1.0f, uint32_t stride = sizeof(EffectVertex), uint32_t colour = 0xFFFFFFFF) {
    KNMesh* mesh = testsupport::MakeBoxMesh(*device->device, half, stride, colour);
    EXPECT_NE(nullptr, mesh);
    delete meshes.meshes[static_cast<size_t>(index)].mesh;
    meshes.meshes[static_cast<size_t>(index)].mesh = mesh;
    return mesh;
  }
  // The vertices of a mesh of the effects' own format.
  static std::vector<EffectVertex> MeshVertices(const KNMesh& mesh) {
    const std::vector<uint8_t>& bytes = mesh.vertexBuffer->Bytes();
    std::vector<EffectVertex> v(bytes.size() / sizeof(EffectVertex));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(EffectVertex));
    return v;
  }
  // Vertex `i` of such a mesh, all zero when the mesh has fewer: the check fails, never reads out.
  static EffectVertex MeshVertex(const KNMesh& mesh, size_t i) {
    const std::vector<uint8_t>& bytes = mesh.vertexBuffer->Bytes();
    EffectVertex v{};
    if ((i + 1) * sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
    return v;
  }
  size_t CallsNamed(const std::string& name) {
    size_t n = 0;
    for (const std::string& call : system.Calls()) n += call.rfind(name + "(", 0) == 0;
    return n;
  }
  size_t MeshDraws() { return CallsNamed("DrawIndexedPrimitive"); }

  static std::vector<EffectVertex> EffectVertices(const d3d9::RecordedDraw& draw) {
    std::vector<EffectVertex> v(draw.vertices.size() / sizeof(EffectVertex));
    if (!v.empty()) std::memcpy(v.data(), draw.vertices.data(), v.size() * sizeof(EffectVertex));
    return v;
  }
};

}  // namespace effect_testing
