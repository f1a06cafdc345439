// Houses: the roof indoors and near, chimney smoke, smoke columns with their machine sound,
// sparkles by zone, and what the hide-effects option stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../../effects/EffectFixture.h"
#include "game/core/data/GameTables.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/field/KNFieldScene.h"
#include "game/world/objects/KNHouse.h"

namespace {

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// House tests share one layout: the camera follows an object at (100, 0, 100) and Make puts each
// house at (100, 0, 103), three units away. The attribute map and the zone type are globals that
// outlive a test, so the map is cleared on both sides and TearDown sets the zone back to 0.
class House : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    followed.SetPosition(100, 0, 100);
    camera().target = &followed;
    camera().eye[0] = 100, camera().eye[1] = 5, camera().eye[2] = 90;
  }
  void TearDown() override {
    // The camera holds a bare pointer to a member of this fixture, so it is cleared before the
    // fixture goes.
    camera().target = nullptr;
    g_ZoneType = 0;
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    EffectFixture::TearDown();
  }
  KNHouse* Make(int32_t type, int32_t kind) {
    PlaceMesh(type, 100);
    auto* house = new KNHouse;
    house->type = type;
    house->houseKind = kind;
    house->InitObject();
    house->SetAngleAlias(0, 0, 0);
    house->SetPositionAlias(100, 0, 103);
    // The tree takes the house over; tests keep the pointer only to look at it and do not delete
    // it.
    objects->Root->AddChild(house);
    return house;
  }
  template <class T>
  std::vector<T*> Made() {
    // The exact type has to match below, so an object of a class derived from T is left out.
    std::vector<T*> found;
    for (TreeNode* n : Layer())
      if (typeid(*n) == typeid(T)) found.push_back(static_cast<T*>(n));
    return found;
  }
  KNObject followed;
};

TEST_F(House, TheRoofHidesIndoorsAndBlendsNear) {
  KNHouse* house = Make(252, 0);
  PlaceMesh(253, 100);
  struct Case {
    bool indoors;
    float followedX;
    size_t roofDraws;
    uint32_t blendDuringRoof;
  };
  for (const Case c : {Case{true, 100, 0, 0}, Case{false, 100, 1, D3DBLEND_DESTCOLOR}, Case{false, 120, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << (c.indoors ? "indoors" : "outdoors") << " at " << c.followedX);
    followed.SetPosition(c.followedX, 0, 100);
    // A map cell is 4 units wide and the row comes first: z 100 gives row 25, x 100 gives column
    // 25 and x 120 column 30. The second case writes 0 over the 8 the first left in the same cell.
    g_AttributeMap[25][static_cast<int>(c.followedX) / 4] = c.indoors ? 8 : 0;
    house->FrameMove(0);
    EXPECT_EQ(house->targetIndoors, c.indoors ? 1 : 0);
    system.ClearCalls();
    EXPECT_EQ(house->Render(), 1);
    EXPECT_EQ(MeshDraws(), 1 + c.roofDraws);
    // The near roof blends in its own way, so the usual blend state must be back for whatever is
    // drawn next.
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
  }
}

TEST_F(House, ChimneysSmokeByTypeEveryTwoHundredMilliseconds) {
  struct Case {
    int32_t type;
    size_t puffs;
  };
  for (const Case c : {Case{274, 1}, Case{195, 4}, Case{1993, 4}, Case{1520, 0}, Case{1535, 0}, Case{1695, 0},
                       Case{273, 5}}) {
    SCOPED_TRACE(c.type);
    KNHouse* house = Make(c.type, 2);
    house->SetAngleAlias(0, 0.5f, 0);
    // Puffs of earlier cases may still be in the layer, so only the growth is compared.
    const size_t before = Made<KNEffectBillBoard>().size();
    house->FrameMove(0);
    EXPECT_EQ(Made<KNEffectBillBoard>().size(), before + c.puffs);
    Step(150);
    house->FrameMove(0);
    EXPECT_EQ(Made<KNEffectBillBoard>().size(), before + c.puffs) << "not before 200 ms";
    if (c.type == 274) {
      const KNEffectBillBoard* puff = Made<KNEffectBillBoard>().front();
      // At yaw 0.5 the angle is about -0.846, which puts the smoke near x 99.34, z 102.25; each
      // axis may stray from that by 0.2.
      const float a = 0.5f - 1.346397f;
      EXPECT_LE(std::fabs(puff->x - (100 - std::cos(a))), 0.2f + 1e-4f);
      EXPECT_LE(std::fabs(puff->z - (103 + std::sin(a))), 0.2f + 1e-4f);
      EXPECT_EQ(puff->texture, 151);
      EXPECT_EQ(puff->additiveBlend, 0);
      EXPECT_EQ(puff->anchorBottom, 1);
    }
    Step(60);
  }
}

TEST_F(House, SparklesTakeTheZonesLook) {
  camera().followX = 101, camera().followZ = 104;
  for (const int zone : {2, 1}) {
    g_ZoneType = zone;
    KNHouse* house = Make(607, 4);
    // Effects left from the earlier zone are ended and purged, so the counts below belong to this
    // house alone.
    for (TreeNode* n : Layer()) EndEffect(static_cast<KNEffect*>(n));
    objects->PurgeRemovedNodes();
    house->FrameMove(0);
    std::vector<KNEffectBillBoard*> sparks;
    for (KNEffectBillBoard* b : Made<KNEffectBillBoard>())
      if (b->texture != 56) sparks.push_back(b);  // the particles' own sparks use 56
    ASSERT_EQ(sparks.size(), 5u);
    EXPECT_EQ(sparks.front()->texture, zone == 2 ? 151 : 0);
    EXPECT_EQ(sparks.front()->additiveBlend, zone == 2 ? 0 : 1);
    EXPECT_EQ(sparks.front()->channels[2], zone == 2 ? 0xFF : 0xAA);
    EXPECT_EQ(Made<KNEffectParticle>().size(), 5u);
    Step(201);
  }
  EXPECT_EQ(sounds.played, (std::vector<int>{39, 39})) << "the followed point stands within 3 units";
}

TEST_F(House, HiddenEffectsStopTheSmokeButNotTheClockOrTheMachineSound) {
  g_HideEffects = 1;
  KNHouse* house = Make(2005, 3);
  // The followed object stands by the machine: u = 0.3 x 6.4 + pi / 2, radius 2.5.
  const float u = 0.3f * 6.4f + 3.14159265f / 2;
  // With u about 3.49 the point comes to roughly (102.35, 102.14).
  followed.SetPosition(100 - std::cos(u) * 2.5f, 0, 103 + std::sin(u) * 2.5f);
  house->FrameMove(0);
  EXPECT_TRUE(Made<KNEffectBillBoard>().empty());
  // The puff time moves on even though no puff was made.
  EXPECT_EQ(house->lastPuffTime, kStartTime);
  EXPECT_EQ(g_LoopingSoundStamp, kStartTime);
  EXPECT_EQ(sounds.played, std::vector<int>{6});
  KNHouse* chimney = Make(274, 2);
  Step(201);
  chimney->FrameMove(0);
  EXPECT_TRUE(Made<KNEffectBillBoard>().empty());
  EXPECT_EQ(chimney->lastPuffTime, kStartTime + 201);
}

TEST_F(House, WheelsSitAtASeventhOfATurnEitherSide) {
  KNHouse* mill = Make(610, 5);
  mill->SetAngleAlias(0, 0, 0);
  // The angle 0.8975979 is two pi over seven, so offsets 0 and 2 come to about 1.122 and -1.122,
  // and offset 3 to about 1.407.
  EXPECT_NEAR(mill->wheelOffsets[0], std::cos(0.8975979f) * 1.8f, 1e-5f);
  EXPECT_NEAR(mill->wheelOffsets[2], -std::cos(0.8975979f) * 1.8f, 1e-5f);
  EXPECT_NEAR(mill->wheelOffsets[3], std::sin(0.8975979f) * 1.8f, 1e-5f);
  EXPECT_EQ(Make(274, 2)->lightMesh, 281);
  EXPECT_EQ(Make(1855, 11)->lightMesh, 280);
}

}  // namespace
