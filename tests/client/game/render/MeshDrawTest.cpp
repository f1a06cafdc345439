// Drawing static meshes on the recording device: the texture scrolling animations on the
// server clock, one draw per subset with its texture, the shadow-caster pass, and the glow
// textures of UI items.
#include <gtest/gtest.h>

#include <cstring>

#include "MeshFixture.h"
#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "game/render/ShadowCasterPass.h"
#include "platform/d3d9/Resources.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using mesh_testing::AsText;

// Loads one mesh of two subsets, draws it at chosen clock times and reads the texture coordinates
// back from the vertex buffer's bytes. SetUp opens the scene and then clears the recorded calls,
// so Draws() counts only what a test draws, two per Draw. The texture lists record each use, which
// shows the list, index and lifetime a draw asked for.
class MeshDraw : public mesh_testing::MeshFixture {
protected:
  void SetUp() override {
    MeshFixture::SetUp();
    lists.effect = {"Effect\\fx00"};
    lists.model = {"mesh\\tex01"};
    folder.Write("mesh/tri.msh", AsText(meshfiles::WriteStaticMesh(mesh_testing::Triangles(2))));
    ASSERT_EQ(1, mesh.Load("mesh\\tri.msh"));
    ASSERT_EQ(D3D_OK, device->device->BeginScene());
    system.ClearCalls();
  }
  void TearDown() override {
    // The flag is a global, so it is cleared here even after a failed test; left set, it would
    // make later draws take the flat shadow path.
    g_ShadowCasterPass = 0;
    MeshFixture::TearDown();
  }
  // Reads one float at a byte offset inside a vertex of the widened 40-byte layout. There is no
  // range check, so the vertex must exist.
  float Coordinate(size_t vertex, size_t offset) {
    float value;
    std::memcpy(&value, mesh.vertexBuffer->Bytes().data() + vertex * 40 + offset, sizeof value);
    return value;
  }
  KNMesh mesh;
};

// Position and normal take 12 bytes each, so the first coordinate set starts at 24 and the second
// at 32.
constexpr size_t kU1 = 24, kV1 = 28, kU2 = 32, kV2 = 36;

TEST_F(MeshDraw, Mode6FirstMatchesThenScrollsTheFirstSet) {
  const float v1 = Coordinate(4, kV1);
  clock.ms = 1000;
  EXPECT_EQ(1, mesh.Draw(6, 0));
  EXPECT_EQ(0, mesh.uvInitPending);
  EXPECT_FLOAT_EQ(v1, Coordinate(4, kV1));  // nothing visible moves on the first draw
  EXPECT_FLOAT_EQ(v1, Coordinate(4, kV2));
  // The scroll is measured from the unscrolled coordinate, not from the last draw: 3000 / 4000
  // gives 0.75.
  clock.ms = 3000;  // phase 0.75 of the 4-second period
  mesh.Draw(6, 0);
  EXPECT_FLOAT_EQ(v1 - 0.75f, Coordinate(4, kV1));
  EXPECT_EQ(4u, Draws());
}

TEST_F(MeshDraw, Mode100ScrollsTheFirstUByTwiceThePhaseOverEightSeconds) {
  const float u2 = Coordinate(2, kU2);
  // Three whole periods drop out; the remaining 2000 of 8000 ms is phase 0.25, doubled to 0.5.
  clock.ms = 8000 * 3 + 2000;
  mesh.Draw(100, 0);
  EXPECT_FLOAT_EQ(u2 - 0.5f, Coordinate(2, kU1));
  EXPECT_FLOAT_EQ(u2, Coordinate(2, kU2));
}

TEST_F(MeshDraw, TheShadowCasterPassDrawsFlatWithoutScrolling) {
  const float u1 = Coordinate(1, kU1);
  g_ShadowCasterPass = 1;
  clock.ms = 1000;
  mesh.Draw(1, 0);
  EXPECT_FLOAT_EQ(u1, Coordinate(1, kU2));  // the second set still holds the load's copy
  EXPECT_EQ(2u, Draws());
  uint32_t colourOp = 0;
  device->device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
  EXPECT_EQ(static_cast<uint32_t>(D3DTOP_SELECTARG1), colourOp);
}

TEST_F(MeshDraw, SubsetTexturesAreStampedWithTheLongerLife) {
  mesh.timeToLive = 180000;
  mesh.Draw(0, 0);
  ASSERT_EQ(2u, lists.uses.size());
  EXPECT_FALSE(lists.uses[0].effectList);
  EXPECT_EQ(0, lists.uses[0].index);
  EXPECT_EQ(180000u, lists.uses[0].timeToLive);
  // Uses pile up across draws, so the list is emptied to make index 1 mean the second subset of
  // the next draw.
  lists.uses.clear();
  mesh.textureList = 1;
  mesh.timeToLive = 1000;
  mesh.Draw(0, 7);
  ASSERT_EQ(2u, lists.uses.size());
  EXPECT_TRUE(lists.uses[1].effectList);
  EXPECT_EQ(7, lists.uses[1].index);
  // A lifetime of 1000 is raised to 5000, while the 180000 above passes unchanged.
  EXPECT_EQ(5000u, lists.uses[1].timeToLive);
}

TEST_F(MeshDraw, UiItemGlowTextures) {
  struct Glow {
    int16_t kind;
    int level;
    int texture;  // -1: no glow stage
  };
  for (const Glow& g : {Glow{5, 0, 153}, Glow{4, 2, 181}, Glow{0, 0, -1}, Glow{0, 3, 236}, Glow{12, 1, 441},
                        Glow{117, 1, 288}, Glow{125, 2, 393}}) {
    lists.uses.clear();
    mesh.RenderInUI(100, 100, 0, 1, 0xFFFFFFFF, g.level, 0, g.kind);
    bool glowUsed = false;
    // The mesh's own subsets record uses too, so the glow is searched for by list and index rather
    // than by position.
    for (const auto& use : lists.uses) glowUsed |= use.effectList && use.index == g.texture;
    EXPECT_EQ(g.texture >= 0, glowUsed) << g.kind << " level " << g.level;
  }
}

}  // namespace
