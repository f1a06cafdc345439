#pragma once
// A field scene (current, with its UI root and effect layer) over the recording device, a
// mesh manager whose skins know their motions, a scripted server clock, a movement window
// whose origin is cell (0, 0) and a few item-list entries, for the character tests. The
// client log is read back after each test step.
#include <algorithm>
#include <cstring>
#include <string>

#include "../render/DrawFixture.h"
#include "EffectBoxMesh.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/KNSkinMesh.h"

namespace character_testing {

inline constexpr uint32_t kStartTime = 100000;
inline constexpr size_t kViewBoundsMesh = 3;

class CharacterFixture : public render_testing::DrawFixture {
protected:
  void SetUp() override {
    DrawFixture::SetUp();
    g_TimerManager = &timer;
    timer.SetServerTime(kStartTime);
    objects = std::make_unique<ObjectManager>();
    scene = MakeScene();
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    g_MeshManager = &meshes;
    for (SkinRecord& skin : meshes.skins) {
      skin.motionCount = kMaxMotions;
      std::fill(skin.frameCounts.begin(), skin.frameCounts.end(), 10u);
    }
    // Mesh 3: the bounds every character's view test measures, wide enough that a
    // character anywhere near the camera is in view and draws.
    meshes.meshes[kViewBoundsMesh].mesh = testsupport::MakeBoxMesh(*device->device, 1000.0f);
    savedItems = g_ItemList;
    savedOrigin[0] = g_MoveOriginX, savedOrigin[1] = g_MoveOriginZ;
    g_MoveOriginX = g_MoveOriginZ = 0;
  }
  void TearDown() override {
    g_MoveOriginX = savedOrigin[0], g_MoveOriginZ = savedOrigin[1];
    g_ItemList = savedItems;
    objects.reset();
    meshes.ReleaseAll();
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
    DrawFixture::TearDown();
  }

  // The field scene the test runs in.
  virtual KNFieldScene* MakeScene() { return new KNFieldScene; }

  // A character of the field scene, in its character group (the scene owns it).
  KNHuman* NewHuman(int32_t id = 5) {
    auto* human = new KNHuman(scene);
    human->Id = id;
    scene->CharacterGroup->AddChild(human);
    return human;
  }
  // A character with a body model (so that its motions play) standing at a point.
  KNHuman* StandingHuman(int32_t id, float px, float pz) {
    KNHuman* human = NewHuman(id);
    uint16_t look[16] = {};
    human->skinMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
    human->skinMesh->owner = human;
    human->SetPositionAlias(px, 0, pz);
    return human;
  }
  // An item-list entry with a name, mesh and texture words, kind byte and abilities.
  static ItemListEntry& Item(int index, int16_t mesh, int16_t texture, uint8_t kind = 0) {
    ItemListEntry& e = g_ItemList[static_cast<size_t>(index)];
    e = {};
    std::snprintf(e.Name, sizeof e.Name, "item%d", index);
    e.MeshIndex = mesh, e.TextureIndex = texture, e.Look = kind;
    return e;
  }
  static void Ability(int index, int16_t code, int16_t value) {
    for (ItemTableEffect& pair : g_ItemList[static_cast<size_t>(index)].Effects)
      if (pair.Code == 0 || pair.Code == code) {
        pair = {code, value};
        return;
      }
  }
  // How often a text stands in the client log (each line reaches the file at once).
  size_t LogCount(const std::string& text) {
    const std::string log = Log();
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  void Step(int ms) { clock.ms += static_cast<uint32_t>(ms); }
  // The live effects of a class in the effect layer.
  template <class T>
  int Count() const {
    int n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      n += dynamic_cast<T*>(node) != nullptr && node->Removed == 0;
    return n;
  }
  // The live billboards of a texture in the effect layer.
  int Billboards(int texture) const {
    int n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      if (auto* b = dynamic_cast<KNEffectBillBoard*>(node)) n += b->texture == texture && b->Removed == 0;
    return n;
  }

  TimerManager timer;
  std::unique_ptr<ObjectManager> objects;
  KNFieldScene* scene = nullptr;
  MeshManager meshes;
  std::array<ItemListEntry, kItemCount> savedItems;
  int32_t savedOrigin[2] = {};
};

}  // namespace character_testing
