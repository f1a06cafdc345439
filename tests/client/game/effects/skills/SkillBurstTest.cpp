// The skill bursts that build their pieces at once and then only keep time: colours and
// counts by kind and frame rate, what hidden effects leave out, the Judgement's kept rings,
// and how the timers meet a clock that steps back.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/skills/KNSkillFlash.h"
#include "game/effects/skills/KNSkillHaste.h"
#include "game/effects/skills/KNSkillHeal.h"
#include "game/effects/skills/KNSkillHeavensDust.h"
#include "game/effects/skills/KNSkillHolyTouch.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillPoison.h"
#include "game/effects/skills/KNSkillSpeedUp.h"
#include "game/effects/skills/KNSkillThunderBolt.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::kStartTime;

// Checks skill effects whose constructors add their billboards, rings, decals, meshes and sounds
// at once, leaving a timer that removes the effect later. A test makes an effect and picks its
// pieces out of the shared layer by type or texture number, newest first. Table tests clear the
// layer and the recorded sounds after each row, since the counts and sound lists are compared
// exactly. Frame rate and the hide flag have to be set before an effect is made, because the
// pieces are chosen there. The timer tests then move the scripted clock and call FrameMove by
// hand.
class SkillBurst : public effect_testing::SkillFixture {
protected:
  const float at[3] = {10, 2, 20};
};

// The colour a billboard or ring was given.
template <class Board>
uint32_t ColourOf(const Board& b) {
  // The channels are stored as alpha, red, green, blue, so 255, 0, 170, 0 packs to 0xFF00AA00.
  // Each is made unsigned before the shift, as moving 255 up by 24 bits does not fit a signed int.
  // A channel outside 0 to 255 would spill into its neighbours.
  return static_cast<uint32_t>(b.channels[0]) << 24 | static_cast<uint32_t>(b.channels[1]) << 16 |
         static_cast<uint32_t>(b.channels[2]) << 8 | static_cast<uint32_t>(b.channels[3]);
}

TEST_F(SkillBurst, HasteColoursItsColumnOnlyFromKindTwoAndOtherKindsLookLikeKindZero) {
  struct Case {
    int kind;
    int columnTexture;
    uint32_t column, sparkles;
  };
  // Kinds 0 and 1 keep a white column and differ by its texture, while kinds 2 and 4 share texture
  // 122 and tint it like their sparkles. Kinds 5 and -1 lie outside the known range and must match
  // the row of kind 0.
  for (const Case c : {Case{0, 52, 0xFFFFFFFF, 0xFFFF0000},
                       {1, 51, 0xFFFFFFFF, 0xFFAA00FF},
                       {2, 122, 0xFF00AA00, 0xFF00AA00},
                       {4, 122, 0xFFFFAA00, 0xFFFFAA00},
                       {5, 52, 0xFFFFFFFF, 0xFFFF0000},
                       {-1, 52, 0xFFFFFFFF, 0xFFFF0000}}) {
    MakeEffect<KNSkillHaste>(at, c.kind);
    ASSERT_EQ(Boards(c.columnTexture).size(), 1u) << c.kind;
    // The vector returned by Boards is a temporary, but the billboard belongs to the layer, so the
    // reference stays good until Clear.
    const KNEffectBillBoard& column = *Boards(c.columnTexture)[0];
    EXPECT_EQ(ColourOf(column), c.column) << c.kind;
    EXPECT_FLOAT_EQ(column.size[1], 10.0f);
    // The column stands 2 above the height passed in, which is also 2.
    EXPECT_FLOAT_EQ(column.height, 4.0f);
    const std::vector<KNEffectBillBoard*> sparkles = Boards(56);
    ASSERT_EQ(sparkles.size(), 15u);
    for (const KNEffectBillBoard* s : sparkles) {
      EXPECT_EQ(ColourOf(*s), c.sparkles) << c.kind;
      EXPECT_EQ(s->motionMode, 3);
      EXPECT_FLOAT_EQ(s->motionHeight, -7.0f) << "spirals down";
      EXPECT_GT(s->height, at[1] + 4.5f) << "starts 5 above";
    }
    EXPECT_EQ(sounds.played, std::vector<int>{159});
    Clear();
  }
  g_HideEffects = 1;
  MakeEffect<KNSkillHaste>(at, 0);
  EXPECT_EQ(Boards(56).size(), 0u) << "no sparkles while effects are hidden";
  EXPECT_EQ(Boards(52).size(), 1u) << "the column is still made";
}

TEST_F(SkillBurst, HealAndHeavensDustMakeFewerPiecesAtLowFrameRates) {
  struct Case {
    float fps;
    int heal, dust;
  };
  // The rates 9, 19 and 29 each give a thinner step, and 30 already gives the same counts as 60.
  // So 29 is still thinned, and the full set starts no later than 30.
  for (const Case c : {Case{9, 2, 2}, {19, 5, 5}, {29, 8, 8}, {30, 12, 10}, {60, 12, 10}}) {
    device->measuredFrameRate = c.fps;
    MakeEffect<KNSkillHeal>(at, 0, 0);
    MakeEffect<KNSkillHeavensDust>(at, 0);
    // The particle emitter puts its burst of billboards (texture 56) into the layer.
    EXPECT_EQ(Boards(56).size(), static_cast<size_t>(c.heal)) << c.fps;
    // The dust uses texture 0 and the heal burst texture 56, so the two effects can share the
    // layer and still be counted apart.
    EXPECT_EQ(Boards(0).size(), static_cast<size_t>(c.dust)) << c.fps;
    EXPECT_EQ(Count<KNShade>(), 1u) << "the heal's glow";
    EXPECT_EQ(sounds.played, (std::vector<int>{158, 153}));
    Clear();
  }
  g_HideEffects = 1;
  MakeEffect<KNSkillHeal>(at, 0, 0);
  MakeEffect<KNSkillHeavensDust>(at, 0);
  EXPECT_EQ(Count<KNEffectParticle>(), 0u) << "no heal burst while hidden";
  // The last row left the frame rate at 60, so 10 is the full count of dust.
  EXPECT_EQ(Boards(0).size(), 10u) << "the dust is made all the same";
}

TEST_F(SkillBurst, HolyTouchKindsTwoAndUpShowOnlyAWhiteRingAndAPlainDecal) {
  struct Case {
    int kind;
    size_t boards;
    uint32_t ring;
    int32_t decalAlpha;
    int sound;
  };
  // Kinds 1 and 2 both make no billboards, so the ring's colour, the decal's alpha and the sound
  // are what tell them apart.
  for (const Case c : {Case{0, 15, 0xFFAAAAAA, 0x55, 159},
                       {1, 0, 0xFFAA77FF, 0x55, 158},
                       {2, 0, 0xFFFFFFFF, 0, 159}}) {
    MakeEffect<KNSkillHolyTouch>(at, c.kind);
    // Kind 0: four shafts, a flare and ten particles.
    EXPECT_EQ(Of<KNEffectBillBoard>().size(), c.boards) << c.kind;
    ASSERT_EQ(Count<KNEffectBillBoard2>(), 1u);
    EXPECT_EQ(ColourOf(*Of<KNEffectBillBoard2>()[0]), c.ring) << c.kind;
    ASSERT_EQ(Count<KNShade>(), 1u);
    EXPECT_EQ(Of<KNShade>()[0]->channels[0], c.decalAlpha) << c.kind;
    EXPECT_EQ(sounds.played, std::vector<int>{c.sound});
    Clear();
  }
}

TEST_F(SkillBurst, AClockSteppingBackEndsTheFlashTimersAtOnceButNotTheHolyTouch) {
  auto* holy = MakeEffect<KNSkillHolyTouch>(at, 2);
  auto* flash = MakeEffect<KNSkillFlash>(at, 0);
  auto* haste = MakeEffect<KNSkillHaste>(at, 0);
  Step(-10);
  // The clock now stands 10 ms before the start. As a signed number the age is -10; as an unsigned
  // 32 bit number it is 4294967286, which is past any of these lives.
  holy->FrameMove(1), flash->FrameMove(1), haste->FrameMove(1);
  EXPECT_EQ(holy->Removed, 0) << "a signed age";
  EXPECT_EQ(flash->Removed, 1) << "an unsigned age reads as far past the end";
  EXPECT_EQ(haste->Removed, 1);
  // From -10 this lands exactly on 1000 ms. The effect ends only when its age is greater than its
  // life, so it survives here and goes one ms later.
  Step(1010);
  holy->FrameMove(1);
  EXPECT_EQ(holy->Removed, 0) << "1000 ms after the start";
  Step(1);
  holy->FrameMove(1);
  EXPECT_EQ(holy->Removed, 1);
}

TEST_F(SkillBurst, AnUnseenTimerDoesNotAgeOutUntilItIsSeenAgain) {
  auto* flash = MakeEffect<KNSkillFlash>(at, 0);
  flash->enabled = 0;
  Step(5000);
  // An effect that is not enabled returns 0 before its age is looked at. The clock still runs on,
  // so the first enabled update finds an age of 5000 ms and removes it at once.
  EXPECT_EQ(flash->FrameMove(1), 0);
  EXPECT_EQ(flash->Removed, 0);
  flash->enabled = 1;
  flash->FrameMove(1);
  EXPECT_EQ(flash->Removed, 1);
}

TEST_F(SkillBurst, JudgementKindsKeepAndEndTheirRings) {
  struct Case {
    int kind;
    uint32_t life;
    size_t rings, meshes;
    int sound;  // 0 none
  };
  for (const Case c : {Case{0, 2950, 2, 1, 38},
                       {1, 300, 2, 1, 0},
                       {3, 2950, 3, 0, 0},
                       {6, 2950, 2, 0, 0},
                       {7, 1450, 3, 0, 0},
                       {9, 2950, 2, 1, 38}}) {
    auto* j = MakeEffect<KNSkillJudgement>(at, c.kind, 2.0f);
    EXPECT_EQ(j->life, c.life) << c.kind;
    EXPECT_EQ(Count<KNEffectBillBoard2>(), c.rings) << c.kind;
    EXPECT_EQ(Count<KNEffectMesh>(), c.meshes) << c.kind;
    EXPECT_EQ(sounds.played, c.sound != 0 ? std::vector<int>{c.sound} : std::vector<int>{})
        << c.kind;
    // One ms past the life, because an age equal to the life might not end the effect yet.
    Step(static_cast<int>(c.life) + 1);
    j->FrameMove(1);
    ASSERT_EQ(j->Removed, 1) << c.kind;
    // The purge deletes the effect, and its destructor ends the rings it keeps. The pointer to the
    // effect must not be used after this.
    objects->PurgeRemovedNodes();
    // The kept rings end with the effect; a third ring (kinds 3, 7, 8) took the second's
    // place, so the middle one stays for its own life.
    size_t left = 0;
    // A ring ended during the purge may still be in the layer with its mark set, so only unmarked
    // rings count as left. Kinds 3 and 7 leave 3 - 2 = 1, the others none.
    for (KNEffectBillBoard2* r : Of<KNEffectBillBoard2>()) left += r->Removed == 0;
    EXPECT_EQ(left, c.rings - 2) << c.kind;
    if (c.kind == 1) {
      EXPECT_EQ(Of<KNEffectMesh>()[0]->life, 0u) << "the endless mesh stays";
    }
    Clear();
  }
}

TEST_F(SkillBurst, JudgementKindThreeTurnsItsRingsAgainstEachOtherAndHalvesTheThird) {
  auto* j = MakeEffect<KNSkillJudgement>(at, 3, 1.0f);
  const std::vector<KNEffectBillBoard2*> rings = Of<KNEffectBillBoard2>();  // newest first
  ASSERT_EQ(rings.size(), 3u);
  EXPECT_EQ(rings[2]->spinPeriod, 600);
  EXPECT_EQ(rings[1]->spinPeriod, 900);
  // The third ring spins at the second's rate but the other way, and at half its size: 5.6 / 2 =
  // 2.8.
  EXPECT_EQ(rings[0]->spinPeriod, -900);
  EXPECT_FLOAT_EQ(rings[1]->size[0], 5.6f);
  EXPECT_FLOAT_EQ(rings[0]->size[0], 2.8f);
  EXPECT_EQ(rings[0]->texture, 419);
  EXPECT_EQ(j->secondRing.get(), rings[0]);
  EXPECT_FLOAT_EQ(rings[2]->height, at[1] + 0.31f);
}

TEST_F(SkillBurst, PoisonSpeedUpAndThunderBoltPieces) {
  MakeEffect<KNSkillPoison>(at, 0xFF00FF00u, 3, 0, 0);
  std::vector<KNEffectBillBoard*> puffs = Boards(0);
  ASSERT_EQ(puffs.size(), 3u);
  // The list is newest first, so the first puff made lives 1500 ms and the last one 2300 ms.
  EXPECT_EQ(puffs[2]->life, 1500);
  EXPECT_EQ(puffs[0]->life, 2300) << "the 3000 ms timer outlives them";
  EXPECT_EQ(ColourOf(*puffs[0]), 0xFF00FF00u);
  Clear();
  // A count below zero makes no puffs, yet the effect is still made and plays its sound.
  MakeEffect<KNSkillPoison>(at, 0xFF00FF00u, -2, 0, 0);
  EXPECT_EQ(Boards(0).size(), 0u);
  EXPECT_EQ(sounds.played, std::vector<int>{156});
  Clear();

  MakeEffect<KNSkillSpeedUp>(at, 0);
  ASSERT_EQ(Count<KNEffectBillBoard2>(), 1u);
  const KNEffectBillBoard2& ring = *Of<KNEffectBillBoard2>()[0];
  // The ring starts almost at a point and grows by 0.003 a ms, which brings it to about 3.01 after
  // 1000 ms.
  EXPECT_FLOAT_EQ(ring.size[0], 0.01f);
  EXPECT_FLOAT_EQ(ring.growth, 0.003f) << "3.0 over its 1000 ms";
  ASSERT_EQ(Boards(33).size(), 1u);
  EXPECT_FLOAT_EQ(Boards(33)[0]->size[0], 1.5f);
  EXPECT_EQ(Boards(33)[0]->frameCount, 9);
  EXPECT_EQ(sounds.played, std::vector<int>{166});
  Clear();

  // A kind past the colour table (characters ask for 5) takes kind 0's colours.
  for (const int kind : {0, 5}) {
    MakeEffect<KNSkillThunderBolt>(at, kind);
    const std::vector<KNEffectBillBoard*> bolts = Boards(45);
    ASSERT_EQ(bolts.size(), 2u);
    EXPECT_EQ(ColourOf(*bolts[1]), 0xFF77AAAAu) << kind;
    EXPECT_EQ(ColourOf(*bolts[0]), 0xFF7777AAu) << kind;
    EXPECT_EQ(bolts[1]->size[2], 1.55f);
    EXPECT_EQ(Boards(0).size(), 10u) << "its poison cloud";
    // Sound 156 is that of the poison effect the bolt makes for its cloud, and it comes before the
    // bolt's own 152.
    EXPECT_EQ(sounds.played, (std::vector<int>{156, 152}));
    Clear();
  }
}

}  // namespace
