// Field-object files read into a container: record lengths, the type table (class,
// placement, parent, values), block nesting, scene rules, the creature scatter and what a
// damaged or oversized file does.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "../ObjectFixture.h"
#include "FieldObjectWriter.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/weather/KNDrop.h"
#include "game/field/KNFieldScene.h"
#include "game/render/ObjectFootprints.h"
#include "game/world/KNLight.h"
#include "game/world/objects/KNHouse.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/scenery/KNBike.h"
#include "game/world/scenery/KNButterFly.h"
#include "game/world/scenery/KNDust.h"
#include "game/world/scenery/KNFish.h"
#include "game/world/scenery/KNFloat.h"
#include "game/world/scenery/KNLeaf.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/scenery/KNShip.h"
#include "game/world/scenery/KNTree.h"
#include "platform/Random.h"

namespace {

using terrain::FieldObjectSpec;

// Counts direct children only, by walking the sibling links; grandchildren are left to CountBelow.
int ChildCount(const TreeNode* node) {
  int n = 0;
  for (const TreeNode* c = node->FirstChild; c != nullptr; c = c->NextSibling) ++n;
  return n;
}

// Each test writes its records to a field file and reads them back through a real container. The
// fixture holds one container at a time and replaces it on each Load, while the scene and the
// ground are made once and stay for the whole test. The container is owned here and is not linked
// under the scene.
class ContainerTest : public ObjectFixture {
protected:
  // Field 16/16 (origin 2048, 2048) in a scene of that kind, and a container over it.
  KNObjectContainer& Load(int32_t kind, const std::vector<FieldObjectSpec>& records, size_t cut = 0) {
    // The kind counts only while no scene is current; a later Load in the same test keeps the
    // first scene whatever kind it passes.
    if (g_CurrentScene == nullptr) Install(kind);
    if (ground == nullptr) {
      // The flat field comes from the base class's Load, and release() gives the ground up to the
      // tree it is added to below. Tints, footprints and seas written to it therefore carry over
      // from one Load to the next.
      ground = Load(FlatField(16, 16)).release();
      g_CurrentScene->Ground = g_CurrentScene->FieldGrounds[0] = ground;
      g_CurrentScene->ObjectGroup->AddChild(ground);
    }
    // Assigning the new container straight to the pointer would build it while the old one still
    // stood, hence the separate reset.
    owned.reset();  // a container's objects go before the next one is made
    owned = std::make_unique<KNObjectContainer>(ground);
    container = owned.get();
    folder.Write("Env/Field1616.dat", Bytes(terrain::WriteFieldObjects(records, cut)));
    // The game's own path form, with a backslash, has to find the file written above with a slash.
    EXPECT_EQ(container->LoadObjects("Env\\Field1616.dat"), 1);
    return *container;
  }
  using ObjectFixture::Load;
  // The one effect below the holder (the first when several).
  TreeNode* FirstEffect() { return container->effectHolder->FirstChild; }

  KNGround* ground = nullptr;
  // The same object as `owned`, kept bare for FirstEffect; each Load replaces it.
  KNObjectContainer* container = nullptr;
  std::unique_ptr<KNObjectContainer> owned;
};

// Nodes of class T at or below `node`'s children.
template <class T>
int CountBelow(const TreeNode* node) {
  // The node itself is not counted, only what hangs below it at any depth. Objects of classes
  // derived from T count too, unlike in a typeid comparison.
  int n = 0;
  for (const TreeNode* c = node->FirstChild; c != nullptr; c = c->NextSibling)
    n += (dynamic_cast<const T*>(c) != nullptr) + CountBelow<T>(c);
  return n;
}

// x and z are local to the field, so on field 16/16 a record at (10, 20) lands at world (2058,
// 2068). Sizes left at 0 suit the types whose records carry none. The angle 0.5 and param1 7 are
// set so that a test can recognise them in the placed object.
FieldObjectSpec At(int32_t type, float x, float z, float height = 0, float sizeA = 0, float sizeB = 0) {
  FieldObjectSpec o;
  o.type = type, o.x = x, o.z = z, o.height = height, o.angle = 0.5f, o.param1 = 7, o.param2 = -1;
  o.sizeA = sizeA, o.sizeB = sizeB;
  return o;
}

// What one record makes in the server-selection scene: the class of the placed object (or
// of the first effect), where it hangs, and a look at its values.
struct Row {
  int32_t type;
  // Compared with the exact class of what was made; null only where nothing is expected.
  const std::type_info* kind;
  // Where to look: kObject is slot 0 of the object table, kEffect the first child of the effect
  // holder, and kFirstChild the container's own first child with slot 0 left empty.
  enum Where { kObject, kEffect, kFirstChild, kNothing } where;
  // May be null when the class alone is enough to check.
  std::function<void(TreeNode*)> check;
};

TEST_F(ContainerTest, TheTypeTableMakesEachKindWhereItBelongs) {
  // Builds a check for one house kind, so that each house row only names its number.
  const auto house = [](int kind) {
    return [kind](TreeNode* n) {
      auto* h = static_cast<KNHouse*>(n);
      EXPECT_EQ(h->houseKind, kind);
      EXPECT_EQ(h->areaCulled, 0);
    };
  };
  // h and v are the record's two sizes, 2 and 3 for the rows below. The mesh is turned back a
  // quarter turn from the record's angle: 0.5 - 1.5708 is about -1.0708.
  const auto mesh = [](int32_t number, uint32_t colour, float h, float v) {
    return [=](TreeNode* n) {
      auto* m = static_cast<KNEffectMesh*>(n);
      EXPECT_EQ(m->meshIndex, number);
      EXPECT_EQ(m->colour, colour);
      EXPECT_FLOAT_EQ(m->scaleXZ, h);
      EXPECT_FLOAT_EQ(m->scaleY, v);
      EXPECT_FLOAT_EQ(m->yaw, 0.5f - 3.14159265f / 2);
    };
  };
  // Every row is loaded through the same call, with place (10, 20), height 1 and sizes 2 and 3, so
  // the values in the checks trace back to those: x 2058, z 2068, height 1, and 3 wherever the
  // second size is used.
  const std::vector<Row> rows = {
      {2, &typeid(KNSea), Row::kFirstChild, [](TreeNode* n) { EXPECT_EQ(static_cast<KNSea*>(n)->blendFlag, 1); }},
      {331, &typeid(KNTree), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNObject*>(n)->skinType, 63); }},
      {377, &typeid(KNTree), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNObject*>(n)->skinType, 84); }},
      {488, &typeid(KNShip), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNShip*>(n)->look.parts[0][0], 1); }},
      {5, &typeid(KNFloat), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNObject*>(n)->skinType, 62); }},
      {474, &typeid(KNHouse), Row::kObject, house(1)},
      {1993, &typeid(KNHouse), Row::kObject, house(2)},
      {1855, &typeid(KNHouse), Row::kObject, house(11)},
      {252, &typeid(KNHouse), Row::kObject, house(0)},
      {121, nullptr, Row::kNothing, nullptr},
      {501, &typeid(KNEffectBillBoard), Row::kEffect, [](TreeNode* n) {
         auto* b = static_cast<KNEffectBillBoard*>(n);
         EXPECT_EQ(b->texture, 11);
         EXPECT_EQ(b->hideable, 0) << "a lamp stays while the effects are hidden";
       }},
      {504, &typeid(KNEffectBillBoard), Row::kEffect, [](TreeNode* n) {
         auto* b = static_cast<KNEffectBillBoard*>(n);
         EXPECT_EQ(b->texture, 56);
         EXPECT_EQ(b->additiveBlend, 1);
         EXPECT_FLOAT_EQ(b->size[1], 3.0f);
         EXPECT_EQ(b->hideable, 2);
       }},
      {505, &typeid(KNEffectBillBoard), Row::kEffect, [](TreeNode* n) {
         auto* b = static_cast<KNEffectBillBoard*>(n);
         EXPECT_EQ(b->facing, 0);
         EXPECT_FLOAT_EQ(b->spinAngle, 0.5f);
         EXPECT_EQ(b->hideable, 0);
       }},
      {520, &typeid(KNEffectMesh), Row::kEffect, mesh(520, 0x00223333, 2, 3)},
      {1541, &typeid(KNObject), Row::kObject, nullptr},
      {560, &typeid(KNObject), Row::kObject, nullptr},
      {531, &typeid(KNDust), Row::kObject, [](TreeNode* n) {
         EXPECT_EQ(static_cast<KNDust*>(n)->dustKind, 0);
         EXPECT_FLOAT_EQ(static_cast<KNDust*>(n)->size1, 3.0f);
       }},
      {532, &typeid(KNEffectMesh), Row::kEffect, [](TreeNode* n) {
         auto* m = static_cast<KNEffectMesh*>(n);
         EXPECT_EQ(m->period, 5000u);
         EXPECT_EQ(m->life, 0u) << "it never ends by itself";
         EXPECT_EQ(m->pulse + m->scrollMode, 2);
       }},
      {9, &typeid(KNDust), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNDust*>(n)->dustKind, 2); }},
      {13, &typeid(KNDust), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNDust*>(n)->dustKind, 1); }},
      {10, &typeid(KNDrop), Row::kEffect, [](TreeNode* n) { EXPECT_FLOAT_EQ(static_cast<KNDrop*>(n)->sourceX, 2058.0f); }},
      {1550, &typeid(KNBike), Row::kObject, [](TreeNode* n) { EXPECT_FLOAT_EQ(static_cast<KNBike*>(n)->baseX, 2058.0f); }},
      {777, &typeid(KNObject), Row::kObject, [](TreeNode* n) {
         auto* o = static_cast<KNObject*>(n);
         EXPECT_FLOAT_EQ(o->x, 2058.0f);
         EXPECT_FLOAT_EQ(o->z, 2068.0f);
         EXPECT_FLOAT_EQ(o->height, 1.0f);
         EXPECT_FLOAT_EQ(o->angle, 0.5f);
         EXPECT_EQ(o->param1, 7);
         // The tag is the area key of the world position, not of the local one; the block test
         // below relies on it to switch areas on.
         EXPECT_EQ(o->Tag, AreaKeyOf(2058, 2068));
         EXPECT_EQ(o->Id, 0);
       }},
      {1871, &typeid(KNObject), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNObject*>(n)->fadesWhenOccluding, 1); }},
      {657, &typeid(KNObject), Row::kObject, [](TreeNode* n) { EXPECT_EQ(static_cast<KNObject*>(n)->hidden, 1); }},
  };
  // Installed before the loop, so the Load calls find a scene and leave it alone.
  Install(kKindSelectServer);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    // One record to a file, so slot 0 and the first effect can only come from this row.
    KNObjectContainer& c = Load(kKindSelectServer, {At(row.type, 10, 20, 1, 2, 3)});
    EXPECT_EQ(c.recordCount, 1);
    TreeNode* made = nullptr;
    switch (row.where) {
      case Row::kObject:
        made = c.objects[0];
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Parent, &c);
        break;
      case Row::kEffect:
        // An effect is counted as a record but leaves its slot in the object table null.
        EXPECT_EQ(c.objects[0], nullptr);
        made = FirstEffect();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Tag, AreaKeyOf(2058, 2068));
        break;
      case Row::kFirstChild:
        EXPECT_EQ(c.objects[0], nullptr);
        // New children are linked in front, so the sea comes before the effect holder, which is a
        // child as well.
        made = c.FirstChild;
        break;
      case Row::kNothing:
        EXPECT_EQ(c.objects[0], nullptr);
        EXPECT_EQ(ChildCount(&c), 1) << "only the effect holder";
        EXPECT_EQ(ChildCount(c.effectHolder), 0);
        break;
    }
    // Stays null for kNothing, which has no class to compare.
    if (made != nullptr) {
      EXPECT_EQ(typeid(*made), *row.kind);
      if (row.check) row.check(made);
    }
  }
}

TEST_F(ContainerTest, ASizedRecordBeforeAPlainOneKeepsTheRecordsInStep) {
  // Type 520 carries two sizes and so makes a longer record than 777. Were its length misread, the
  // next record would start at the wrong byte and neither its type nor its x of 2048 + 100 would
  // come out right.
  KNObjectContainer& c = Load(kKindSelectServer, {At(520, 1, 1, 0, 4, 5), At(777, 100, 100), At(121, 0, 0)});
  EXPECT_EQ(c.recordCount, 3);
  ASSERT_NE(c.objects[1], nullptr);
  EXPECT_EQ(c.objects[1]->type, 777);
  EXPECT_FLOAT_EQ(c.objects[1]->x, 2148.0f);
}

TEST_F(ContainerTest, ObjectsOfOneBlockNestUnderTheFirstAndEffectsLikewise) {
  // Blocks are 32 units wide: (1, 1) and (30, 30) share the first, x 40 falls in the second, and
  // the two effects at 2 and 3 share one of their own under the holder.
  KNObjectContainer& c = Load(kKindSelectServer, {At(777, 1, 1), At(778, 30, 30), At(779, 40, 1), At(532, 2, 2),
                                                  At(532, 3, 3)});
  EXPECT_EQ(c.objects[0]->Parent, &c);
  EXPECT_EQ(c.objects[1]->Parent, c.objects[0]) << "same 32 x 32 block";
  EXPECT_EQ(c.objects[2]->Parent, &c) << "the next block";
  EXPECT_EQ(ChildCount(c.effectHolder), 1);
  EXPECT_EQ(ChildCount(c.effectHolder->FirstChild), 1);
  // World x 2088 is local 40, the block of the third object.
  g_ShownAreaIds[0] = AreaKeyOf(2088, 2049);  // only the second block is active
  // Children hang under the first object of their block, so one refusal here spares the whole
  // block its frame.
  EXPECT_EQ(c.objects[0]->FrameMove(0), 0) << "the first block is skipped whole";
  EXPECT_EQ(c.objects[2]->FrameMove(0), 1);
}

TEST_F(ContainerTest, OnlyTheTypeNothingLeavesAnEmptyContainerThatCountsIt) {
  KNObjectContainer& c = Load(kKindSelectServer, {At(121, 5, 5)});
  EXPECT_EQ(c.recordCount, 1);
  EXPECT_EQ(ChildCount(&c), 1);
  // The container's number is the counter's latest value, so no other container may be made
  // between Load and this line.
  EXPECT_EQ(c.serial, g_ContainerCounter);
  KNObjectContainer missing;
  EXPECT_EQ(missing.LoadObjects("Env\\Field9999.dat"), 0);
  // A container takes its number when it is made, so one whose file is missing uses up a number
  // too.
  EXPECT_EQ(missing.serial, c.serial + 1);
}

TEST_F(ContainerTest, TheCharacterSelectionSceneMovesAndSkipsSomeTypes) {
  // Three records, three treatments: 503 is an effect that moves, 316 a leaf that is left out, and
  // 609 an object that moves from 20 to 23 on both axes.
  KNObjectContainer& c = Load(kKindSelectChar, {At(503, 10, 10, 0, 1, 1), At(316, 5, 5), At(609, 20, 20)});
  EXPECT_EQ(c.recordCount, 3) << "the skipped leaf still counts";
  EXPECT_EQ(c.objects[1], nullptr);
  ASSERT_NE(c.objects[2], nullptr);
  EXPECT_FLOAT_EQ(c.objects[2]->x, 2048 + 23.0f);
  EXPECT_FLOAT_EQ(c.objects[2]->z, 2048 + 23.0f);
  bool leaf = false, moved = false;
  // The direct children are enough here: the leaf at (5, 5) would share the block of the moved
  // effect, but it would have to be seen at this level or as its child.
  for (TreeNode* n = c.effectHolder->FirstChild; n != nullptr; n = n->NextSibling) {
    leaf |= dynamic_cast<KNLeaf*>(n) != nullptr;
    if (auto* b = dynamic_cast<KNEffectBillBoard*>(n)) moved |= b->x == 2048 + 13.0f;
  }
  EXPECT_FALSE(leaf);
  EXPECT_TRUE(moved) << "type 503 moved by (+3, +3)";
}

TEST_F(ContainerTest, AFireInTheFieldBecomesALightSourceElsewhereAGroundGlow) {
  KNObjectContainer& field = Load(kKindField, {At(506, 10, 10, 1, 1, 1)});
  // In the field the fire is also kept as an entry in the container's light list, with its world
  // position.
  ASSERT_EQ(field.lightSources.size(), 1u);
  EXPECT_EQ(field.lightSources[0].type, 506);
  EXPECT_FLOAT_EQ(field.lightSources[0].x, 2058.0f);
  EXPECT_EQ(ChildCount(field.effectHolder), 1);
  EXPECT_NE(dynamic_cast<KNEffectMesh*>(field.effectHolder->FirstChild), nullptr);
  // A ground tile is 2 units wide, so the fire at local (10, 10) stands on tile 5, 5.
  EXPECT_EQ(ground->tiles[5][5].color, 0xFFFFFFFFu) << "no tint in the field";
}

TEST_F(ContainerTest, AFireOutsideTheFieldTintsTheGroundAndLaysADecal) {
  // The two records lie far enough apart to tint different tiles: local 10 is tile 5 and local 60
  // is tile 30. Each lays one decal, hence the count of two.
  KNObjectContainer& c = Load(kKindSelectServer, {At(506, 10, 10, 1, 1, 1), At(501, 60, 60, 1, 1, 1)});
  EXPECT_TRUE(c.lightSources.empty());
  EXPECT_EQ(ground->tiles[5][5].color, 0xFFFFDDDDu);
  EXPECT_EQ(CountBelow<KNShade>(c.effectHolder), 2);
  // The white tile reads as 170 per channel (alpha 1.0), averaged with 0x00FFAA00.
  const uint32_t glow = ground->tiles[30][30].color;
  // Worked per channel: alpha (255 + 0) / 2 is 7F, red (170 + 255) / 2 is D4, green stays AA, and
  // blue (170 + 0) / 2 is 55, each rounded down.
  EXPECT_EQ(glow, 0x7FD4AA55u) << std::hex << glow;
}

TEST_F(ContainerTest, CreaturesScatterInTheOrderOfTheRandomNumbers) {
  platform::srand(1234);
  KNObjectContainer& c = Load(kKindSelectServer, {At(343, 10, 20, 2), At(344, 50, 20, 2)});
  // The same seed again: the loop below draws the numbers in the order the container must have
  // drawn them. One draw more or less, or two swapped, shifts every creature after it.
  platform::srand(1234);
  std::vector<std::vector<float>> expected;
  for (int i = 0; i < 10; ++i) {
    // Each record makes five creatures. The first five come from type 343 and take seven draws
    // each, the last five from type 344 and take ten.
    const bool fish = i >= 5;
    if (fish) {
      for (int k = 0; k < 6; ++k) platform::rand();  // path, scale, mesh, grade, wave, swing
    } else {
      platform::rand(), platform::rand();  // r, part texture
    }
    platform::rand();  // the model's time offset
    // Only the first kind draws for its angle, one of 0, 15, 30 or 45 degrees. The fish must not
    // call rand here, or the places that follow would be off.
    const float angle = fish ? 0.5f : static_cast<float>(platform::rand() % 4) * 3.14159265f / 12;
    // Drawn in the order z, height, x. The declarators run from left to right, whereas calls
    // placed inside the braces of separate function arguments would have no fixed order.
    const int r1 = platform::rand(), r2 = platform::rand(), r3 = platform::rand();
    const float s = fish ? 0.05f : 0.1f, t = fish ? 0.02f : 0.2f, x = fish ? 50 : 10;
    // The first kind spreads up to 0.4 along x and z and 1.8 upwards; the fish up to 0.2 and 0.18.
    expected.push_back({2048 + x + static_cast<float>(r3 % 5) * s, 2 + static_cast<float>(r2 % 10) * t,
                        2048 + 20 + static_cast<float>(r1 % 5) * s, angle});
  }
  // The container links the newest first, so the made order is the links read backwards,
  // each object before its children.
  std::vector<KNObject*> made;
  // Each record's five share a block, so four hang under the first. The walk collects fish 5 to 1
  // and then the others 5 to 1, children before their parent, and reversing the list gives the
  // order of making.
  for (TreeNode* n = c.FirstChild; n != nullptr; n = n->NextSibling) {
    if (n == c.effectHolder) continue;
    for (TreeNode* m = n->FirstChild; m != nullptr; m = m->NextSibling) made.push_back(static_cast<KNObject*>(m));
    made.push_back(static_cast<KNObject*>(n));
  }
  std::reverse(made.begin(), made.end());
  ASSERT_EQ(made.size(), 10u);
  EXPECT_EQ(c.objects[0], nullptr) << "creatures are not entered in the object table";
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(made[i]->x, expected[i][0]);
    EXPECT_FLOAT_EQ(made[i]->height, expected[i][1]);
    EXPECT_FLOAT_EQ(made[i]->z, expected[i][2]);
    const float angle = i < 5 ? expected[i][3] : 0.0f;  // fish get no angle
    EXPECT_FLOAT_EQ(made[i]->angle, angle);
  }
}

TEST_F(ContainerTest, APlacedObjectStampsItsFootprintAtItsLocalPlace) {
  // Footprint 3 occupies 256 bytes of the global table, all set here so that every cell of it
  // marks the ground.
  std::memset(g_ObjectFootprints + 3 * 256, 1, 256);
  FieldObjectSpec wall = At(777, 40, 50);
  // Picks the footprint filled above; angle 0 keeps it unturned, so the cells can be worked out by
  // hand.
  wall.param2 = 3;
  wall.angle = 0;
  Load(kKindSelectServer, {wall});
  EXPECT_EQ(ground->walkHeights[50][40], 3);
  // The first index is z. The stamp starts 7 cells before the object, at 50 - 7 = 43 and 40 - 7 =
  // 33, and row 42 lies just outside it.
  EXPECT_EQ(ground->walkHeights[43][33], 3);
  EXPECT_EQ(ground->walkHeights[42][33], 0);
  // The table is global, so it is cleared again for the tests that follow.
  std::memset(g_ObjectFootprints + 3 * 256, 0, 256);
}

TEST_F(ContainerTest, ACutLastRecordEndsTheFileAndWhatCameBeforeStands) {
  // The cut is taken in bytes from the end of the file, so all three fall inside the second record
  // and the first stays whole.
  for (const size_t cut : {1u, 20u, 35u}) {
    SCOPED_TRACE(cut);
    KNObjectContainer& c = Load(kKindSelectServer, {At(777, 1, 1), At(520, 40, 1, 0, 1, 1)}, cut);
    EXPECT_EQ(c.recordCount, 1);
    ASSERT_NE(c.objects[0], nullptr);
    // The broken record makes no effect, not even a partial one.
    EXPECT_EQ(ChildCount(c.effectHolder), 0);
    EXPECT_NE(Log().find("cut short"), std::string::npos);
  }
}

TEST_F(ContainerTest, RecordsPastTheTableAreIgnored) {
  // One record more than the table holds. The last has its own type, so it would show if it were
  // written over slot 4095.
  std::vector<FieldObjectSpec> many(4097, At(777, 1, 1));
  many.back().type = 778;
  KNObjectContainer& c = Load(kKindSelectServer, many);
  EXPECT_EQ(c.recordCount, 4096);
  EXPECT_EQ(c.objects[4095]->type, 777);
}

TEST_F(ContainerTest, ASeventhLightIsNotMadeAndLoggedOnce) {
  std::vector<FieldObjectSpec> lamps;
  // Eight lamps of different types, two more than the container can light, so the limit is met
  // twice and a repeated log line would show.
  for (int i = 0; i < 8; ++i) lamps.push_back(At(511 + i, 10.0f * i, 5, 2, 1, 1));
  KNObjectContainer& c = Load(kKindSelectChar, lamps);
  EXPECT_EQ(c.lightCount, 6);
  EXPECT_EQ(g_FieldLightCounter, 8) << "numbers 2..7, advanced in character selection only";
  // Numbers start at 2, so lights[i] carries number i + 2: index 2 is number 4 and index 4 is
  // number 6.
  EXPECT_EQ(c.lights[0]->Id, 2);
  EXPECT_FLOAT_EQ(c.lights[0]->d3dLight.Diffuse.g, 0.0f) << "numbers 2 and 3 red";
  EXPECT_FLOAT_EQ(c.lights[2]->d3dLight.Diffuse.g, 0.6f) << "numbers 4 and 5 green";
  EXPECT_FLOAT_EQ(c.lights[4]->d3dLight.Range, 5.0f) << "number 6";
  const std::string log = Log();
  const size_t first = log.find("more than 6 lights");
  EXPECT_NE(first, std::string::npos);
  // Searching on from just past the first hit proves there is no second line.
  EXPECT_EQ(log.find("more than 6 lights", first + 1), std::string::npos);
}

TEST_F(ContainerTest, AnEleventhSeaStandsButHoldsNoWater) {
  std::vector<FieldObjectSpec> seas(11, At(2, 10, 10));
  KNObjectContainer& c = Load(kKindSelectServer, seas);
  EXPECT_EQ(ground->seaCount, 10);
  // All eleven sea nodes exist; only the ground's own list stops at ten. They share a block, so
  // the count has to go below the first level.
  EXPECT_EQ(CountBelow<KNSea>(&c), 11);
  EXPECT_NE(Log().find("more than 10 seas"), std::string::npos);
}

TEST_F(ContainerTest, FarOrNonFinitePositionsAreSkippedAndCounted) {
  // One bad value each: x not a number, z too large for a 32-bit integer, an infinite height, and
  // x finite but far outside.
  KNObjectContainer& c = Load(kKindSelectServer, {At(777, NAN, 1), At(777, 1, 3e9f), At(777, 1, 1, INFINITY),
                                                  At(777, 2e6f, 1), At(778, 5, 5)});
  EXPECT_EQ(c.recordCount, 5);
  EXPECT_EQ(c.skippedRecords, 4);
  // Skipped records keep their slot, so the good one stands at index 4 and not at 0.
  ASSERT_NE(c.objects[4], nullptr);
  EXPECT_EQ(c.objects[0], nullptr);
  EXPECT_NE(Log().find("4 records far outside the world skipped"), std::string::npos);
}

// Field 18/30 in the field scene: the statue at (2366.5, 3926.5) is the one the scene keeps.
class SpecialStatueTest : public ObjectFixture {
protected:
  // The field scene is built by hand, as its special pointers are what these tests watch. A field
  // is 128 units wide, so field 18/30 starts at (2304, 3840) and local (62.5, 86.5) is the
  // statue's world spot.
  SpecialStatueTest() {
    scene = new KNFieldScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    ground = Load(FlatField(18, 30)).release();
    scene->Ground = scene->FieldGrounds[0] = ground;
    scene->ObjectGroup->AddChild(ground);
  }
  // A container of that field linked under the scene, as the loaders link theirs.
  KNObjectContainer* LoadUnderScene(const std::vector<FieldObjectSpec>& records) {
    folder.Write("Env/Field1830.dat", Bytes(terrain::WriteFieldObjects(records)));
    auto* c = new KNObjectContainer(ground);
    // Linked before loading, so the container already hangs under the current scene when the
    // statue is placed.
    scene->ObjectGroup->AddChild(c);
    EXPECT_EQ(c->LoadObjects("Env\\Field1830.dat"), 1);
    return c;
  }
  // The scene's three pointers refer to objects the container deletes, so all of them must be null
  // once it has gone.
  void ExpectNothingKept() {
    EXPECT_EQ(scene->specialObject, nullptr);
    EXPECT_EQ(scene->specialBillboards[0], nullptr);
    EXPECT_EQ(scene->specialBillboards[1], nullptr);
  }

  KNFieldScene* scene = nullptr;
  KNGround* ground = nullptr;
};

TEST_F(SpecialStatueTest, TheSceneKeepsTheStatueAtItsSpotUntilItsContainerGoes) {
  // Same type three times: far off, on the spot, and half a unit off in z, so a match by type or
  // by rounded position would pick wrongly.
  KNObjectContainer* c = LoadUnderScene({At(2035, 10, 10), At(2035, 62.5f, 86.5f, 2), At(2035, 62.5f, 86.0f)});
  ASSERT_NE(c->objects[1], nullptr);
  EXPECT_EQ(scene->specialObject, c->objects[1]) << "only the statue at that exact spot";
  KNEffectBillBoard* const* boards = scene->specialBillboards;
  ASSERT_NE(boards[0], nullptr);
  ASSERT_NE(boards[1], nullptr);
  EXPECT_EQ(boards[0]->texture, 423);
  EXPECT_EQ(boards[1]->texture, 424);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(boards[i]->x, 2366.5f);
    EXPECT_FLOAT_EQ(boards[i]->height, i == 0 ? 5.57f : 2.5f);
    EXPECT_EQ(boards[i]->pulseMode, 1);
  }

  // Another field's container going leaves the pointers alone.
  auto other = std::make_unique<KNObjectContainer>();
  // Loaded from memory into a container without a ground. It holds a statue of the same type, so
  // clearing by type alone would fail the check after the reset.
  other->LoadRecords(terrain::WriteFieldObjects({At(2035, 5, 5)}));
  EXPECT_EQ(other->objects[0]->type, 2035);
  other.reset();
  EXPECT_EQ(scene->specialObject, c->objects[1]);

  // The container removed and purged after a frame, as a field is dropped.
  objects->RemoveNode(c);
  // The purge is what deletes the container, so `c` must not be used from here on.
  objects->PurgeRemovedNodes();
  ExpectNothingKept();

  // A statue still standing when the whole tree goes, the field scene current: the teardown
  // deletes it through the scene (the sanitizers watch that path).
  LoadUnderScene({At(2035, 62.5f, 86.5f)});
  EXPECT_NE(scene->specialObject, nullptr);
}

}  // namespace
