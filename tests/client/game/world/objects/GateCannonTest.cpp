// Gates and cannons: the state rules with their sound and timing, the leaves' hinges, who
// may pick a gate, the fallback far from the player, the footprint and the lamp glow; the
// cannon's dropped requests and what a shot makes with the effects hidden or shown.
#include <gtest/gtest.h>

#include <cmath>

#include "../items/GroundItemFixture.h"
#include "game/core/data/MoveWindow.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/decals/KNShade.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/objects/KNCannon.h"
#include "game/world/objects/KNGate.h"

namespace {

using item_testing::GroundItemFixture;

// Gates and cannons are dropped on the fixture's field and driven by hand: a test sets a state or
// a shot request, steps the clock and calls the frame step or the drawing. Results are read from
// the objects, the recorded sounds, the effect layer, the movement grid and the device's world
// matrix. Nothing advances between these calls, so each time limit can be checked to the
// millisecond. The player pointer and the effects option are put back where a test changes them.
constexpr float kPi = 3.14159265358979323846f;

class GateCannon : public GroundItemFixture {
protected:
  void SetUp() override {
    GroundItemFixture::SetUp();
    // With the origin at 0, grid rows and columns equal world cells, so the tests can index the
    // window by position.
    g_MoveOriginX = g_MoveOriginZ = 0;
  }
  // A gate of item `number` whose list mesh is `baseMesh`, shape 1, made as the field
  // scene makes one (state 2, the footprint not yet the server's).
  KNGate* Gate(int16_t number, int16_t baseMesh, float px = 100.5f, float pz = 100.5f) {
    Item(number, baseMesh, 0);
    Ability(number, 34, 1);
    return Drop<KNGate>(number, px, pz, 15001);
  }
  // The list owns the mesh: the old one is deleted before the slot is overwritten, and the caller
  // only borrows the result.
  KNMesh* PlaceBareMesh(int index) {
    auto* mesh = new KNMesh;
    mesh->radius = 50;
    delete meshes.meshes[static_cast<size_t>(index)].mesh;
    meshes.meshes[static_cast<size_t>(index)].mesh = mesh;
    return mesh;
  }
  int MoveWindow(int row, int column) const { return scene->MoveWindow[row][column]; }
  // The device keeps the last world matrix that was set, so after a draw its x translation tells
  // where the last placed part stands.
  float WorldX() {
    D3DMATRIX world;
    device->device->GetTransform(D3DTS_WORLD, &world);
    return world._41;
  }
  template <class T>
  std::vector<T*> Made(int32_t texture) {
    // Nodes already marked removed stay in the layer until a purge, so they are skipped to count
    // live effects only.
    std::vector<T*> found;
    for (TreeNode* n : Layer())
      if (auto* e = dynamic_cast<T*>(n); e != nullptr && e->texture == texture && n->Removed == 0) found.push_back(e);
    return found;
  }
};

TEST_F(GateCannon, StateRulesSoundAndMotion) {
  KNGate* gate = Gate(900, 141);
  EXPECT_EQ(gate->gateState, KNGate::kClosed);
  EXPECT_EQ(gate->gateKind, KNGate::kRising);
  gate->SetGateState(KNGate::kOpening);
  EXPECT_EQ(sounds.played, std::vector<int>{57});
  Step(400);
  gate->FrameMove(0);
  // The leaf turns a quarter circle in 1000 ms, so 400 ms give 0.4 * pi / 2, about 0.628.
  EXPECT_NEAR(gate->openAmount, 0.5f * kPi * 400 / 1000, 1e-5f);
  Step(600);
  gate->FrameMove(0);
  EXPECT_EQ(gate->gateState, KNGate::kOpening) << "1000 ms is not past";
  Step(1);
  gate->FrameMove(0);
  EXPECT_EQ(gate->gateState, KNGate::kOpen) << "the first frame after 1000 ms";
  // The state changes in one frame; the full angle is checked after the next.
  gate->FrameMove(0);
  EXPECT_FLOAT_EQ(gate->openAmount, kPi / 2);
  const uint32_t opened = gate->stateStartTime;
  Step(50);
  gate->SetGateState(KNGate::kOpening);
  EXPECT_EQ(gate->stateStartTime, opened) << "an open gate ignores another open";
  gate->SetGateState(KNGate::kClosing);
  Step(250);
  gate->FrameMove(0);
  // Closing runs back from the full angle: 250 ms take off pi / 8 and leave 3 * pi / 8.
  EXPECT_NEAR(gate->openAmount, kPi / 2 - 0.5f * kPi * 250 / 1000, 1e-5f);
  EXPECT_EQ(sounds.played, (std::vector<int>{57, 57}));
  KNGate* swing = Gate(901, 480);
  swing->SetGateState(KNGate::kOpening);
  // Closing is accepted while the gate is still opening, and the 1001 ms below count from this
  // call.
  swing->SetGateState(KNGate::kClosing);
  EXPECT_EQ(sounds.played.size(), 2u) << "only base mesh 141 sounds";
  Step(1001);
  swing->FrameMove(0);
  EXPECT_EQ(swing->gateState, KNGate::kClosed);
}

TEST_F(GateCannon, ADoubleGateOf136HingesItsLeavesAtPlusOnePointThreeAndMinusTwo) {
  KNGate* gate = Gate(902, 136);
  EXPECT_EQ(gate->leafMesh, 137);
  EXPECT_FLOAT_EQ(gate->leafOffset, 1.1f);
  PlaceBareMesh(136);
  PlaceBareMesh(137);
  LookNorthFrom(100.5f, 1, 95);
  EXPECT_EQ(gate->Render(), 1);
  EXPECT_NEAR(WorldX(), 100.5f - 2.0f, 1e-4f) << "leaf 136, drawn second";
  // With the second leaf's placement refused, the device keeps the first leaf's.
  system.FailCall("SetTransform", E_FAIL, 1, 1);
  // Without the second placement the matrix still reads 100.5 + 1.3 = 101.8; the draw itself must
  // still report 1.
  EXPECT_EQ(gate->Render(), 1);
  EXPECT_NEAR(WorldX(), 100.5f + 1.3f, 1e-4f) << "leaf 137";
}

TEST_F(GateCannon, WhoMayPickAGate) {
  LookNorthFrom(100.5f, 1, 90);
  KNGate* fence = Gate(903, 148);
  fence->gateState = KNGate::kClosedPickable;
  EXPECT_EQ(fence->HitTestCursor(0, 0), 0) << "base mesh 148 has no extents";
  KNGate* gate = Gate(904, 480);
  EXPECT_EQ(gate->HitTestCursor(0, 0), 0) << "closed (2) is not pickable";
  gate->gateState = KNGate::kClosedPickable;
  scene->Player = NewHuman(1);
  // The ray hits, so the result is 1, but at 2.5 units the player is too far for the gate to
  // become the hovered object.
  scene->Player->SetPositionAlias(103.0f, 0, 100.5f);
  EXPECT_EQ(gate->HitTestCursor(0, 0), 1);
  EXPECT_EQ(scene->CursorObject, nullptr) << "the player stands 2.5 away in x";
  // Now the player is 1.5 away on both axes.
  scene->Player->SetPositionAlias(102.0f, 0, 99.0f);
  EXPECT_EQ(gate->HitTestCursor(0, 0), 1);
  EXPECT_EQ(scene->CursorObject, gate) << "within 2 in x and z";
  scene->Player = nullptr;
}

TEST_F(GateCannon, FarFromThePlayersDestinationAGateClosesAndStampsItsPlaceholder) {
  KNGate* gate = Gate(905, 480);
  KNGate* temporary = Gate(359, 480);
  gate->gateState = temporary->gateState = KNGate::kOpen;
  // This marks the footprint as the server's, which the gate must leave alone while the player is
  // in range.
  gate->footprintSet = 1;
  scene->Player = NewHuman(1);
  scene->Player->DestCellX = 100, scene->Player->DestCellZ = 133;
  gate->FrameMove(0);
  EXPECT_EQ(gate->gateState, KNGate::kOpen) << "133 - 33 = 100 is still in range";
  // The gate stands in cell 100, 100; the scan covers the cells around it for the placeholder
  // value.
  bool stamped = false;
  for (int r = 98; r <= 103; ++r)
    for (int c = 98; c <= 103; ++c) stamped = stamped || MoveWindow(r, c) == 126;
  EXPECT_FALSE(stamped) << "the server's footprint stands";
  // One cell more makes the distance 34, just beyond the limit of 33.
  scene->Player->DestCellZ = 134;
  gate->FrameMove(0);
  temporary->FrameMove(0);
  EXPECT_EQ(gate->gateState, KNGate::kClosed);
  EXPECT_EQ(gate->footprintSet, 0);
  EXPECT_EQ(gate->Removed, 0);
  EXPECT_EQ(temporary->Removed, 1) << "a gate of item 359 goes";
  for (int r = 98; r <= 103; ++r)
    for (int c = 98; c <= 103; ++c) stamped = stamped || MoveWindow(r, c) == 126;
  EXPECT_TRUE(stamped) << "value 126 under the gate's shape";
  scene->Player = nullptr;
}

TEST_F(GateCannon, LampGatesSinkWithTheirGlow) {
  KNGate* lamp = Gate(906, 990);
  EXPECT_EQ(lamp->gateKind, KNGate::kSinking);
  ASSERT_TRUE(lamp->gateGlow);
  EXPECT_EQ(lamp->gateGlow->vertices[0].colour, 0xFF666600u);
  EXPECT_FLOAT_EQ(lamp->gateGlow->heightOffset, 0.3f);
  EXPECT_EQ(lamp->HitTestCursor(0, 0), 0) << "lamp gates are never picked";
  PlaceBareMesh(990);
  // The amount is set directly to see the drawing alone: the glow moves to 0.2 - 0.5 = -0.3.
  lamp->openAmount = 0.5f;
  LookNorthFrom(100.5f, 1, 95);
  EXPECT_EQ(lamp->Render(), 1);
  EXPECT_FLOAT_EQ(lamp->gateGlow->heightOffset, 0.2f - 0.5f);
  delete lamp;
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Made<KNEffectBillBoard2>(2).empty()) << "the glow ends with its gate";
}

TEST_F(GateCannon, AnOddRowCannonDropsARequestWithinHalfASecondOfItsShot) {
  Item(746, 1607, 0);
  // 100 mod 3 is 1 and 99 mod 3 is 0, which puts the two cannons under different rules.
  for (const float pz : {100.5f, 99.5f}) {  // rows 100 (odd after mod 3) and 99 (even)
    SCOPED_TRACE(pz);
    auto* cannon = Drop<KNCannon>(746, 100.5f, pz);
    cannon->SetAngleAlias(0, kPi / 2, 0);
    EXPECT_FLOAT_EQ(cannon->muzzleDistance, 1.2f);
    // The first cannon's flash may still be in the layer on the second pass, so only the increase
    // counts.
    const size_t before = Made<KNEffectBillBoard>(56).size();
    cannon->fireOnce = 1;
    cannon->FrameMove(0);
    EXPECT_EQ(Made<KNEffectBillBoard>(56).size(), before + 1);
    Step(300);
    cannon->fireOnce = 1;
    cannon->FrameMove(0);
    EXPECT_EQ(cannon->fireOnce, 0);
    // At 300 ms the odd row has lost its request and stays at one flash, while the even row has
    // fired again. The request is cleared in both cases.
    EXPECT_EQ(Made<KNEffectBillBoard>(56).size(), before + (pz == 100.5f ? 1 : 2));
    EXPECT_NE(cannon->x, cannon->baseX) << "recoiling";
    Step(1000);
  }
}

TEST_F(GateCannon, AShotWithTheEffectsHiddenKeepsFlashScorchAndSound) {
  Item(746, 1607, 0);
  PlaceBareMesh(1607);
  LookNorthFrom(100.5f, 1, 95);
  for (const int hide : {1, 0}) {
    SCOPED_TRACE(hide);
    g_HideEffects = hide;
    sounds.played.clear();
    // The layer is emptied between passes so that the counts belong to this shot alone.
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
    auto* cannon = Drop<KNCannon>(746, 100.5f, 99.5f);
    cannon->fireOnce = 1;
    cannon->FrameMove(0);
    EXPECT_EQ(Made<KNEffectBillBoard>(56).size(), 1u);
    EXPECT_EQ(Made<KNShade>(7).size(), 1u);
    EXPECT_EQ(sounds.played, std::vector<int>{307});
    // Showing the effects adds four of texture 0 and one of texture 59 to the flash, scorch and
    // sound that both passes have.
    EXPECT_EQ(Made<KNEffectBillBoard>(0).size(), hide ? 0u : 4u);
    const std::vector<KNEffectBillBoard*> fire = Made<KNEffectBillBoard>(59);
    ASSERT_EQ(fire.size(), hide ? 0u : 1u);
    if (!hide) {
      EXPECT_EQ(fire[0]->motionMode, 11);
      EXPECT_FLOAT_EQ(fire[0]->motionRadius, 1.1f);
      EXPECT_FLOAT_EQ(fire[0]->motionHeight, 0.01f);
      EXPECT_EQ(fire[0]->additiveBlend, 0) << "the device blends with source alpha";
    }
    MarkRemoved(cannon);
  }
  // The option is global, so it is set back for the tests that follow.
  g_HideEffects = 0;
}

}  // namespace
