// The sea: its grid from the record's extents (refusing grids 16-bit indices cannot reach),
// its water rectangle, the waves of each look and the once-only build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "EffectFixture.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/terrain/KNGround.h"
#include "platform/d3d9/Resources.h"

namespace {

using effect_testing::EffectFixture;

// Each test sets param1 and param2 on a KNSea, builds it with InitObject and reads the result from
// its public fields and from the raw bytes of its vertex and index buffers. The build has to come
// first: a refused sea has no mesh, and an update or draw must cope with that. Wave and range
// tests then place the sea and change the server clock, the zone type or the camera target between
// calls. The zone type is a global, so TearDown sets it back to 0 for the next test.
class Sea : public EffectFixture {
protected:
  void TearDown() override {
    g_ZoneType = 0;
    EffectFixture::TearDown();
  }
  // Needs a built sea, since seaMesh is dereferenced unchecked. The result is a copy, so it shows
  // the surface as of this call and must be taken again after a FrameMove.
  static std::vector<SeaVertex> Vertices(const KNSea& sea) {
    const std::vector<uint8_t>& bytes = sea.seaMesh->vertexBuffer->Bytes();
    std::vector<SeaVertex> v(bytes.size() / sizeof(SeaVertex));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(SeaVertex));
    return v;
  }
};

TEST_F(Sea, ARecordOfFortyByTwentyGivesTwentyByTenCellsAndItsRectangle) {
  struct Case {
    int32_t param2, param1, columns, rows;
  };
  // A cell is two units wide and odd extents round down: 41 / 2 gives 20 columns and 3 / 2 gives
  // 1.
  for (const Case c : {Case{40, 20, 20, 10}, Case{41, 20, 20, 10}, Case{3, 2, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.param2 << " x " << c.param1);
    KNSea sea;
    sea.param1 = c.param1, sea.param2 = c.param2;
    ASSERT_EQ(sea.InitObject(), 1);
    EXPECT_EQ(sea.param2, 0);
    EXPECT_EQ(sea.columns, c.columns);
    EXPECT_EQ(sea.rows, c.rows);
    const size_t vertices = static_cast<size_t>((c.columns + 1) * (c.rows + 1));
    EXPECT_EQ(sea.seaMesh->vertexBuffer->Bytes().size(), vertices * 32);
    EXPECT_EQ(sea.seaMesh->subsets[0].faceCount, static_cast<uint32_t>(c.columns * c.rows * 2));
    EXPECT_EQ(sea.seaMesh->vertexFormat, 0x242u);
    sea.SetPositionAlias(500.5f, 1.0f, 700.0f);
    // The left edge is cut to a whole number: 500.5 - 20 = 480.5 becomes 480. The last edge is 700
    // + 10 = 710.
    EXPECT_EQ(sea.waterRect[0], static_cast<int>(500.5f - static_cast<float>(c.columns)));
    EXPECT_EQ(sea.waterRect[3], 700 + c.rows);
    EXPECT_EQ(sea.InitObject(), 0) << "a second build leaves the grid";
  }
  KNSea sea;
  sea.param1 = 20, sea.param2 = 40;
  sea.InitObject();
  const std::vector<SeaVertex> v = Vertices(sea);
  EXPECT_FLOAT_EQ(v.front().x, -20);
  EXPECT_FLOAT_EQ(v.front().z, -10);
  EXPECT_FLOAT_EQ(v.back().x, 20);
  EXPECT_FLOAT_EQ(v.back().u1, 20.0f / 12);
  // 20 x 10 cells need 21 x 11 = 231 vertices.
  EXPECT_EQ(v.size(), 231u);
  const std::vector<uint8_t>& indices = sea.seaMesh->indexBuffer->Bytes();
  ASSERT_EQ(indices.size(), 400u * 3 * 2);
  uint16_t first[6];
  std::memcpy(first, indices.data(), sizeof first);
  // A row holds 21 vertices, so vertex 21 lies one row on from vertex 0. The cell's two triangles
  // share the edge from 21 to 1.
  EXPECT_EQ(std::vector<uint16_t>(first, first + 6), (std::vector<uint16_t>{0, 21, 1, 21, 22, 1}));
}

TEST_F(Sea, ExtentsNoGridOfSixteenBitIndicesCanReachAreRefusedAndLoggedOnce) {
  struct Case {
    int32_t param2, param1;
  };
  // 512 / 2 = 256 cells need 257 x 257 = 66049 vertices, more than the 65536 a 16-bit index can
  // tell apart. The first case comes again at the end to show that its refusal is not logged
  // twice.
  for (const Case c : {Case{-4, 20}, Case{40, -2}, Case{512, 512}, Case{1000000, 1000000}, Case{-4, 20}}) {
    KNSea sea;
    sea.param1 = c.param1, sea.param2 = c.param2;
    EXPECT_EQ(sea.InitObject(), 0) << c.param2 << " x " << c.param1;
    EXPECT_EQ(sea.seaMesh, nullptr);
    sea.FrameMove(0);
    EXPECT_EQ(sea.Render(), 0) << "nothing drawn";
  }
  KNSea largest;
  largest.param2 = 510, largest.param1 = 510;  // 256 x 256 vertices: the last index fits
  EXPECT_EQ(largest.InitObject(), 1);
  const std::string log = Log();
  size_t count = 0;
  for (size_t at = log.find("Sea of -2 x 10 cells refused"); at != std::string::npos;
       at = log.find("Sea of -2 x 10 cells refused", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << log;
}

TEST_F(Sea, WavesOfEachLook) {
  struct Case {
    int zone;
    float x, z;
    float low, high;
  };
  for (const Case c : {Case{2, 500, 500, -0.1f, 0.0f}, Case{1, 500, 500, -0.15f, -0.05f},
                       Case{0, 3600, 2900, -1.0f, 0.8f}}) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " at " << c.x);
    g_ZoneType = c.zone;
    KNSea sea;
    sea.param1 = sea.param2 = 20;
    sea.InitObject();
    sea.SetPositionAlias(c.x, 0, c.z);
    float low = 10, high = -10;
    for (uint32_t t = 0; t < 12000; t += 700) {
      timer.SetServerTime(t + 1);
      sea.FrameMove(0);
      EXPECT_EQ(sea.waveClock, t + 1);
      for (const SeaVertex& v : Vertices(sea)) low = std::min(low, v.y), high = std::max(high, v.y);
    }
    EXPECT_GE(low, c.low - 1e-5f);
    EXPECT_LE(high, c.high + 1e-5f);
    // Without this a flat surface lying inside the limits would pass.
    EXPECT_LT(low + 0.02f, high) << "the surface moves";
  }
}

TEST_F(Sea, ServerSelectionAlwaysDrawsItAndTheFieldWhileTheTargetIsNear) {
  KNSea sea;
  sea.param1 = sea.param2 = 20;
  sea.InitObject();
  sea.SetPositionAlias(500, 0, 500);
  scene->Kind = kKindSelectServer;
  EXPECT_EQ(sea.IsInViewRange(), 1);
  EXPECT_EQ(sea.Render(), 1);
  EXPECT_EQ(MeshDraws(), 1u);
  scene->Kind = kKindField;
  EXPECT_EQ(sea.IsInViewRange(), 0) << "no mesh of its type, no target";
  KNSea near;
  // 30 units off on both axes is about 42.4 away and in range; 37 and 30 is about 47.6 and out of
  // range.
  near.SetPosition(530, 0, 470);
  camera().target = &near;
  EXPECT_EQ(sea.IsInViewRange(), 1);
  near.SetPosition(537, 0, 470);
  EXPECT_EQ(sea.IsInViewRange(), 0);
  // The target is a local object, so the camera must let go of it before it is destroyed.
  camera().target = nullptr;
}

}  // namespace
