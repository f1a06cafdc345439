// What the shadow pass draws: which characters cast (ground test, skips, the limit with
// the local player beside it, last frame's casters kept), and the static-caster caches
// over the scene's object containers.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "ShadowFixture.h"
#include "game/render/ShadowCasterPass.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/objects/KNHouse.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/scenery/KNTree.h"

namespace shadow_testing {
namespace {

class ShadowCasters : public ShadowFixture {
protected:
  void SetUp() override {
    ShadowFixture::SetUp();
    followed->SetPosition(0, 0, 0);  // the camera's focus; no body model, so it casts nothing
  }
  // A character of the scene that can cast, at (x, z) on the flat ground.
  KNHuman* Caster(float x, float z, int32_t id) {
    KNHuman* human = NewHuman(id);
    Prepare(human, x, z);
    return human;
  }
  static void Prepare(KNHuman* human, float x, float z) {
    if (human->skinMesh == nullptr) human->skinMesh = new KNSkinMesh(nullptr, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
    human->visible = 1;
    human->SetPosition(x, 0, z);
  }
  bool Cast(const KNHuman* human) const {
    const auto& casters = device->shadowMap->Casters;
    return std::find(casters.begin(), casters.end(), human) != casters.end();
  }
};

TEST_F(ShadowCasters, OnlyCharactersOnTheGroundCast) {
  KNHuman* low = Caster(3, 0, 20);
  KNHuman* high = Caster(-3, 0, 21);
  low->SetPosition(3, 0.3f, 0);
  high->SetPosition(-3, 0.31f, 0);
  Pass();
  EXPECT_TRUE(Cast(low)) << "0.3 above the highest corner";
  EXPECT_FALSE(Cast(high)) << "0.31 above";
  EXPECT_TRUE(ShadowMapCastsFor(low)) << "its blob shadow steps aside";
  EXPECT_FALSE(ShadowMapCastsFor(high));
}

TEST_F(ShadowCasters, SkippedCharacters) {
  struct Case {
    const char* name;
    void (*set)(KNHuman&);
  };
  const Case cases[] = {
      {"out of view", [](KNHuman& h) { h.visible = 0; }},
      {"concealed", [](KNHuman& h) { h.Concealed = 1; }},
      {"invisible", [](KNHuman& h) { h.Invisible = 1; }},
      {"class 45", [](KNHuman& h) { h.ClassCode = 45; }},
      {"look word 2888", [](KNHuman& h) { h.LookParts[7].Mesh = 2888; }},
      {"look word 2889", [](KNHuman& h) { h.LookParts[7].Mesh = 2889; }},
      {"being removed", [](KNHuman& h) { h.RemovedTime = 5; }},
      {"removed node", [](KNHuman& h) { h.Removed = 1; }},
      {"no body model", [](KNHuman& h) {
         delete h.skinMesh;
         h.skinMesh = nullptr;
       }},
  };
  int32_t id = 30;
  for (const Case& c : cases) {
    KNHuman* human = Caster(2, 2, id++);
    c.set(*human);
    Pass();
    EXPECT_FALSE(Cast(human)) << c.name;
    human->Removed = 1;  // out of the way of the next case
  }
  KNHuman* player = Caster(0, 4, 60);
  scene->Player = player;
  KNHuman* invisible = Caster(2, -2, 61);
  invisible->Invisible = 1;
  player->AffectFlag8 = 1;
  Pass();
  EXPECT_TRUE(Cast(invisible)) << "seen by a revealing local player";
  player->Invisible = 1;
  player->AffectFlag8 = 0;
  Pass();
  EXPECT_TRUE(Cast(player)) << "the local player's own shadow";
  EXPECT_FALSE(Cast(invisible));
  scene->Player = nullptr;
}

TEST_F(ShadowCasters, TheLocalPlayerBesideTheNearestAndLastFramesCastersKeepTheirPlace) {
  g_ShadowLevel = 2;  // 8 others, radius 14
  KNHuman* player = Caster(0, 1, 100);
  scene->Player = player;
  std::vector<KNHuman*> others;
  for (int i = 0; i < 20; ++i) others.push_back(Caster(1.0f + 0.5f * static_cast<float>(i), 0, 200 + i));
  Pass();
  ASSERT_EQ(Map().Casters.size(), 9u);
  EXPECT_TRUE(Cast(player));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Cast(others[static_cast<size_t>(i)]), i < 8) << i;

  // A newcomer 0.9 nearer than last frame's eighth (at 4.5) does not take its place; one
  // 1.1 nearer does.
  KNHuman* newcomer = Caster(3.6f, 0, 300);
  Pass();
  EXPECT_FALSE(Cast(newcomer));
  EXPECT_TRUE(Cast(others[7]));
  newcomer->SetPosition(3.4f, 0, 0);
  Pass();
  EXPECT_TRUE(Cast(newcomer));
  EXPECT_FALSE(Cast(others[7]));
  EXPECT_EQ(Map().Casters.size(), 9u);

  player->SetPosition(0, 0, 20);  // outside the light radius: no shadow
  Pass();
  EXPECT_FALSE(Cast(player));
  EXPECT_EQ(Map().Casters.size(), 8u);
  scene->Player = nullptr;
}

TEST(StaticCasterCacheTest, TreesHousesAndPlainObjectsOfTheFirst4096) {
  KNObjectContainer container;
  auto* tree = new KNTree;
  auto* house = new KNHouse;
  auto* plain = new KNObject;
  auto* other = new KNHuman;  // a world object of another kind: not a static caster
  KNObject* placed[] = {tree, house, nullptr, plain, other};
  for (int i = 0; i < 5; ++i) {
    container.objects[i] = placed[i];
    if (placed[i] != nullptr) container.AddChild(placed[i]);
  }
  container.recordCount = 5;
  StaticCasterCache cache;
  cache.Refresh(&container);
  ASSERT_EQ(cache.List.size(), 3u);
  EXPECT_EQ(cache.List[0].object, tree);
  EXPECT_EQ(cache.List[0].tree, tree);
  EXPECT_EQ(cache.List[1].object, house);
  EXPECT_EQ(cache.List[1].tree, nullptr);
  EXPECT_EQ(cache.List[2].object, plain);

  container.recordCount = 6000;  // a count past the array: only the 4096 slots are read
  cache.Refresh(&container);
  EXPECT_EQ(cache.ObjectCount, 4096);
  EXPECT_EQ(cache.List.size(), 3u);
  cache.Refresh(nullptr);
  EXPECT_EQ(cache.ObjectCount, -1);
  EXPECT_TRUE(cache.List.empty());
}

// A field reloaded in place: its container is freed and a new one made at the same
// address, holding as many objects. The cache must not keep the freed ones.
TEST(StaticCasterCacheTest, ANewContainerAtTheOldAddressIsCachedAfresh) {
  void* storage = ::operator new(sizeof(KNObjectContainer), std::align_val_t{alignof(KNObjectContainer)});
  auto fill = [&] {
    auto* container = new (storage) KNObjectContainer;
    for (int i = 0; i < 3; ++i) {
      container->objects[i] = new KNHouse;
      container->AddChild(container->objects[i]);
    }
    container->recordCount = 3;
    return container;
  };
  StaticCasterCache cache;
  KNObjectContainer* first = fill();
  cache.Refresh(first);
  first->~KNObjectContainer();
  KNObjectContainer* second = fill();
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  cache.Refresh(second);
  ASSERT_EQ(cache.List.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.List[static_cast<size_t>(i)].object, second->objects[i]);
  EXPECT_EQ(cache.ContainerSerial, second->serial);
  second->~KNObjectContainer();
  ::operator delete(storage, std::align_val_t{alignof(KNObjectContainer)});
}

TEST_F(ShadowCasters, HiddenSceneryCastsNothingAndLevelTwoDrawsNoScenery) {
  auto* container = new KNObjectContainer;
  auto* house = new KNHouse;
  container->objects[0] = house;
  container->AddChild(house);
  container->recordCount = 1;
  scene->FieldObjects[0] = container;
  scene->ObjectGroup->AddChild(container);
  g_HideScenery = 1;
  Pass();
  EXPECT_EQ(Map().StaticCaches[0].ObjectCount, -1) << "not even looked at";
  g_HideScenery = 0;
  g_ShadowLevel = 2;
  Pass();
  EXPECT_EQ(Map().StaticCaches[0].ObjectCount, -1);
  g_ShadowLevel = 3;
  Pass();
  EXPECT_EQ(Map().StaticCaches[0].List.size(), 1u);
  scene->FieldObjects[0] = nullptr;
  Pass();
  EXPECT_EQ(Map().StaticCaches[0].ObjectCount, -1) << "an empty slot resets its cache";
}

}  // namespace
}  // namespace shadow_testing
