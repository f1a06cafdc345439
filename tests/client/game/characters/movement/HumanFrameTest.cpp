// The character's frame step and drawing rules: the removal countdown, death of a player at
// 0 HP, walking a route to its end and standing, turning, jumping, the chat balloon's time,
// the speed guard, the minimap marker, footprint spacing, the rider's seat, the cape's lift
// (never read past its table) and the statues' yaw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../CharacterFixture.h"
#include "game/characters/drawing/HumanDrawTables.h"
#include "game/characters/effects/HumanDecalTables.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

using character_testing::CharacterFixture;
constexpr float kPi = 3.14159265358979f;

class Frame : public CharacterFixture {
protected:
  // A monster with a body model, standing still at (x, z).
  KNHuman* Walker(float px, float pz, int32_t id = 2000) {
    KNHuman* h = NewHuman(id);
    uint16_t look[16] = {};
    h->skinMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
    h->Status.Hp = 10;
    h->visible = 1;
    h->LeaveKind = -1;
    h->SetPositionAlias(px, 0, pz);
    return h;
  }
  uint32_t Now() { return timer.GetServerTime(); }
  // The route clock the walk is measured against.
  void RouteClock(uint32_t ms) { timer.SmoothedTime = ms; }
};

TEST_F(Frame, ARemovedCharacterIsHandedToThePurgeTenSecondsLater) {
  KNHuman* h = Walker(10, 10);
  h->BeginRemoval();
  h->RemovedTime = Now() - 9999;
  h->FrameMove(0);
  EXPECT_EQ(h->Removed, 0);
  h->RemovedTime = Now() - 10001;
  h->FrameMove(0);
  EXPECT_EQ(h->Removed, 1);
  EXPECT_EQ(h->RemovedTime, 0u);
}

TEST_F(Frame, APlayerWithoutHitPointsDiesInItsNextStep) {
  KNHuman* h = Walker(10.5f, 10.5f, 7);
  h->Status.Hp = 0;
  h->RouteSegment = 0, h->RouteFraction = 0.7f;
  for (int i = 1; i < kRoutePoints; ++i) h->RoutePoints[i] = {10.5f + i, 10.5f};
  h->FrameMove(0);
  EXPECT_EQ(h->Dying, 1);
  EXPECT_EQ(h->Motion, 11);
  EXPECT_FLOAT_EQ(h->RoutePoints[47].X, 11.5f) << "the route ends at the nearer point";
}

TEST_F(Frame, AWalkFollowsTheRouteAndStandsAtItsEnd) {
  KNHuman* h = Walker(0.5f, 0.5f);
  h->MoveSpeed = 2.0f;
  for (int i = 1; i < kRoutePoints; ++i) h->RoutePoints[i] = {2.5f, 0.5f};
  h->RouteCount = 2;
  h->RouteStartTime = 50000;
  h->SetAnimation(2, 1);
  RouteClock(50500);  // half of the two-cell segment
  h->FrameMove(0);
  EXPECT_NEAR(h->x, 1.5f, 1e-4);
  EXPECT_EQ(h->Motion, 2);
  EXPECT_EQ(h->RouteActive, 1);
  RouteClock(51500);
  h->FrameMove(0);
  EXPECT_FLOAT_EQ(h->x, 2.5f);
  EXPECT_EQ(h->Motion, 1);
  EXPECT_EQ(h->RouteActive, 0);
  for (int i = 1; i < kRoutePoints; ++i) EXPECT_FLOAT_EQ(h->RoutePoints[i].X, 2.5f);
}

// Routes of 46 and 47 digits count past the last segment of the table: the walker ends on
// the last point and, standing there, still turns when it is told to.
TEST_F(Frame, ARouteOfFortySixOrSevenDigitsEndsOnItsLastPointAndTheWalkerStillTurns) {
  for (const int length : {46, 47}) {
    KNHuman* h = Walker(0.5f, 0.5f);
    h->MoveSpeed = 5.0f;
    const std::string digits(static_cast<size_t>(length), '8');
    int count = 0;
    h->BuildRoute(digits.c_str(), h->RoutePoints, &count, 0.5f, 0.5f, 0.5f, 47.5f);
    h->RouteCount = count;  // 48 or 49: past the last segment of the table
    h->RouteStartTime = 1000;
    h->SetAnimation(2, 1);
    RouteClock(1000 + 20000);
    h->FrameMove(0);
    EXPECT_FLOAT_EQ(h->z, h->RoutePoints[47].Z) << length;
    EXPECT_EQ(h->RouteActive, 0) << length;
    h->FrameMove(0);
    h->FacePoint(h->x + 5, h->z);  // east
    const float target = h->TurnTargetAngle;
    Step(100);
    h->FrameMove(0);
    Step(150);
    h->FrameMove(0);
    EXPECT_NEAR(h->angle, target, 0.02f) << length << ": the turn restarted every frame";
  }
}

TEST_F(Frame, TurningTakesTwoHundredMilliseconds) {
  KNHuman* h = Walker(5, 5);
  h->skinMesh->angles[0] = 0.3f, h->skinMesh->angles[2] = 0.2f;  // a pitch and roll given before
  h->angle = h->TurnStartAngle = 0;
  h->TurnTargetAngle = kPi;
  h->TurnStartTime = Now() - 100;
  h->FrameMove(0);
  EXPECT_NEAR(h->angle, kPi / 2, 1e-4);
  EXPECT_NEAR(h->skinMesh->angles[1], -kPi / 2, 1e-4);
  EXPECT_EQ(h->skinMesh->angles[0], 0.0f);
  EXPECT_EQ(h->skinMesh->angles[2], 0.0f);
  h->TurnStartTime = Now() - 250;
  h->FrameMove(0);
  EXPECT_NEAR(h->angle, kPi, 1e-4);
}

TEST_F(Frame, AJumpCrossesInTwoSeconds) {
  KNHuman* h = Walker(10.5f, 10.5f);
  h->JumpActive = 1;
  h->JumpStartCellX = 10, h->JumpStartCellZ = 10;
  h->DestCellX = 20, h->DestCellZ = 10;
  h->RouteStartTime = Now() - 1000;
  h->FrameMove(0);
  EXPECT_NEAR(h->x, 15.5f, 1e-3);
  EXPECT_EQ(h->JumpActive, 1);
  h->RouteStartTime = Now() - 2001;
  h->FrameMove(0);
  EXPECT_EQ(h->JumpActive, 0);
}

TEST_F(Frame, TheChatBalloonShowsForItsDuration) {
  KNHuman* h = Walker(5, 5);
  ASSERT_NE(h->ChatBalloon, nullptr);
  h->ChatBalloonTime = Now() - 2999;
  h->FrameMove(0);
  EXPECT_EQ(h->ChatBalloon->visible, 1);
  h->ChatBalloonTime = Now() - 3001;
  h->FrameMove(0);
  EXPECT_EQ(h->ChatBalloon->visible, 0);
  EXPECT_EQ(h->ChatBalloonTime, 0u);
  EXPECT_EQ(h->ChatBalloonDuration, 3000);
}

TEST_F(Frame, AnUntimeableSpeedStopsTheCharacterWithANotice) {
  KNHuman* h = Walker(5.5f, 5.5f);
  h->MoveSpeed = 1500;
  for (int i = 1; i < kRoutePoints; ++i) h->RoutePoints[i] = {9.5f, 5.5f};
  h->RouteStartTime = 1;
  RouteClock(Now());
  h->FrameMove(0);
  EXPECT_FLOAT_EQ(h->x, 5.5f);
  EXPECT_EQ(std::string(scene->NoticePanel->label->GetText()), "Crashed Character Unit Time");
  EXPECT_EQ(scene->NoticePanel->visible, 1);
}

TEST_F(Frame, TheMinimapMarkerSitsWhereTheFollowedCharacterSeesIt) {
  KNHuman* followed = Walker(100, 100);
  KNHuman* h = Walker(110, 100);
  h->MinimapMarker = new SPanel(0, 0, 0, 4, 4, 0, 0);
  objects->GetCamera()->target = followed;
  const float saved = g_MinimapScale;
  g_MinimapScale = 0.6f;
  h->FrameMove(0);
  g_MinimapScale = saved;
  objects->GetCamera()->target = nullptr;
  EXPECT_NEAR(h->MinimapMarker->x, 74 + 14.1421f + 72, 1e-3);
  EXPECT_NEAR(h->MinimapMarker->y, 74 - 14.1421f + 72, 1e-3);
}

// The shadow is made by the frame step, follows the model, and never outlives its caster's
// link: it goes with a removal, a death and a deletion.
TEST_F(Frame, TheShadowComesAndGoesWithItsCharacter) {
  const int32_t saved = g_ShadowLevel;
  g_ShadowLevel = 1;
  KNHuman* h = Walker(20.5f, 20.5f);
  h->FrameMove(0);
  KNShade* shade = h->GroundShadow;
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->caster, h);
  EXPECT_EQ(shade->gridCells, 3);
  h->BeginRemoval();
  EXPECT_EQ(h->GroundShadow, nullptr);
  EXPECT_EQ(shade->Removed, 1);
  EXPECT_EQ(shade->caster, nullptr);

  KNHuman* other = Walker(30.5f, 30.5f);
  other->FrameMove(0);
  KNShade* second = other->GroundShadow;
  ASSERT_NE(second, nullptr);
  delete other;  // without a removal first
  EXPECT_EQ(second->caster, nullptr);
  EXPECT_EQ(second->Removed, 1);
  g_ShadowLevel = saved;
}

TEST_F(Frame, FootprintSpacing) {
  struct Case {
    float scale, speed;
    int kind, skin, interval;
  };
  for (const Case& c : {Case{1.0f, 2, 1, 0, 340}, Case{0.6f, 2, 1, 0, 230}, Case{0.2f, 2, 1, 0, 100},
                        Case{0.68f, 2, 1, 0, 230}, Case{0.7f, 2, 1, 0, 340}, Case{1.0f, 2, 3, 0, 200}, Case{1.0f, 2, 1, 39, 680}})
    EXPECT_EQ(FootprintInterval(c.scale, c.speed, c.kind, c.skin), c.interval) << c.scale << " " << c.skin;
}

TEST_F(Frame, SeatsCapesAndStatues) {
  const SeatPlace seat48 = SeatFor(48, 1.0f, 0, 0, 0, 1, 1.0f);
  EXPECT_NEAR(seat48.a, -1.17f, 1e-5);
  EXPECT_NEAR(seat48.c, 0.4f, 1e-5);
  EXPECT_FLOAT_EQ(seat48.s, 1.0f);
  const SeatPlace seat29 = SeatFor(29, 2.0f, 0, 0, 5, 1, 1.0f);
  EXPECT_FLOAT_EQ(seat29.a, -0.2f);
  EXPECT_FLOAT_EQ(seat29.c, -1.2f);
  EXPECT_FLOAT_EQ(seat29.s, 0.5f);

  EXPECT_FLOAT_EQ(CapeLift(4, 45), 0.08f);
  EXPECT_FLOAT_EQ(CapeLift(1, 13), 0.0f);
  EXPECT_FLOAT_EQ(CapeLift(8, 19), 0.08f);  // entry 79
  for (int classCode : {8, 25, 26, 33, 40})  // entries 80 and above: no lift
    EXPECT_FLOAT_EQ(CapeLift(classCode, 30), 0.0f) << classCode;

  EXPECT_FLOAT_EQ(StatueYaw(1224, 1975), -0.08727f);
  EXPECT_FLOAT_EQ(StatueYaw(1059, 2089), 3.31613f);
  EXPECT_FLOAT_EQ(StatueYaw(1, 1), 0.0f);
}

// The splash of a class-32 slam's landing: a crater and three dust billboards, the
// billboards left out under the render device's low-effects option.
TEST_F(Frame, TheLowEffectsOptionLeavesOutTheLandingSplash) {
  for (int32_t lowEffects : {0, 1}) {
    SCOPED_TRACE(lowEffects);
    device->lowEffectsOption = lowEffects;
    KNHuman* h = Walker(100.5f + 10.0f * static_cast<float>(lowEffects), 100.5f);
    h->ClassCode = 32;
    const int before = Billboards(0);
    h->SlamTime = Now() - 1001;
    h->FrameMove(Now());
    EXPECT_EQ(h->SlamTime, 0u);
    EXPECT_EQ(Billboards(0) - before, lowEffects != 0 ? 0 : 3);
  }
  device->lowEffectsOption = 0;
}

// A hovered character is drawn in the guild colour when it is of the followed character's
// guild or of the allied guild the object manager keeps; no guild is never a match.
TEST_F(Frame, TheGuildColourTakesTheFollowedCharactersGuildAndTheAlliedOne) {
  KNHuman* followed = Walker(100.5f, 100.5f, 1);
  followed->GuildId = 5;
  followed->FaceItemByte7 = 1;  // another camp than the hovered ones: not friendly by camp
  objects->GetCamera()->SetTarget(followed);
  struct Case {
    uint16_t guild;
    int16_t ally;
    bool guildColour;
  };
  for (const Case& c : {Case{5, 0, true}, Case{9, 9, true}, Case{9, 0, false}, Case{9, 7, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.guild) + " ally " + std::to_string(c.ally));
    objects->allyGuildId = c.ally;
    KNHuman* h = Walker(102.5f, 100.5f);
    h->GuildId = c.guild;
    scene->Targets[0] = h;
    h->UpdateLighting(timer.GetServerTime());
    EXPECT_EQ(h->BodyColor == 0x8800FFFFu, c.guildColour) << std::hex << h->BodyColor;
  }
  objects->allyGuildId = 0;
  scene->Targets[0] = nullptr;
}

}  // namespace
