// Real shadows at the highest level across soft reloads of the same field: the static
// caster caches follow the containers the reloads free and make, so no pass reads an
// object of a freed container (ASan would report it).
#include <gtest/gtest.h>

#include "FieldObjectWriter.h"
#include "WorldFixture.h"
#include "game/characters/KNHuman.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/render/ScenePassNodes.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

class ShadowSoftReload : public WorldFixture {
protected:
  ShadowSoftReload() {
    folder.Write("Env/fields.txt", terrain::WriteFieldEdges({{16, 16, 1, 1, 1, 1}, {16, 15, 1, 1, 1, 1}}));
    // A house, a tree and plain objects in each field.
    const std::vector<terrain::FieldObjectSpec> scenery = {
        {.type = 474, .x = 10, .z = 10}, {.type = 100, .x = 12, .z = 10}, {.type = 331, .x = 14, .z = 12},
        {.type = 102, .x = 16, .z = 8}};
    for (int y : {16, 15}) {
      WriteField(FlatField(16, static_cast<uint8_t>(y)));
      char name[32];
      std::snprintf(name, sizeof name, "Env/Field16%02d.dat", y);
      folder.Write(name, Bytes(terrain::WriteFieldObjects(scenery)));
    }
    CreateDevice();
    g_ShadowLevel = 3;
    g_MeshManager = &meshes;  // no mesh list: the houses' meshes are missing, the lists are not
  }
  ~ShadowSoftReload() override {
    g_MeshManager = nullptr;
    g_ShadowLevel = 1;
  }

  MeshManager meshes;
};

TEST_F(ShadowSoftReload, TheCachesFollowTheContainersOfEachReload) {
  auto* field = new KNFieldScene;
  objects->SetCurrentScene(field);
  objects->Root->AddChild(field);
  auto* ground = new KNGround;
  ASSERT_EQ(ground->LoadField(FieldFileName(16, 16).c_str()), 1);
  auto* container = new KNObjectContainer(ground);
  ASSERT_EQ(container->LoadObjects("Env\\Field1616.dat"), 1);
  field->SetCurrentField(ground, container, field->ObjectGroup);
  KNHuman player;
  player.SetPosition(2048 + 12, 0, 2048 + 10);
  Camera().SetTarget(&player);

  ShadowPassNode pass;
  const ShadowMap& map = *device->shadowMap;
  for (const auto& [x, y] : {std::pair{16, 16}, {16, 15}, {16, 16}, {16, 15}, {16, 16}}) {
    field->ReloadFieldSoft(x, y);
    ASSERT_EQ(field->Ground->fieldY, y);
    pass.Render();
    EXPECT_EQ(map.Active, 1) << y;
    EXPECT_EQ(map.StaticCaches[0].Container, field->FieldObjects[0]);
    EXPECT_EQ(map.StaticCaches[0].ContainerSerial, field->FieldObjects[0]->serial);
    EXPECT_EQ(map.StaticCaches[0].List.size(), 4u) << "house, tree and plain objects";
  }
  Camera().SetTarget(nullptr);
}

}  // namespace
