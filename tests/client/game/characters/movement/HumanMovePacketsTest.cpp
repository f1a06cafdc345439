// The move record's handlers: splicing onto another character's running route, walks
// from scratch (own cell, far starts, in-cell steps, fine offsets), jumps, and special
// moves with their departure and arrival effects, the dash's MP and the landing height.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../CharacterFixture.h"
#include "game/characters/movement/MoveRecordPoints.h"
#include "game/characters/movement/PacketMove.h"
#include "game/characters/movement/RouteAttempt.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/PacketType.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/field/hunt/BotPathRecorder.h"

namespace {

using character_testing::CharacterFixture;
using character_testing::kStartTime;

// The tests build a move record, write it to its wire bytes and hand those to the character's
// OnPacketEvent, then check the route, the position, the scene's fields and the effects it left.
// The record's type and move kind choose between a walk, a jump, a special move and a dash.
// Whether the character is the scene's Player decides if the field's own move memory, the player's
// MP and the route recorder are touched. Route times are checked against the fixture's start time,
// so a running route is set up by dating its start back.
template <class T>
int Live(TreeNode* group) {
  int n = 0;
  // A missing group counts as empty. Removed nodes stay linked until the purge, so they have to be
  // skipped by their flag.
  for (TreeNode* c = group != nullptr ? group->FirstChild : nullptr; c != nullptr; c = c->NextSibling)
    if (dynamic_cast<T*>(c) != nullptr && !c->Removed) ++n;
  return n;
}

class MovePackets : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    // Skill 73 is the dash's entry in a global table. One test changes its cost, so it is saved
    // here and put back in TearDown.
    savedDash = g_SkillData[73];
  }
  void TearDown() override {
    g_SkillData[73] = savedDash;
    CharacterFixture::TearDown();
  }
  KNHuman* At(int32_t id, float px, float pz) { return StandingHuman(id, px, pz); }
  static PacketMove Record(const KNHuman* h, int16_t sx, int16_t sz, uint16_t dx, uint16_t dz, const char* digits = "",
                           int32_t kind = 0, uint16_t type = PacketType::Move) {
    PacketMove r;
    r.Type = type, r.ID = static_cast<uint16_t>(h->Id);
    r.StartX = sx, r.StartZ = sz, r.DestX = dx, r.DestZ = dz;
    // A speed of 1 makes a straight one-cell segment last 1000 ms, which the splice test's times
    // rest on.
    r.MoveKind = kind, r.Speed = 1;
    std::strncpy(r.Digits, digits, sizeof r.Digits - 1);
    return r;
  }
  // The result is the handler's own: 1 for a record it took, even when it then ignored it, and 0
  // for one it refused.
  static int Send(KNHuman* h, const PacketMove& r) {
    uint8_t bytes[kPacketMoveSize];
    r.Write(bytes);
    return h->OnPacketEvent(r.Type, bytes);
  }
  SkillDataEntry savedDash;
};

TEST_F(MovePackets, ADyingCharacterIgnoresAWalk) {
  KNHuman* h = At(1500, 100.5f, 100.5f);
  h->Dying = 1;
  // The record is consumed, but the destination stays the cell the character stands in.
  EXPECT_EQ(Send(h, Record(h, 100, 100, 103, 100)), 1);
  EXPECT_EQ(h->DestCellX, 100);
}

TEST_F(MovePackets, ARecordOnTheRemainingRouteIsSplicedWithoutAJumpBack) {
  KNHuman* h = At(1500, 100.5f, 100.5f);
  std::strcpy(h->RouteDigits, "6666666666");
  h->BuildRoute(h->RouteDigits, h->RoutePoints, &h->RouteCount, 100.5f, 100.5f, 110.5f, 100.5f);
  h->MoveSpeed = 1.0f;
  // At one cell a second, 4500 ms are four whole segments and half of the next, so the walker is
  // between points 4 and 5.
  h->RouteStartTime = kStartTime - 4500;  // on segment 4, half way
  // Copied by value, because the splice overwrites the route points.
  const RoutePoint standing = h->RoutePoints[4];

  EXPECT_EQ(Send(h, Record(h, 106, 100, 106, 103, "888")), 1);
  // Point 4 is in cell 104 and the record starts in cell 106, so two old eastward digits bridge
  // the gap before the three new ones.
  EXPECT_STREQ(h->RouteDigits, "66888") << "digits 4..5 of the old route, then the record's";
  EXPECT_FLOAT_EQ(h->RoutePoints[0].X, standing.X);
  EXPECT_FLOAT_EQ(h->RoutePoints[0].Z, standing.Z);
  EXPECT_EQ(h->RouteStartTime, kStartTime - 500) << "back-dated by the half segment already walked";
  EXPECT_EQ(h->DestCellZ, 103);
  float fraction = 0;
  // The old point 4 is now point 0, and with the start dated back 500 ms the walker is still half
  // way along that segment.
  EXPECT_EQ(h->GetRouteProgress(500, &fraction), 0);
  EXPECT_GT(fraction, 0.4f) << "it goes on from where it stands, not from the segment's start";

  // A start cell off the remaining route is planned from scratch from where it stands.
  KNHuman* other = At(1501, 100.5f, 100.5f);
  std::strcpy(other->RouteDigits, "6666666666");
  other->BuildRoute(other->RouteDigits, other->RoutePoints, &other->RouteCount, 100.5f, 100.5f, 110.5f, 100.5f);
  other->MoveSpeed = 1.0f;
  other->RouteStartTime = kStartTime - 4500;
  // Cell (106, 105) is not on the old route, which runs along z = 100. The new route starts at the
  // character's x of 100.5, as no frame step has moved it, and its clock starts now.
  Send(other, Record(other, 106, 105, 102, 102, "888"));
  EXPECT_EQ(other->DestCellX, 102);
  EXPECT_FLOAT_EQ(other->RoutePoints[0].X, 100.5f);
  EXPECT_EQ(other->RouteStartTime, kStartTime);
}

TEST_F(MovePackets, AStartMoreThan33CellsAwayIsTakenAsGiven) {
  KNHuman* far = At(1502, 100.5f, 100.5f);
  Send(far, Record(far, 134, 100, 136, 100));
  EXPECT_FLOAT_EQ(far->RoutePoints[0].X, 134.5f) << "34 cells: the route starts at the record's start";
  EXPECT_EQ(far->DestCellX, 136);

  KNHuman* near = At(1503, 100.5f, 100.5f);
  // One cell nearer than the case above, the record's start is ignored and only its destination
  // counts.
  Send(near, Record(near, 133, 100, 103, 100));
  EXPECT_FLOAT_EQ(near->RoutePoints[0].X, 100.5f) << "33 cells: from where it stands";
  EXPECT_EQ(near->DestCellX, 103);
}

TEST_F(MovePackets, ADigitlessWalkInsideTheCellMovesToTheFinePoint) {
  struct Case {
    int8_t offset;
    float endX;  // 0: nothing moves
  };
  // Offsets are 1/256 of a cell from its centre: 64 gives 0.25, while 1 gives about 0.004 and is
  // too small to move. -128 is held at -127, since a full half cell would land exactly on the
  // cell's edge at 100.0.
  for (const Case& c : {Case{64, 100.75f}, Case{1, 0}, Case{-128, 100.5f - 127 / 256.0f}, Case{-127, 100.5f - 127 / 256.0f}}) {
    KNHuman* h = At(1504, 100.5f, 100.5f);
    PacketMove r = Record(h, 100, 100, 100, 100);
    r.DestOffsetX = c.offset;
    Send(h, r);
    if (c.endX == 0) {
      EXPECT_FLOAT_EQ(h->RoutePoints[kRoutePoints - 1].X, 100.5f) << "within 0.01: nothing happens";
    } else {
      EXPECT_FLOAT_EQ(h->RoutePoints[kRoutePoints - 1].X, c.endX) << int{c.offset};
      EXPECT_EQ(h->RouteStartTime, kStartTime);
    }
    // The next case uses the same id, so this character is taken out first.
    h->BeginRemoval();
  }
  EXPECT_FLOAT_EQ(FinePoint(7, -128), FinePoint(7, -127));
}

TEST_F(MovePackets, DigitsAreCountedInsideTheirTwentyFourBytes) {
  KNHuman* h = At(1505, 100.5f, 100.5f);
  uint8_t bytes[kPacketMoveSize];
  PacketMove r = Record(h, 100, 100, 123, 100);
  r.Write(bytes);
  std::memset(bytes + 24, '6', 24);  // no terminator: the field is full of digits
  EXPECT_EQ(h->OnPacketEvent(0, bytes), 1);
  // One of the 24 bytes is kept for the terminator, so 23 digits survive and the last byte is 0.
  EXPECT_EQ(CountRouteDigits(h->RouteDigits), 23);
  EXPECT_EQ(h->RouteDigits[23], 0);
}

TEST_F(MovePackets, TheOwnDigitlessWalkIsRememberedByTheField) {
  KNHuman* me = At(7, 100.5f, 100.5f);
  scene->Player = me;
  Send(me, Record(me, 100, 100, 103, 100));
  EXPECT_EQ(scene->lastSentMoveStart[0], 100);
  EXPECT_EQ(scene->lastSentMoveEnd[0], 103);
}

TEST_F(MovePackets, AJumpAimsEveryPointAtTheDestinationCentre) {
  KNHuman* me = At(7, 100.5f, 100.5f);
  scene->Player = me;
  PacketMove r = Record(me, 100, 100, 110, 120, "", 7);
  // Offsets that a walk would honour; the jump must ignore them and land on the centre.
  r.DestOffsetX = 100, r.DestOffsetZ = -100;
  EXPECT_EQ(Send(me, r), 1);
  EXPECT_EQ(me->JumpActive, 1);
  EXPECT_EQ(me->JumpStartCellX, 100);
  for (const RoutePoint& p : me->RoutePoints) {
    EXPECT_FLOAT_EQ(p.X, 110.5f);
    EXPECT_FLOAT_EQ(p.Z, 120.5f);
  }
  EXPECT_EQ(scene->moveTargetX, 110);
  // The fine target is set to -1 rather than to a point made from the offset.
  EXPECT_FLOAT_EQ(scene->moveTargetFx, -1.0f);
  EXPECT_EQ(scene->lastSentMoveEnd[1], 120);
  // The cell is the destination's as soon as the record is handled, before any frame step has
  // carried the jumper across.
  EXPECT_EQ(me->CellX, 110);
}

TEST_F(MovePackets, SpecialMovesShowTheirEffectsByKind) {
  struct Case {
    int32_t kind;
    uint8_t concealed, marked;
    int portals, flashes, levelUps;
  };
  const Case cases[] = {
      {1, 0, 0, 3, 1, 1},  // departure, arrival and second portal
      {5, 0, 0, 1, 0, 1},  // no departure, no arrival: the second portal only
      {5, 0, 1, 0, 0, 1},  // and that one only while not marked
      {1, 1, 0, 0, 0, 0},  // concealed: nothing at all
  };
  for (const Case& c : cases) {
    KNHuman* h = At(1506, 100.5f, 100.5f);
    h->Concealed = c.concealed, h->NameColorFlag = c.marked;
    EXPECT_EQ(Send(h, Record(h, 100, 100, 120, 130, "", c.kind)), 1);
    EXPECT_EQ(Live<KNSkillTownPortal>(scene->EffectGroup), c.portals) << c.kind;
    EXPECT_EQ(Live<KNEffectStart>(scene->EffectGroup), c.flashes) << c.kind;
    EXPECT_EQ(Live<KNEffectLevelUp>(scene->EffectGroup), c.levelUps) << c.kind;
    // The landing is only held to lie strictly inside cell 120, not on a given point of it.
    EXPECT_GT(h->x, 120.0f);
    EXPECT_LT(h->x, 121.0f);
    EXPECT_EQ(h->CellZ, 130);
    EXPECT_EQ(h->Motion, 14);
    // Setting the flag does not unlink a node, so the loop can go on to its sibling. The purge
    // then empties the layer and the next case counts from zero.
    for (TreeNode* e = scene->EffectGroup->FirstChild; e != nullptr; e = e->NextSibling) e->Removed = 1;
    objects->PurgeRemovedNodes();
    h->BeginRemoval();
  }
}

TEST_F(MovePackets, OnlyTheOwnDashSpendsTheOwnMp) {
  g_SkillData[73].ManaCost = 20;
  objects->OwnCharacter.Status.Mp = 100;
  KNHuman* me = At(7, 100.5f, 100.5f);
  scene->Player = me;
  KNHuman* other = At(1507, 102.5f, 100.5f);
  // The other character dashes first, while the player's MP is still full, so a wrong charge would
  // show as 80.
  Send(other, Record(other, 102, 100, 110, 100, "", 1, PacketType::MoveAction));
  EXPECT_EQ(objects->OwnCharacter.Status.Mp, 100) << "another's dash costs the player nothing";
  EXPECT_EQ(other->Motion, 1);
  EXPECT_EQ(Live<KNEffectSkinMesh>(scene->EffectGroup), 1) << "the afterimage";
  EXPECT_EQ(Live<KNEffectStart>(scene->EffectGroup), 0) << "a dash shows no arrival flash";
  Send(me, Record(me, 100, 100, 104, 100, "", 1, PacketType::MoveAction));
  EXPECT_EQ(objects->OwnCharacter.Status.Mp, 80);
}

TEST_F(MovePackets, ASpecialMoveLandsOnTheWindowHeightInTenths) {
  // The window is indexed by z first, then x, and 50 tenths become a height of 5.0.
  scene->MoveWindow[130][120] = 50;
  KNHuman* h = At(1508, 100.5f, 100.5f);
  Send(h, Record(h, 100, 100, 120, 130, "", 3));
  EXPECT_FLOAT_EQ(h->height, 5.0f);
  EXPECT_EQ(h->Dying, 0);
}

TEST_F(MovePackets, ASpecialMoveWithoutAnEffectLayerIsRefused) {
  KNHuman* h = At(1509, 100.5f, 100.5f);
  TreeNode* layer = scene->EffectGroup;
  scene->EffectGroup = nullptr;
  // The refusal comes before the character is moved, so x is still 100.5 afterwards.
  EXPECT_EQ(Send(h, Record(h, 100, 100, 120, 130, "", 3)), 0);
  // The layer is put back before the test ends, as the fixture's later work expects the scene
  // whole.
  scene->EffectGroup = layer;
  EXPECT_FLOAT_EQ(h->x, 100.5f);
}

// While the route recorder records, the own character's special moves are kept as points
// (another's are not); the recorder holds the newest 8192.
TEST_F(MovePackets, TheRouteRecorderKeepsTheOwnSpecialMoves) {
  g_BotPathRecorder = BotPathRecorder{};
  KNHuman* me = At(7, 100.5f, 100.5f);
  scene->Player = me;
  KNHuman* other = At(1510, 102.5f, 100.5f);
  // Not recorded, but it does move the player to (120, 130), where the recorded move below starts.
  Send(me, Record(me, 100, 100, 120, 130, "", 3));
  EXPECT_TRUE(g_BotPathRecorder.points.empty()) << "not recording";
  g_BotPathRecorder.recording = 1;
  g_BotPathRecorder.recordingStart = timer.GetServerTime() - 500;
  // Sent while recording, so the single point found below shows that another character's move is
  // passed over.
  Send(other, Record(other, 102, 100, 110, 100, "", 3));
  Send(me, Record(me, 120, 130, 140, 150, "", 6));
  // An assertion that stops the test, because back() on an empty list is undefined.
  ASSERT_EQ(g_BotPathRecorder.points.size(), 1u);
  const BotPathPoint& p = g_BotPathRecorder.points.back();
  EXPECT_EQ(p.kind, 2);
  EXPECT_EQ(p.time, 500u);
  EXPECT_EQ(p.startX, 120);
  EXPECT_EQ(p.startZ, 130);
  EXPECT_EQ(p.destX, 140);
  EXPECT_EQ(p.destZ, 150);
  EXPECT_EQ(p.moveKind, 6);
  EXPECT_EQ(g_BotPathRecorder.lastDestX, 140);
  EXPECT_EQ(g_BotPathRecorder.lastDestZ, 150);
  // The special move already holds one place, so 8191 more points fill the list exactly. The next
  // one pushes out that move, with its time of 500, and leaves the point of time 1 in front.
  for (size_t i = 1; i < BotPathRecorder::kMaxPoints; ++i) g_BotPathRecorder.AddPoint({2, static_cast<uint32_t>(i)});
  g_BotPathRecorder.AddPoint({2, 99999});
  EXPECT_EQ(g_BotPathRecorder.points.size(), BotPathRecorder::kMaxPoints);
  EXPECT_EQ(g_BotPathRecorder.points.front().time, 1u) << "the oldest went";
  EXPECT_EQ(g_BotPathRecorder.points.back().time, 99999u);
  // The recorder is a global, so it is reset here as well as at the start, or later tests would
  // find it recording.
  g_BotPathRecorder = BotPathRecorder{};
}

}  // namespace
