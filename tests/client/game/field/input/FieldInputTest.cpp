// The field's input and movement: the route slices the server hears while the player
// walks, the standing report, the queued action and the attack lock; the rules that
// decide whether a clicked character is struck, the click attack's record on the wire and
// its local copy; the single step of a long right press, the cancelled aim, the wheel's
// carried remainder and the input gate; the drop guard, the NPC clicks, the deferred
// resurrection and the stored friends panel; the numpad motions and the key gate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../characters/CharacterFixture.h"
#include "ReadFile.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/world/terrain/KNGround.h"

namespace {

using character_testing::CharacterFixture;

// Drives one field scene through its own entry points: the route sender, the auto-attack step,
// clicks, mouse and key events. SetUp clears the globals the sending code shares, puts the own
// player on the centre of cell (2100, 2100) and points the packet socket at a recording
// connection. A test then sets state, moves the scripted clock with Step, calls the scene and
// decodes what was queued. Time passes only through Step, so two calls without one between them
// happen at the same moment, which is how the interval checks are made.
constexpr uint32_t kMouseMove = 512, kLeftDown = 513, kRightDown = 516, kRightUp = 517, kLeftUp = 514;

// A character whose two cell bits (no attack, player combat) the test chooses.
class CellHuman : public KNHuman {
public:
  explicit CellHuman(KNScene* owner) : KNHuman(owner) {}
  int GetCellBit0() override { return noAttack; }
  int GetCellBit6() override { return combat; }
  // The defaults let a placed character be struck and fight, so a cell rule comes into play just
  // where a test changes one of these.
  int noAttack = 0, combat = 1;
};

// A field scene that notes the attack copies handed to it.
class EchoScene : public KNFieldScene {
public:
  // The bytes are copied before the base scene handles them. The null check comes first because
  // some events, such as a closed connection, carry no packet.
  int OnPacketEvent(int type, const uint8_t* packet) override {
    if (packet != nullptr && (type == kPacketAttackSingle || type == kPacketAttackDouble))
      echoes.emplace_back(packet, packet + kAttackRecordSize);
    return KNFieldScene::OnPacketEvent(type, packet);
  }
  std::vector<std::vector<uint8_t>> echoes;
};

class FieldInput : public CharacterFixture {
protected:
  // AClickAttackSends72BytesAndPlaysItsCopyWithTheWeaponFlash casts the scene back to EchoScene
  // without a check, so this type must stay what the fixture makes.
  KNFieldScene* MakeScene() override { return new EchoScene; }
  void SetUp() override {
    // The base comes first: the objects, the scene and the clock used below are set up by it.
    CharacterFixture::SetUp();
    g_PacketSocket = &socket;
    g_LastSentType = 0;
    // With each roll at 0 no attack is critical, since 1000 - 0 is far above any threshold used
    // here. The critical test writes its own entries.
    std::fill(std::begin(g_ChanceTable), std::end(g_ChanceTable), 0);
    g_ChanceCursor = 0;
    g_AttackMotionCounter = 0;
    // These globals outlive a test, so a value left by an earlier one would change which clicks
    // are allowed or which move was last sent.
    g_PkMode = 0, g_EventAreaState = 0, g_LastMoveType = 0, g_LastDropTime = 0;
    objects->OwnObjectId = 77;
    objects->OwnCharacter = CharacterRecord{};
    objects->OwnCharacter.Status.Hp = 100;
    objects->OwnCharacter.LearnedSkills = 1u << 29;  // skill 101: range 1
    player = Place(77, 2100.5f, 2100.5f);
    player->Motion = 0;
    scene->Player = player;
    g_MoveOriginX = g_MoveOriginZ = 2000;
    // Time stamps that start at 0 now lie at least five seconds back, so the first move, attack,
    // drop or key is not held by an interval.
    Step(5000);
    scene->viewFrames = KNFieldScene::kViewShownFrames;  // the field shows
  }
  void TearDown() override {
    // The ground and the socket are members of this fixture, not of the scene; the pointers to
    // them are dropped before the base takes the scene down.
    if (scene->Ground == &ground) scene->Ground = nullptr;
    g_PacketSocket = nullptr;
    CharacterFixture::TearDown();
  }
  CellHuman* Place(int32_t id, float px, float pz) {
    auto* human = new CellHuman(scene);
    human->Id = id;
    scene->CharacterGroup->AddChild(human);
    human->x = px, human->z = pz;
    // The cast cuts the fraction off, so 2100.5 stands in cell 2100 and .5 is the cell's centre.
    human->CellX = static_cast<int32_t>(px), human->CellZ = static_cast<int32_t>(pz);
    return human;
  }
  uint32_t Now() { return timer.GetServerTime(); }
  // The packets of a type queued so far.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    // The type is the 16-bit value at byte 4. The queue is not emptied during a test, so the
    // result grows; tests compare it with an earlier count or look at the last entry.
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) out.push_back(p);
    return out;
  }
  // A route of the player walking east along `digits` from its cell's centre, started now.
  void Walk(const std::string& digits) {
    // The whole array is cleared first, so a shorter route leaves no digits of a longer one and
    // its end stays marked by a zero. The digits must therefore be fewer than the array holds.
    std::memset(player->RouteDigits, 0, sizeof player->RouteDigits);
    std::memcpy(player->RouteDigits, digits.data(), digits.size());
    float table[kRoutePoints][2];
    // The end point is one cell east for each digit, so the digits have to be '6', the step east,
    // for the route points and the digits to agree.
    RoutePointAt(player->RouteDigits, table, player->x, player->z, player->x + static_cast<float>(digits.size()),
                 player->z);
    for (int i = 0; i < kRoutePoints; ++i) player->RoutePoints[i] = {table[i][0], table[i][1]};
    player->RouteCount = static_cast<int32_t>(digits.size()) + 2;
    player->RouteStartTime = Now();
    // Two cells a second: a walk of 10 digits takes 5 s, and 1300 ms cover 2.6 cells. A test
    // wanting another speed must set it after Walk.
    player->MoveSpeed = 2.0f;
    player->Motion = 2;
  }
  static PacketMove Move(const std::vector<uint8_t>& bytes) { return PacketMove::Read(bytes.data()); }
  // The player's own route slices: one frame of the route sender every 100 ms for `ms`.
  std::vector<PacketMove> RunSender(int ms) {
    const size_t before = Sent(PacketType::Move).size();
    // The end is included: RunSender(0) runs the sender once and RunSender(1000) eleven times. The
    // clock stands 100 ms past the last run on return.
    for (int t = 0; t <= ms; t += 100) {
      scene->SendMoveRoute(Now());
      Step(100);
    }
    std::vector<PacketMove> slices;
    const auto all = Sent(PacketType::Move);
    // Slices queued before this call are skipped, so an empty result means this run sent nothing.
    for (size_t i = before; i < all.size(); ++i) slices.push_back(Move(all[i]));
    return slices;
  }
  CellHuman* Monster(float px = 2101.5f, float pz = 2100.5f, int32_t id = 1001) {
    CellHuman* m = Place(id, px, pz);
    m->Motion = 0;
    // The newest monster becomes the one under the cursor, replacing an earlier one in Targets[0].
    // The default place is the cell next to the player, inside range 1.
    m->CursorOver = 1;
    scene->Targets[0] = m;
    return m;
  }
  int Click(CellHuman& target) {
    // The target is put under the cursor again for each click, since an event handled in between
    // may have changed it.
    scene->Targets[0] = &target;
    const float point[3] = {target.x, 0, target.z};
    return scene->ClickAttack(0, point, Now());
  }

  RecordingConnection socket;
  CellHuman* player = nullptr;
  KNGround ground;
};

// --- The route sender. ---

TEST_F(FieldInput, AStandingPlayerSendsNothingUntilItMovesInsideItsCell) {
  EXPECT_TRUE(RunSender(1000).empty()) << "nothing sent yet: its own spot becomes the known one";
  // The slot holds the cell the server was last told of. Setting it to the player's own cell
  // leaves the offset inside the cell as the sole difference to report.
  scene->lastSentMoveEnd[0] = scene->lastSentMoveEnd[1] = 2100;  // where its last walk ended
  EXPECT_TRUE(RunSender(1000).empty()) << "standing on the spot the server knows";
  player->x += 2.0f / 256;  // more than one 256th of a cell
  const auto slices = RunSender(1000);
  ASSERT_EQ(slices.size(), 1u);
  EXPECT_EQ(slices[0].StartX, 2100);
  EXPECT_EQ(slices[0].DestX, 2100) << "start and end in the same cell";
  EXPECT_EQ(slices[0].Digits[0], 0);
  // Offsets count 256ths of a cell from its centre: 2100.5 + 2/256 gives 2, while the start is
  // still the centre, 0.
  EXPECT_EQ(slices[0].DestOffsetX, 2);
  EXPECT_EQ(slices[0].StartOffsetX, 0);
  EXPECT_EQ(g_LastMoveType, PacketType::Move);
  EXPECT_TRUE(RunSender(1000).empty()) << "reported once";
}

TEST_F(FieldInput, RoutesGoOutInSlicesOfAtMost23StepsEachFromThePreviousEnd) {
  Walk(std::string(23, '6'));
  // The sender runs twice here; the second run must add nothing, as the first slice already
  // reaches the end at 2100 + 23.
  auto slices = RunSender(100);
  ASSERT_EQ(slices.size(), 1u) << "23 steps fit one record";
  EXPECT_EQ(std::string(slices[0].Digits), std::string(23, '6'));
  EXPECT_EQ(slices[0].StartX, 2100);
  EXPECT_EQ(slices[0].DestX, 2123);
  EXPECT_EQ(slices[0].Speed, g_LocalMoveSpeed);
  EXPECT_TRUE(RunSender(3000).empty()) << "the rest of the route is known already";

  // Forgets where the first walk ended, so the longer route starts as a new one from cell 2100
  // instead of continuing from 2123.
  scene->lastSentMoveEnd[0] = scene->lastSentMoveEnd[1] = 0;
  player->x = player->z = 2100.5f;
  Walk(std::string(47, '6'));
  // 47 cells at two a second take 23.5 s, so 30 s cover the whole walk.
  slices = RunSender(30000);
  // Two slices carry at most 46 steps, so 47 need a third.
  ASSERT_GE(slices.size(), 3u);
  for (size_t i = 1; i < slices.size(); ++i) {
    EXPECT_EQ(slices[i].StartX, slices[i - 1].DestX) << "each slice continues the last";
    EXPECT_LE(std::strlen(slices[i].Digits), 23u);
  }
  EXPECT_EQ(slices.back().DestX, 2147) << "the last slice ends on point 47";
}

TEST_F(FieldInput, ANewRouteWhoseLastEndIsOffItRestartsAtTheCurrentStep) {
  scene->lastSentMoveEnd[0] = 1900, scene->lastSentMoveEnd[1] = 1900;  // an end of an older walk
  Walk(std::string(10, '6'));
  Step(1300);  // 2.6 cells walked: step 2, past its middle, counts as 3
  const auto slices = RunSender(0);
  ASSERT_EQ(slices.size(), 1u);
  // Three of the ten steps count as done: the start is 2100 + 3 and 10 - 3 = 7 digits remain.
  EXPECT_EQ(slices[0].StartX, 2103);
  EXPECT_EQ(std::string(slices[0].Digits), std::string(7, '6'));
}

TEST_F(FieldInput, TheTouchJoystickSendsSlicesOfMaxTwoAndTheSpeedFifth) {
  scene->skillAimState[0] = 1;
  Walk(std::string(20, '6'));
  // Has to follow Walk, which sets the speed to 2. Two of the twenty digits then go out, where the
  // ordinary sender would have sent all twenty in one slice.
  player->MoveSpeed = 10.0f;  // ceil(10 x 0.2) = 2
  const auto slices = RunSender(0);
  ASSERT_EQ(slices.size(), 1u);
  EXPECT_EQ(std::string(slices[0].Digits), "66");
}

TEST_F(FieldInput, TheSenderHoldsItsRecordsWhileRefusedAndKeeps200MsBetweenThem) {
  // One route serves all the refusals and the final send. The clock stands still, so the route
  // cannot run out in between.
  Walk(std::string(5, '6'));
  for (auto refuse : std::vector<std::function<void()>>{
           [&] { objects->OwnCharacter.Status.Hp = 0; }, [&] { scene->rideActive = 1; },
           [&] { player->CannotMove = 1; }, [&] { player->FreezeByte = 1; },
           [&] { scene->actionStamp2 = Now(); }, [&] { player->LastMoveTime = Now() - 150; }}) {
    // Each entry sets a single reason to refuse. The last one puts the previous move 150 ms back,
    // inside the 200 ms gap.
    refuse();
    scene->SendMoveRoute(Now());
    EXPECT_TRUE(Sent(PacketType::Move).empty());
    // All the reasons are undone whichever was set, so the next one is tested alone.
    objects->OwnCharacter.Status.Hp = 100, scene->rideActive = 0, player->CannotMove = 0, player->FreezeByte = 0;
    scene->actionStamp2 = 0, player->LastMoveTime = 0;
  }
  // The same route goes out as soon as nothing refuses it: being held did not use it up.
  scene->SendMoveRoute(Now());
  EXPECT_EQ(Sent(PacketType::Move).size(), 1u);
}

TEST_F(FieldInput, OffsetsOfACellCentreAndItsEdges) {
  PacketMove record;
  // From the centre, in 256ths: 0 gives 0, -0.5 gives -128 and is clamped to -127, 0.499 gives
  // 127.7 and is cut to 127, -0.25 gives -64.
  const float start[2] = {2100.5f, 2100.0f}, end[2] = {2100.999f, 2100.25f};
  PackRouteOffsets(&record, start, end);
  EXPECT_EQ(record.StartOffsetX, 0);
  EXPECT_EQ(record.StartOffsetZ, -127) << "-128 before the clamp";
  EXPECT_EQ(record.DestOffsetX, 127);
  EXPECT_EQ(record.DestOffsetZ, -64);
}

// --- The queued action and the attack lock. ---

TEST_F(FieldInput, AQueuedCastWaitsWhileThePlayerWalksAndIsDroppedAfter1500MsAndAnInterval) {
  scene->AttackIntervalOverride = 500;
  // Entry 0 is the kind of queued action, entry 1 the skill bar slot and entry 2 the time it was
  // queued, from which the waiting time is counted.
  scene->skillCastState[0] = 2, scene->skillCastState[1] = 4, scene->skillCastState[2] = static_cast<int32_t>(Now());
  // Twenty cells take 10 s, so the player is still walking at both checks, 1900 and 2100 ms after
  // the cast was queued. The limit of 1500 + 500 ms lies between them.
  Walk(std::string(20, '6'));
  Step(1900);
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(scene->skillCastState[0], 2) << "waits while walking, inside 1500 + 500 ms";
  Step(200);
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(scene->skillCastState[0], 0) << "dropped";
  EXPECT_NE(objects->SelectedSkillBarSlot, 4) << "never cast";

  player->Motion = 0;
  // The slot in entry 1 is not written again: dropping the cast cleared its kind but left slot 4
  // in place, and the expectation below relies on it.
  scene->skillCastState[0] = 2, scene->skillCastState[2] = static_cast<int32_t>(Now());
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(scene->skillCastState[0], 0);
  EXPECT_EQ(objects->SelectedSkillBarSlot, 4) << "cast once the player stands";
}

TEST_F(FieldInput, TheAttackLockStrikesAtTheIntervalAndWalksTowardAFarTarget) {
  scene->AttackIntervalOverride = 500;
  CellHuman* near = Monster();
  scene->selectedTargetId = near->Id;
  scene->attackLock = 1;
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(Sent(kPacketAttackSingle).size(), 1u);
  // The clock has not moved since the first strike, so the lock stays but sends nothing.
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(Sent(kPacketAttackSingle).size(), 1u) << "within the interval";

  near->Dying = 1;
  // Past the 500 ms interval, so a strike would be due: the lock ends because the target is dying,
  // not because it is waiting.
  Step(600);
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(scene->attackLock, 0) << "a dead target ends the lock";
  EXPECT_EQ(scene->selectedTargetId, 0);

  // Ten cells away with a range of 1. It needs an id of its own, as the dying monster still stands
  // in the character group under 1001.
  CellHuman* far = Monster(2110.5f, 2100.5f, 1002);
  scene->selectedTargetId = far->Id, scene->attackLock = 1;
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(scene->approachTime, Now()) << "no attack went out: the player walks toward it";
  EXPECT_EQ(Sent(kPacketAttackSingle).size(), 1u);
}

// --- The click attack. ---

// One row of the target rules: the target and player set-up, the player-attack switch and
// the event-area state, and the click's answer (0 refused, 1 consumed, 2 sent).
struct RuleRow {
  const char* name;
  int32_t targetId;
  // Runs after the player and the guild ids were put back to neutral, so a row states just what
  // differs from a plain, permitted target.
  std::function<void(CellHuman& t, CellHuman& p, ObjectManager& om)> setUp;
  int pk, event;
  int expect;
};

TEST_F(FieldInput, TargetRules) {
  constexpr int kRefused = 0, kConsumed = 1, kSent = 2;
  const auto none = [](CellHuman&, CellHuman&, ObjectManager&) {};
  // Id 1001 makes the target a monster and id 5 a player, so the same flags can give different
  // answers. Rows come in pairs where one value decides: the countering creature is refused until
  // the player counters too, and a war guild's player is struck only from the other side.
  const std::vector<RuleRow> rows = {
      {"a monster", 1001, none, 0, 0, kSent},
      {"a countering creature", 1001, [](auto& t, auto&, auto&) { t.ClassCode = 66, t.ClassAffectFlag = 1; }, 0, 0,
       kRefused},
      {"a countering creature against a counter", 1001,
       [](auto& t, auto& p, auto&) { t.ClassCode = 66, t.ClassAffectFlag = 1, p.CounterAffectFlag = 1; }, 0, 0, kSent},
      {"a party member", 5, [](auto& t, auto&, auto&) { t.PartyMember = 1; }, 1, 0, kRefused},
      {"the own guild", 1001, [](auto& t, auto&, auto& om) { t.GuildId = om.OwnCharacter.GuildId = 9; }, 0, 0,
       kRefused},
      {"the allied guild", 1001, [](auto& t, auto&, auto& om) { t.GuildId = 4, om.allyGuildId = 4; }, 0, 0, kRefused},
      {"a player off the combat cells", 5, [](auto& t, auto&, auto&) { t.combat = 0; }, 1, 0, kRefused},
      {"a player where the player may not fight", 5, [](auto&, auto& p, auto&) { p.combat = 0; }, 1, 0, kRefused},
      {"barred from attacking", 1001, [](auto&, auto& p, auto&) { p.CannotAttack = 1; }, 0, 0, kRefused},
      {"a hostile player without a guild, no event", 5, [](auto& t, auto&, auto&) { t.NameColorFlag = 1; }, 0, 0,
       kConsumed},
      {"a hostile player of another guild", 5, [](auto& t, auto&, auto&) { t.NameColorFlag = 1, t.GuildId = 3; }, 0,
       0, kRefused},
      {"a hostile player of the guild at war, same side", 5,
       [](auto& t, auto&, auto& om) { t.NameColorFlag = 1, t.GuildId = om.warGuildId = 3; }, 0, 0, kRefused},
      {"a trader", 1001, [](auto& t, auto&, auto&) { t.Status.KindByte = 1; }, 0, 0, kRefused},
      {"a scenery face", 1001, [](auto& t, auto&, auto&) { t.FaceItem = 67; }, 0, 0, kRefused},
      {"a guard while the player has no side", 1001, [](auto& t, auto&, auto&) { t.Status.KindByte = 15; }, 0, 0,
       kRefused},
      {"a guard of the other side", 1001, [](auto& t, auto& p, auto&) { t.Status.KindByte = 15, t.Side = 2, p.Side = 1; },
       0, 0, kSent},
      {"the player on a no-attack cell", 1001, [](auto&, auto& p, auto&) { p.noAttack = 1; }, 0, 0, kRefused},
      {"the target on a no-attack cell", 1001, [](auto& t, auto&, auto&) { t.noAttack = 1; }, 0, 0, kRefused},
      {"a player, player attacks on", 5, none, 1, 0, kSent},
      {"a player of a guild not at war, attacks off", 5, [](auto& t, auto&, auto&) { t.GuildId = 3; }, 0, 0, kRefused},
      {"a player of the war guild on the other side", 5,
       [](auto& t, auto& p, auto& om) { t.GuildId = om.warGuildId = 3, t.Side = 2, p.Side = 1; }, 0, 0, kSent},
      {"a player of the war guild on the same side", 5,
       [](auto& t, auto& p, auto& om) { t.GuildId = om.warGuildId = 3, t.Side = p.Side = 1; }, 0, 0, kRefused},
      {"same side in an event outside the arena, attacks on", 5, [](auto& t, auto& p, auto&) { t.Side = p.Side = 1; },
       1, 1, kRefused},
      {"other side in an event outside the arena, attacks on", 5,
       [](auto& t, auto& p, auto&) { t.Side = 2, p.Side = 1; }, 1, 1, kSent},
      {"side 3 against a monster of a side, event", 1001, [](auto& t, auto& p, auto&) { t.Side = 1, p.Side = 3; }, 0, 1,
       kRefused},
      {"side 3 against a monster of side 4, event", 1001, [](auto& t, auto& p, auto&) { t.Side = 4, p.Side = 3; }, 0, 1,
       kSent},
  };
  for (const RuleRow& row : rows) {
    SCOPED_TRACE(row.name);
    CellHuman* t = Monster(2101.5f, 2100.5f, row.targetId);
    CellHuman& p = *player;
    // The target is new for each row, but the player and the guild ids are shared, and the
    // previous row may have changed them.
    p.noAttack = 0, p.combat = 1, p.CannotAttack = 0, p.Side = 0, p.CounterAffectFlag = 0;
    objects->OwnCharacter.GuildId = 0, objects->allyGuildId = 0, objects->warGuildId = 0;
    row.setUp(*t, p, *objects);
    g_PkMode = row.pk, g_EventAreaState = row.event;
    // Lets the interval since the last sent attack run out; otherwise a permitted click would be
    // consumed without a packet and read as a wrong answer.
    Step(5000);
    const size_t before = socket.Queued.size();
    const int answer = Click(*t);
    const bool sent = socket.Queued.size() > before;
    // The click returns 1 both when it was consumed and when it sent an attack. A longer queue
    // tells the two apart and turns the answer into kSent.
    EXPECT_EQ(sent ? kSent : answer, row.expect);
    if (sent) {
      EXPECT_EQ(answer, 1);
    }
    // The old target is still in the group while the next row places another with the same id; a
    // look-up by 1001 or 5 must find the new one.
    t->Id = -1;  // out of the next row's look-ups
    t->Removed = 1;
  }
}

TEST_F(FieldInput, AClickAttackSends72BytesAndPlaysItsCopyWithTheWeaponFlash) {
  CellHuman* m = Monster();
  scene->lastSentMoveEnd[0] = 2100, scene->lastSentMoveEnd[1] = 2100;
  // Any start other than 0 shows which value is recorded: the packet carries 7 and the cursor
  // moves on to 8 afterwards.
  g_ChanceCursor = 7;
  ASSERT_EQ(Click(*m), 1);
  const auto sent = Sent(kPacketAttackSingle);
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& b = sent[0];
  ASSERT_EQ(b.size(), static_cast<size_t>(kAttackSingleSize));
  EXPECT_EQ(ReadU16(b.data() + 6), 77);
  EXPECT_EQ(ReadU16(b.data() + 34), 2100);
  EXPECT_EQ(ReadU16(b.data() + 38), 2101) << "the target's cell";
  EXPECT_EQ(ReadU16(b.data() + 42), 77);
  EXPECT_EQ(ReadU16(b.data() + 44), 7) << "the roll index before it advances";
  // SetUp put the swing counter at 0 and the first swing raises it to 1, so the byte is 4 + 1.
  EXPECT_EQ(b[46], 5) << "4 + the swing counter";
  EXPECT_EQ(b[47], 0);
  EXPECT_EQ(ReadI32(b.data() + 52), -1);
  EXPECT_EQ(ReadI16(b.data() + 56), -1);
  // The target's entry starts here: its id at byte 60 and the damage at byte 64. The double attack
  // places a second entry eight bytes on.
  EXPECT_EQ(ReadU16(b.data() + 60), 1001);
  EXPECT_EQ(ReadI32(b.data() + 64), -2);
  EXPECT_EQ(g_ChanceCursor, 8);
  EXPECT_EQ(scene->lastAttackTime, Now());
  auto& echoes = static_cast<EchoScene*>(scene)->echoes;
  ASSERT_EQ(echoes.size(), 1u);
  EXPECT_EQ(ReadU16(echoes[0].data() + 6), static_cast<uint16_t>(scene->Id)) << "the scene's own copy";
  // Byte 47 sets the two records apart: 0 in the one sent, 1 in the scene's own copy, whose sender
  // id is the scene's and not the player's.
  EXPECT_EQ(echoes[0][47], 1);
  // Masked, as the byte holds other flags too; the critical test reads 2 from the same place.
  EXPECT_EQ(echoes[0][48] & 8, 8) << "skill 101 flashes the weapon";

  EXPECT_EQ(Click(*m), 1) << "inside the interval: consumed";
  EXPECT_EQ(Sent(kPacketAttackSingle).size(), 1u);
}

TEST_F(FieldInput, TheCriticalFlagAtTheLastRollThenTheRollWraps) {
  CellHuman* m = Monster();
  objects->OwnCharacter.Byte810 = 10;  // critical when 1000 - roll < 40
  // 1000 - 990 = 10 is under 40, so this roll is critical; entry 0 gives 1000 and is not.
  g_ChanceTable[1023] = 990;
  g_ChanceTable[0] = 0;
  g_ChanceCursor = 1023;
  ASSERT_EQ(Click(*m), 1);
  EXPECT_EQ(Sent(kPacketAttackSingle).back()[48], 2) << "roll 990 at index 1023";
  // The cursor is left one past the last entry. It wraps when the next roll is read, so the second
  // record still names index 1024 while entry 0 is rolled, and the cursor ends at 1.
  EXPECT_EQ(g_ChanceCursor, 1024);
  Step(5000);
  ASSERT_EQ(Click(*m), 1);
  // A copy is needed: Sent returns a temporary list, and a reference into it would be left
  // dangling at the end of this statement.
  const auto second = Sent(kPacketAttackSingle).back();
  EXPECT_EQ(ReadU16(second.data() + 44), 1024) << "the index as read";
  EXPECT_EQ(second[48], 0) << "rolls entry 0";
  EXPECT_EQ(g_ChanceCursor, 1);
}

TEST_F(FieldInput, TheArchersPiercingShotTakesTheGuildMonsterBehindItsTarget) {
  objects->OwnCharacter.Class = 3;
  objects->OwnCharacter.LearnedSkills |= 1u << 6;
  CellHuman* m = Monster();
  // Player, target and this monster stand on one line at 2100.5, 2101.5 and 2102.5, which puts it
  // directly behind the target as seen by the archer.
  CellHuman* behind = Place(1002, 2102.5f, 2100.5f);
  behind->GuildId = 12;
  ASSERT_EQ(Click(*m), 1);
  const auto sent = Sent(kPacketAttackDouble);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), static_cast<size_t>(kAttackDoubleSize));
  EXPECT_EQ(ReadU16(sent[0].data() + 60), 1001);
  // Second target entry, eight bytes after the first at byte 60, with its damage four bytes
  // further at 72.
  EXPECT_EQ(ReadU16(sent[0].data() + 68), 1002);
  EXPECT_EQ(ReadI32(sent[0].data() + 72), -2);
}

TEST_F(FieldInput, AFarTargetIsApproachedWithoutAnAttack) {
  scene->Ground = &ground;
  CellHuman* m = Monster(2110.5f, 2100.5f);
  // The click counts as handled although no attack goes out; the empty list and the move target
  // below tell this case from a strike.
  ASSERT_EQ(Click(*m), 1);
  EXPECT_TRUE(Sent(kPacketAttackSingle).empty());
  EXPECT_EQ(scene->moveTargetX, 2109) << "one cell short of the target: within range 1";
  EXPECT_EQ(scene->moveTargetY, 2100);
  // The target is kept with the player, so the end of the walk can turn into the attack that was
  // asked for.
  EXPECT_EQ(player->QueuedAttackTarget, m);
}

// A walk that ends with a queued attack strikes only while something attacks for the
// player: the hunting assistant's running record does, its stopped record does not.
TEST_F(FieldInput, AWalkEndsInItsQueuedAttackWhileTheHuntingAssistantRuns) {
  CellHuman* m = Monster();
  BotConfig bot;
  // The record lives on this test's stack, so the scene's pointer is cleared again at the end.
  scene->botConfig = &bot;
  player->Status.Hp = 100;
  player->visible = 1;
  for (const int running : {0, 1}) {
    bot.running = running;
    // All route points lie where the player stands: the walk has nowhere left to go and ends in
    // the next FrameMove.
    for (RoutePoint& point : player->RoutePoints) point = {player->x, player->z};
    player->Motion = 2;
    player->QueuedAttackTarget = m;
    // Cleared in each round, so the value checked below comes from this walk's end alone.
    scene->autoAttackTarget = 0;
    Step(2000);
    player->FrameMove(Now());
    EXPECT_EQ(scene->autoAttackTarget, running == 1 ? m->Id : 0) << "attacked or approached";
    // The queued target is used up whether or not it was attacked, so a stopped assistant leaves
    // nothing to strike later.
    EXPECT_EQ(player->QueuedAttackTarget, nullptr);
  }
  scene->botConfig = nullptr;
}

// --- The mouse. ---

TEST_F(FieldInput, LeftClicksSelectThenAttackAndAHeldButtonKeepsAttacking) {
  CellHuman* m = Monster();
  scene->AttackIntervalOverride = 500;
  // 1 marks a new press and 0, further down, a button still held. Both arrive as the same
  // left-down message, so this flag tells them apart.
  g_LeftPressStarted = 1;
  EXPECT_EQ(scene->OnMouseEvent(kLeftDown, 0, 400, 300), 1);
  EXPECT_EQ(scene->selectedTargetId, 1001);
  EXPECT_TRUE(Sent(kPacketAttackSingle).empty()) << "the first click selects";
  EXPECT_EQ(scene->OnMouseEvent(kLeftDown, 0, 400, 300), 1);
  EXPECT_EQ(Sent(kPacketAttackSingle).size(), 1u) << "the second attacks";
  g_LeftPressStarted = 0;
  // 600 ms is past the interval of 500, so the held button may strike again without a new press.
  Step(600);
  scene->OnMouseEvent(kLeftDown, 0, 400, 300);
  EXPECT_EQ(Sent(kPacketAttackSingle).size(), 2u) << "held: again after the interval";
  EXPECT_EQ(m->Id, scene->selectedTargetId);
}

TEST_F(FieldInput, ARightPressHeldOverASecondStepsOnceAndAShortOneNot) {
  scene->Ground = &ground;
  player->DestCellX = 2100, player->DestCellZ = 2100;
  scene->OnMouseEvent(kRightDown, 0, 400, 300);
  Step(500);
  scene->OnMouseEvent(kRightUp, 0, 400, 300);
  EXPECT_TRUE(Sent(PacketType::MoveTo).empty()) << "released after 0.5 s";
  // With nothing under the cursor the next press is one on the ground. It is cleared again before
  // the release, so a pick made in between does not turn it into a click on a character.
  scene->Targets[0] = nullptr;
  // Cleared so that the last check can pass only through the long press.
  g_LastMoveType = 0;
  scene->OnMouseEvent(kRightDown, 0, 400, 300);
  Step(1500);
  scene->Targets[0] = nullptr;
  scene->OnMouseEvent(kRightUp, 0, 400, 300);
  const auto steps = Sent(PacketType::MoveTo);
  ASSERT_EQ(steps.size(), 1u);
  const PacketMove step = Move(steps[0]);
  EXPECT_EQ(step.StartX, 2100);
  // No digits: the record tells the server of a step by its start and destination alone, not by a
  // route.
  EXPECT_EQ(step.Digits[0], 0);
  EXPECT_EQ(g_LastMoveType, PacketType::MoveTo);
}

TEST_F(FieldInput, ARightPressWhileAimingCancelsTheAimAndDoesNotWalk) {
  scene->Ground = &ground;
  // Entry 10 holds the aim being made and becomes -1 once cancelled. Entry 14 is the latch that
  // keeps the rest of the same press from walking.
  scene->skillCastState[10] = 3;
  g_RightPressStarted = 1;
  EXPECT_EQ(scene->OnMouseEvent(kRightDown, 0, 600, 300), 1);
  g_RightPressStarted = 0;
  EXPECT_EQ(scene->skillCastState[10], -1);
  EXPECT_EQ(scene->skillCastState[14], 1);
  EXPECT_EQ(scene->groundClickFlag, 0) << "no walk";
  // The button is still down but the aim is already gone; without the latch this repeated message
  // would be taken as a click on the ground and start a walk.
  EXPECT_EQ(scene->OnMouseEvent(kRightDown, 0, 600, 300), 1) << "held: still latched";
  EXPECT_EQ(scene->groundClickFlag, 0);
}

TEST_F(FieldInput, TheWheelScrollsWholeRowsAndCarriesItsRemainder) {
  SControl panel(100, 100, 200, 200);
  panel.visible = 1;
  scene->auctionWindow.panel = &panel;
  EXPECT_EQ(scene->OnMouseWheel(150, 150, 60), 1);
  // One row takes 40: a turn of 60 scrolls one and leaves 20, and the next makes 20 + 60 = 80, two
  // rows with nothing left.
  EXPECT_EQ(scene->wheelRemainder, 20);
  EXPECT_EQ(scene->OnMouseWheel(150, 150, 60), 1);
  EXPECT_EQ(scene->wheelRemainder, 0);
  EXPECT_EQ(scene->OnMouseWheel(10, 10, 60), 0) << "outside the list";
  scene->auctionWindow.panel = nullptr;
}

TEST_F(FieldInput, TheGateAndTheNpcGuardSwallowClicks) {
  // A stamp set to the present closes the gate for mouse clicks; it must be cleared again before
  // the next check, or that click would be swallowed for the wrong reason.
  scene->actionStamp6 = Now();
  EXPECT_EQ(scene->OnMouseEvent(kRightDown, 0, 400, 300), 1);
  EXPECT_EQ(scene->groundClickFlag, 0);
  scene->actionStamp6 = 0;
  // 500 ms after an NPC click is inside its one-second guard, so the release is answered with 1
  // and goes no further.
  scene->lastNpcClickTime = Now() - 500;
  EXPECT_EQ(scene->OnMouseEvent(kLeftUp, 0, 400, 300), 1);
}

// Until the field's first frame the camera and the cursor stand where the loading screen
// left them: the clicks made on it are swallowed, the pointer's moves still count. The
// first frame step's frame draws the field; the clicks read before the next step were
// gathered while it was drawn, on the loading screen still, and are swallowed too.
TEST_F(FieldInput, ClicksBeforeTheFieldsFirstFrameIsOnScreenAreSwallowed) {
  // Takes back what SetUp did: it had marked the field as already shown, so that the other tests'
  // clicks count at once.
  scene->viewFrames = 0;
  for (uint32_t message : {kRightDown, kRightUp, kLeftDown, kLeftUp}) {
    SCOPED_TRACE(message);
    EXPECT_EQ(scene->OnMouseEvent(message, 0, 400, 300), 1);
    EXPECT_EQ(scene->groundClickFlag, 0);
    EXPECT_EQ(scene->selectedTargetId, 0);
  }
  scene->OnMouseEvent(kMouseMove, 0, 410, 310);
  EXPECT_EQ(scene->cursorX, 410) << "a move is not a click";
  scene->FrameMove(Now());
  EXPECT_EQ(scene->OnMouseEvent(kRightDown, 0, 400, 300), 1);
  EXPECT_EQ(scene->groundClickFlag, 0) << "read while the field's first frame was drawn";
  scene->FrameMove(Now());
  scene->OnMouseEvent(kRightDown, 0, 400, 300);
  EXPECT_EQ(scene->groundClickFlag, 1) << "the same click once the field shows";
}

// A teleport moves the player behind its loading screen and the camera follows at the next
// frame step: clicks queued meanwhile, or read while that step's frame was drawn, were made
// on the loading screen or on the view the player left, and are swallowed as those before
// the field's first frame is on screen are.
TEST_F(FieldInput, ClicksAfterATeleportWaitUntilTheMovedViewIsOnScreen) {
  PacketMove teleport;
  teleport.Type = PacketType::Move, teleport.ID = 77;
  teleport.StartX = 2100, teleport.StartZ = 2100, teleport.DestX = 2110, teleport.DestZ = 2104;
  // Kind 3 makes the move a teleport: the cell changes to 2110 as the packet is handled, with no
  // frame step and no walk between.
  teleport.MoveKind = 3, teleport.Speed = 1;
  uint8_t bytes[kPacketMoveSize];
  teleport.Write(bytes);
  ASSERT_EQ(player->OnPacketEvent(teleport.Type, bytes), 1);
  ASSERT_EQ(player->CellX, 2110) << "the teleport landed";
  // Clicks counted before the packet came, since SetUp had the field shown; the teleport has
  // closed them again.
  EXPECT_EQ(scene->OnMouseEvent(kRightDown, 0, 400, 300), 1);
  EXPECT_EQ(scene->groundClickFlag, 0) << "picked on the view the player left";
  scene->FrameMove(Now());
  scene->OnMouseEvent(kRightDown, 0, 400, 300);
  EXPECT_EQ(scene->groundClickFlag, 0) << "read while the frame that moved the view was drawn";
  scene->FrameMove(Now());
  scene->OnMouseEvent(kRightDown, 0, 400, 300);
  EXPECT_EQ(scene->groundClickFlag, 1) << "the same click once the moved view shows";
}

TEST_F(FieldInput, ThePointerTurnsRedOverACharacterItMayStrike) {
  CellHuman* monster = Monster();
  SCursor* cursor = scene->ControlContainer->cursor;
  cursor->SetVisible(1);
  cursor->sprite.textureIndex = -1;  // no cursor picture here: a plain quad stands for it
  // The colour of the cursor's quad, drawn last over the UI.
  const auto drawnCursor = [&] {
    // Earlier draws are dropped first, so the last entry afterwards is from this pass. With
    // nothing drawn the result is 0.
    system.ClearDraws();
    scene->ControlContainer->BuildDrawLayers();
    objects->RenderUI();
    return system.Draws().empty() ? 0u : Vertex(system.Draws().back(), 0).colour;
  };
  const uint32_t plain = drawnCursor();
  struct Case {
    const char* what;
    uint32_t outline;
    bool hovered;
    int x;
    bool red;
  };
  // The red case comes back after the others, which shows that the shape is worked out anew at
  // each move and does not stick either way. Each case has its own x, so the pointer really moves.
  const Case cases[] = {
      {"a monster outlined red", 0x88FF0000, true, 400, true},
      {"a merchant outlined green", 0x8800FF00, true, 401, false},
      {"nothing under the cursor", 0x88FF0000, false, 402, false},
      {"the monster again", 0x88FF0000, true, 403, true},
      {"outside the view", 0x88FF0000, true, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    monster->BodyColor = c.outline;
    scene->Targets[0] = c.hovered ? monster : nullptr;
    // The colour follows from the pointer's move, so this event has to come after the outline and
    // the hovered target are set.
    scene->OnMouseEvent(512, 0, c.x, 300);
    EXPECT_EQ(cursor->attackShape, c.red ? 1 : 0);
    EXPECT_EQ(drawnCursor(), c.red ? 0xFFFF2020u : plain);
  }
  cursor->SetVisible(0);
}

// --- The keys. ---

TEST_F(FieldInput, NumpadMotionsFollowTheRestingStateAndSwallowTheirDigit) {
  struct Row {
    int key, state, code;  // code -1: nothing sent
  };
  // The keys are virtual key codes, 96 for numpad 0 up to 105 for numpad 9. The state decides the
  // code: 9 asks for 25 from state 24, for nothing from 26 and for 13 from 0.
  const Row rows[] = {{101, 24, 20}, {105, 24, 25}, {105, 26, -1}, {105, 0, 13},
                      {96, 24, -1},  {96, 26, 27},  {96, 0, 15},   {97, 13, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.key) + " in state " + std::to_string(row.state));
    // No request may be pending from the previous row, and the 600 ms below carry the clock past
    // the 500 ms gap between key actions.
    player->Motion = row.state, player->PendingMotionRequest = -1;
    scene->swallowNextDigit = 0;
    Step(600);
    const size_t before = Sent(PacketType::MotionRequest).size();
    // The key counts as handled even in rows where no request goes out, so the return value alone
    // does not show whether one was sent.
    EXPECT_EQ(scene->OnKeyDownEvent(row.key), 1);
    const auto sent = Sent(PacketType::MotionRequest);
    if (row.code < 0) {
      EXPECT_EQ(sent.size(), before);
      continue;
    }
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().size(), 20u);
    EXPECT_EQ(ReadI16(sent.back().data() + 12), row.code);
    EXPECT_EQ(player->PendingMotionRequest, row.code);
    EXPECT_EQ(scene->swallowNextDigit, 1);
  }
  player->Motion = 0, player->PendingMotionRequest = -1;
  scene->OnKeyDownEvent(100);
  const size_t sent = Sent(PacketType::MotionRequest).size();
  // With the pending request cleared, what the second press meets is the 500 ms gap: the clock has
  // not moved since the first.
  player->PendingMotionRequest = -1;
  scene->OnKeyDownEvent(100);
  EXPECT_EQ(Sent(PacketType::MotionRequest).size(), sent) << "within 500 ms of the last key action";
}

TEST_F(FieldInput, AnyKeyWithinSixSecondsOfTheQuitCountdownIsSwallowed) {
  const uint32_t saved = g_QuitRequestTime;
  g_QuitRequestTime = Now();
  // 5900 ms is still inside the six seconds; the 200 ms added later make 6100 and let keys
  // through.
  Step(5900);
  EXPECT_EQ(scene->OnKeyDownEvent(101), 1);
  EXPECT_TRUE(Sent(PacketType::MotionRequest).empty());
  EXPECT_EQ(scene->OnKeyDownEvent(45), 1);
  EXPECT_TRUE(Sent(PacketType::Chat).empty()) << "no time request either";
  Step(200);
  // Outside the countdown the same key returns 0 although it sends its request, so here 1 stands
  // for swallowed.
  EXPECT_EQ(scene->OnKeyDownEvent(45), 0);
  EXPECT_EQ(Sent(PacketType::Chat).size(), 1u) << "Insert asks for the time";
  g_QuitRequestTime = saved;
}

TEST_F(FieldInput, DropsOfTheCursorItemKeepASecondApart) {
  SGridControl page(0, 3, 5, 0, 0, 100, 60, 0);
  // The page, the item and the cursor's hold on it are all local to this test; the pointers to
  // them are cleared at its end.
  scene->inventoryGrids[1] = &page;
  SGridControlItem item(0, 0, new ItemData{});
  item.column = 2, item.row = 1;
  item.SetOwnerGrid(&page);
  g_SCursor->carried = &item, g_SCursor->carryState = 2;
  scene->DropCursorItem(Now());
  // 900 ms after the first drop is too soon; with the 200 ms further down it is 1100 and a drop
  // goes out again. The item stays on the cursor throughout, so the time alone decides.
  Step(900);
  scene->DropCursorItem(Now());
  const auto drops = Sent(0x272);
  ASSERT_EQ(drops.size(), 1u) << "the second drop came within the second";
  EXPECT_EQ(drops[0].size(), 32u);
  EXPECT_EQ(ReadI32(drops[0].data() + 12), 1);
  // Slots are numbered through all pages, 15 to a page and 5 to a row: page 1, row 1, column 2 is
  // slot 22.
  EXPECT_EQ(ReadI32(drops[0].data() + 16), 15 + 5 + 2) << "page 1, row 1, column 2";
  EXPECT_EQ(ReadU16(drops[0].data() + 24), 2100);
  Step(200);
  scene->DropCursorItem(Now());
  EXPECT_EQ(Sent(0x272).size(), 2u);
  g_SCursor->carried = nullptr, g_SCursor->carryState = 0;
  scene->inventoryGrids[1] = nullptr;
}

TEST_F(FieldInput, NpcClicksAskForTheirServiceOnceASecond) {
  CellHuman* trader = Monster(2103.5f, 2100.5f, 1500);
  trader->Status.KindByte = 1;
  const float point[3] = {0, -10000, 0};
  EXPECT_EQ(scene->OnObjectClick(point, Now()), 1);
  // The later time is passed in and the clock itself stays put. Both clicks answer 1, so the
  // number of packets shows that the second was held back.
  EXPECT_EQ(scene->OnObjectClick(point, Now() + 500), 1);
  const auto clicks = Sent(0x27B);
  ASSERT_EQ(clicks.size(), 1u) << "one click inside the guard";
  EXPECT_EQ(clicks[0].size(), 16u);
  EXPECT_EQ(ReadU16(clicks[0].data() + 12), 1500);
  EXPECT_EQ(scene->shopNpcId, 1500);
  Step(1500);
  // The same character with another kind asks for another service: a different packet type, the id
  // now in 32 bits, and the id kept in a field of its own.
  trader->Status.KindByte = 6;
  scene->OnObjectClick(point, Now());
  ASSERT_EQ(Sent(0x28E).size(), 1u);
  EXPECT_EQ(ReadI32(Sent(0x28E)[0].data() + 12), 1500);
  EXPECT_EQ(scene->npcInteractionValue, 1500);
}

TEST_F(FieldInput, AClickOutsideANoticeAreaReArmsTheAreaNoticeOnceItsHoldIsOver) {
  const float point[3] = {0, -10000, 0};
  // Entry 8 marks the notice as given and entry 9 is the time its hold is counted from, here one
  // second ago.
  scene->miscState[8] = 1, scene->miscState[9] = Now() - 1000;
  scene->OnObjectClick(point, Now());
  EXPECT_EQ(scene->miscState[8], 1u) << "held for 2500 ms";
  // 1000 + 1500 ms reach the hold of 2500 exactly, which already counts as over.
  Step(1500);
  scene->OnObjectClick(point, Now());
  EXPECT_EQ(scene->miscState[8], 0u);
  scene->miscState[8] = 1, scene->miscState[9] = 0;
  scene->OnObjectClick(point, Now());
  EXPECT_EQ(scene->miscState[8], 0u) << "never held";
}

TEST_F(FieldInput, AResurrectionWaitsWhileThePlayerMovesAndIsSentWhenItStands) {
  Walk(std::string(5, '6'));
  // The walk of five cells has been reported up to its end at 2105, so the player is still on its
  // way when the resurrection is asked for.
  scene->lastSentMoveEnd[0] = 2105, scene->lastSentMoveEnd[1] = 2100;
  scene->StartResurrection(5);
  EXPECT_TRUE(Sent(0x3D9).empty());
  EXPECT_EQ(scene->pendingResurrectTarget, 5) << "kept for the frame step";
  player->Motion = 0;
  // Standing is not enough by itself: the end the server knows is also brought back to the
  // player's own cell before the second call.
  scene->lastSentMoveEnd[0] = scene->lastSentMoveEnd[1] = 2100;
  // Called by hand in place of the frame step that would take up the kept target; sending it
  // clears that target.
  scene->StartResurrection(5);
  ASSERT_EQ(Sent(0x3D9).size(), 1u);
  EXPECT_EQ(ReadI32(Sent(0x3D9)[0].data() + 12), 5);
  EXPECT_EQ(scene->pendingResurrectTarget, 0);
}

TEST_F(FieldInput, TheFriendsPanelDraggedOffTheWindowIsKeptInsideAndStored) {
  // 200 wide at x 700 reaches 900, past the right edge at 800, and is moved back to 600; the top
  // at -30 is moved to 0.
  SControl panel(700, -30, 200, 100);
  scene->friendsPanel = &panel;
  // A captured control is one being dragged, so the button's release ends the drag wherever the
  // pointer is, which here is not over the panel.
  scene->ControlContainer->captured = &panel;
  scene->OnMouseEvent(kLeftUp, 0, 10, 10);
  // Both pointers lead to a panel on this test's stack and are cleared before the scene is used or
  // taken down again.
  scene->ControlContainer->captured = nullptr;
  scene->friendsPanel = nullptr;
  EXPECT_FLOAT_EQ(panel.x, 600.0f);
  EXPECT_FLOAT_EQ(panel.y, 0.0f);
  EXPECT_EQ(testsupport::ReadFile("friend_ui.ini"), "# Posicao do painel de amigos (arraste pela barra superior)\npos_x=600.0\npos_y=0.0\n");
}

}  // namespace
