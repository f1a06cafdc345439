// The field's frame step on a scripted clock over a recording connection: the music and
// zone report by place, the safe-area and area notices, the sky's day cycle and forced
// phases, the arena clock, the event timer, the settle flag, the keep-alive, and the
// countdowns of delayed actions with their sends, the return to town waiting for the hit
// points and the return question going once the player lives.
#include <cstring>
#include <string>
#include <vector>

#include "../../core/scene/SceneFixture.h"
#include "../FieldFrameFixture.h"
#include "../../characters/PartyRows.h"
#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/Weather.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/sound/MusicStream.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/render/MeshManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/CombatTune.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/layout/UIScale.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/sky/KNSky.h"
#include "platform/Clock.h"

// The tests put the player on a cell, let scripted time pass, run a frame and then read what the
// scene changed, showed or queued for sending. Place sets position and cell bits, Step runs one
// frame after the given milliseconds, Sent picks queued records by type and Notice reads the
// notice text. Some tests call a single part directly, as with this function, which takes plain
// numbers and needs no scene. Globals such as the weather, war state, skill table and tuning
// outlive a test, so a test that changes them has to put them back.
uint32_t SkyPhaseStart(uint32_t t, int phase, int current, bool fromAny, bool enabled);

namespace {

using fieldframe::FieldFrame;
using fieldframe::kNoticeBit;
using fieldframe::kTownBit;

// The rows come in pairs at the borders: x 2171 is still in zone 0 and 2172 is outside, and
// without the town bit x 2048 plays music 4 while 2047 plays 2.
TEST_F(FieldFrame, HomeZonesIncludeTheirEdgesAndTownsChooseTheirMusic) {
  ASSERT_NE(scene, nullptr);
  struct Case {
    int x, z;
    bool town;
    // Zones run from 0 to 4; 5 stands for a cell outside all of them. A town cell with zone 5 has
    // music 11.
    int zone, music;
  } const cases[] = {
      {2052, 2052, true, 0, 1},    {2171, 2163, true, 0, 1},   {2172, 2100, true, 5, 11},  {2432, 1700, true, 1, 3},
      {2460, 2000, true, 2, 1},    {3690, 3260, true, 3, 7},   {1050, 1730, true, 4, 8},   {1088, 1730, true, 5, 11},
      {1700, 1600, false, 5, 6},   {2100, 2100, false, 0, 4},  {2048, 1900, false, 5, 4},  {2047, 1900, false, 5, 2},  {2047, 1791, false, 5, 2},
      {3600, 2800, false, 5, 9},   {1500, 3400, false, 5, 7},  {2350, 3900, false, 5, 12}, {2200, 3900, false, 5, 11},
      {4000, 3300, false, 5, 6},   {3000, 3300, false, 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KNFieldScene::HomeZoneAt(c.x, c.z), c.zone) << c.x << "," << c.z;
    EXPECT_EQ(scene->SelectFieldMusic(c.x, c.z, c.town), c.music) << c.x << "," << c.z;
  }
  // The same cell in town would play music 1. The flag is global, so it goes back to 0 for the
  // tests that follow.
  g_WarState = 1;
  EXPECT_EQ(scene->SelectFieldMusic(2100, 2100, true), 10) << "the war's music everywhere";
  g_WarState = 0;
}

TEST_F(FieldFrame, ATownOfTheFirstFourZonesIsReportedOnceAndOthersNever) {
  ASSERT_NE(scene, nullptr);
  // The entry place is stored per character slot, so slot 2 is the one to be filled below.
  objects->SelectedSlotIndex = 2;
  Place(2100.5f, 2100.5f, kTownBit);
  Step();
  // The second frame on the same cell must not queue another report.
  Step();
  const auto reports = Sent(0x291);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].size(), 16u);
  EXPECT_EQ(ReadU16(reports[0].data() + 6), 77);
  // The zone number is at byte 12; this cell is in zone 0.
  EXPECT_EQ(ReadU32(reports[0].data() + 12), 0u);
  EXPECT_EQ(g_MusicState, 1);
  // The entry is kept as whole cells: 2100.5 becomes 2100.
  EXPECT_EQ(objects->ZoneEntryX[2], 2100);
  EXPECT_EQ(objects->ZoneEntryZ[2], 2100);

  // With the first report gone from the queue, the last check speaks only for the two places that
  // follow.
  socket.Queued.clear();
  Place(1050.5f, 1730.5f, kTownBit);  // home zone 4, under the town music
  Step();
  EXPECT_EQ(g_MusicState, 8);
  Place(2200.5f, 2200.5f, kTownBit);  // a town cell outside every zone
  Step();
  EXPECT_EQ(g_MusicState, 11);
  EXPECT_TRUE(Sent(0x291).empty()) << "zones 4 and 5 are not reported";
}

TEST_F(FieldFrame, TheSafeAreaNoticeShowsOnceAndItsRightEdgeIsOutside) {
  ASSERT_NE(scene, nullptr);
  std::snprintf(g_StrDef[42], kStrDefEntrySize, "Area segura");
  // Cell 2262 is the last one inside; at 2263 the area flag frameValueJ falls back to 0.
  Place(2262.5f, 1537.5f);
  Step();
  EXPECT_EQ(scene->frameValueJ, 1);
  EXPECT_EQ(Notice(), "Area segura");
  // Hidden by hand, so a repeated notice would show up as text again.
  scene->NoticePanel->SetVisible(0);
  Step();
  EXPECT_EQ(Notice(), "") << "not again while inside";
  Place(2263.5f, 1537.5f);
  Step();
  EXPECT_EQ(scene->frameValueJ, 0);
}

TEST_F(FieldFrame, TheSkyFollowsTheClockAndAForcedPhaseStopsTheCycle) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->Sky, nullptr);
  // The manager lives on this test's stack while the global points to it, so the global must be
  // cleared before the test returns.
  MeshManager meshes;  // the sky changes only with its dome
  g_MeshManager = &meshes;
  meshes.meshes[static_cast<uint32_t>(scene->Sky->type)].mesh = new KNMesh;
  // Slot 8 of the cycle: dusk, begun at its slot when the sky comes from the day.
  EXPECT_EQ(SkyPhaseStart(5'000'000, 12, 10, false, true), 4'800'000u);
  // A slot lasts 600,000 ms, so 5,000,000 lies in slot 8, which began at 8 x 600,000 = 4,800,000.
  // Coming from phase 10 or 0 the dusk counts from there and is already partly over.
  EXPECT_EQ(SkyPhaseStart(5'000'000, 12, 0, false, true), 4'800'000u);
  // From phase 1 the dusk begins at the present moment, unless the flag that accepts any earlier
  // phase is set, as in the next line.
  EXPECT_EQ(SkyPhaseStart(5'000'000, 12, 1, false, true), 5'000'000u);
  EXPECT_EQ(SkyPhaseStart(5'000'000, 12, 1, true, true), 4'800'000u) << "order byte 0";
  // With the last flag off even the right earlier phase does not reach back to the slot's start.
  EXPECT_EQ(SkyPhaseStart(5'000'000, 12, 10, false, false), 5'000'000u);

  Place(2100.5f, 2100.5f);
  scene->Sky->SetSkyState(10, 0, -1);
  timer.SetServerTime(5'000'000);
  // No time is added, so the frame sees exactly 5,000,000 and the start can be compared to the
  // millisecond.
  Step(0);
  EXPECT_EQ(scene->Sky->skyState, 12);
  EXPECT_EQ(scene->Sky->transitionStart, 4'800'000u);

  scene->frameValueE = 14;
  // Sky state 1 is the arena's; while it is set, the forced value 14 is not taken over as weather.
  scene->Sky->SetSkyState(1, 0, -1);
  Step();
  EXPECT_EQ(g_WeatherType, 0) << "the arena's sky keeps the weather";
  // Out of state 1 the same forced value goes through: it becomes the weather, brings sky 11 and
  // switches the snow on.
  scene->Sky->SetSkyState(0, 0, -1);
  Step();
  EXPECT_EQ(g_WeatherType, 14);
  EXPECT_EQ(scene->Sky->skyState, 11);
  EXPECT_NE(scene->snow2->enabled, 0);
  // Taking the forced value away does not reset g_WeatherType. It stays 14, and that alone keeps
  // the cycle from moving the sky in the next frame.
  scene->frameValueE = 0;
  timer.SetServerTime(6'100'000);  // night slot, but the weather type holds the cycle
  Step();
  EXPECT_EQ(scene->Sky->skyState, 11);
  g_WeatherType = 0;
  // The mesh made above is released while its manager still exists, and only then is the global
  // pointer cleared.
  meshes.ReleaseAll();
  g_MeshManager = nullptr;
}

TEST_F(FieldFrame, TheArenaClockStopsAtZeroAndGoesWithTheZone) {
  ASSERT_NE(scene, nullptr);
  auto* clockPanel = new SText(0, "", 0xFFFFFFFF, 0, 0, 60, 16, 0, 0, 0, 0);
  scene->ControlContainer->AddControl(clockPanel);
  scene->arenaClockPanel = clockPanel;
  Place(2100.5f, 2100.5f);
  // A start of 0 means that no arena clock runs, as the end of this test shows, so time moves on a
  // little before the start is taken.
  clock.Advance(10);
  scene->arenaClockStart = platform::timeGetTime();
  // The clock counts down from 15 minutes: 900 s less 61 whole seconds leaves 839 s, which is
  // 13:59.
  clock.Advance(61'500);
  Step(0);
  EXPECT_STREQ(clockPanel->GetText(), "[13:59]");
  // Now 961 s have passed, more than the 900 there are; the text holds at zero instead of going
  // negative.
  clock.Advance(900'000);
  Step(0);
  EXPECT_STREQ(clockPanel->GetText(), "[00:00]");
  EXPECT_EQ(clockPanel->visible, 1);
  // A zone type of -1 ends the clock: the panel is hidden and its start goes back to 0.
  g_ZoneType = -1;
  Step();
  EXPECT_EQ(clockPanel->visible, 0);
  EXPECT_EQ(scene->arenaClockStart, 0u);
  g_ZoneType = 0;
}

TEST_F(FieldFrame, TheEventTimerShowsOnlyTwoDigitMinutesAndOnlyOnEventFields) {
  ASSERT_NE(scene, nullptr);
  // A field is 128 cells wide, so this is the middle of field 1/31, one of those that show the
  // timer.
  Place(1 * 128 + 64.5f, 31 * 128 + 64.5f);
  const uint32_t now = timer.GetServerTime();
  scene->timeTextState = 1;
  // The first value is the length in seconds, the second the server time it started. 6000 s are
  // 100 minutes, three digits, so the text is written but kept hidden.
  scene->serverObjectA = 6000, scene->serverObjectB = now;
  Step(0);
  EXPECT_STREQ(scene->clockText->GetText(), "100 : 00");
  EXPECT_EQ(scene->clockText->visible, 0) << "6000 s hide it though it runs";
  // 125 s are 2 minutes and 5 seconds, both padded to two digits.
  scene->serverObjectA = 125;
  Step(0);
  EXPECT_STREQ(scene->clockText->GetText(), "02 : 05");
  EXPECT_EQ(scene->clockText->visible, 1);
  EXPECT_EQ(scene->timeTextState, 1);
  // Two seconds have passed since the start, and taking them off the lowest 32-bit value would
  // overflow in 32 bits; the timer has to count as over and stay hidden.
  scene->serverObjectA = INT32_MIN, scene->serverObjectB = now - 2000;  // a start from a hostile record
  Step(0);
  EXPECT_EQ(scene->clockText->visible, 0) << "long over";
  // This cell is in field 16/16, which is no event field: the frame hides the text and also clears
  // the timer's state.
  Place(2100.5f, 2100.5f);
  Step();
  EXPECT_EQ(scene->clockText->visible, 0);
  EXPECT_EQ(scene->timeTextState, 0);
}

TEST_F(FieldFrame, ASkillsCooldownOverItsBarIconHoldsForAnyDelayOfTheTable) {
  ASSERT_NE(scene, nullptr);
  constexpr int kSkill = 5;
  SkillDataEntry& row = g_SkillData[kSkill];
  // The row is a reference into the global table, so its old content is copied here and written
  // back at the end.
  const SkillDataEntry saved = row;
  objects->OwnCharacter.Class = 0;
  objects->OwnCharacter.Equipment[0].ItemIndex = 1;
  objects->OwnCharacter.LearnedSkills = 1u << kSkill;
  // Fills the bar with 255, so that slot 0 is the one holding a skill when the bar is rebuilt.
  std::memset(objects->SkillBar, 255, sizeof objects->SkillBar);
  objects->SkillBar[0] = kSkill;
  // The icon read below is made from the bar's slots, so the rebuild has to come after they are
  // set.
  scene->RebuildSkillBar();
  ASSERT_NE(scene->skillBarGrids[0], nullptr);
  SGridControlItem* icon = scene->skillBarGrids[0]->GetItemByOrigin(0, 0);
  ASSERT_NE(icon, nullptr);
  struct Case {
    int32_t delay;  // seconds, as the table gives it
    // The fraction is the part already waited and the seconds are the whole ones left. After 1500
    // ms of 3 s that is 0.5 and 1. A delay of 3,000,000 s is 3,000,000,000 ms, more than a signed
    // 32-bit value holds, and leaves 2,999,998 s.
    float fraction, seconds;
  } const cases[] = {{3, 0.5f, 1}, {3'000'000, 1500.0f / 3e9f, 2'999'998}};
  for (const Case& c : cases) {
    row.Delay = c.delay;
    scene->skillLastUseTime[kSkill] = timer.GetServerTime() - 1500;
    Step(0);
    EXPECT_FLOAT_EQ(icon->cooldownFraction, c.fraction) << c.delay;
    EXPECT_FLOAT_EQ(icon->cooldownSeconds, c.seconds) << c.delay;
  }
  row = saved;
}

TEST_F(FieldFrame, AnAreaNoticeIsNotRepeatedOnItsCell) {
  ASSERT_NE(scene, nullptr);
  // The doubled percent sign passes through snprintf as a single one, so the stored text is itself
  // a format with %s that the notice fills with the area's name.
  std::snprintf(g_StrDef[208], kStrDefEntrySize, "Bem-vindo a %%s");
  std::snprintf(g_StrDef[207], kStrDefEntrySize, "Nivel %%d");
  std::snprintf(g_StrDef[211], kStrDefEntrySize, "Velmora");
  auto* panel = new SPanel(0, 0, 0, 200, 40, 0, 0);
  auto* title = new SText(0, "", 0xFFFFFFFF, 0, 0, 200, 16, 0, 0, 0, 0);
  auto* line = new SText(0, "", 0xFFFFFFFF, 0, 20, 200, 16, 0, 0, 0, 0);
  // The casts give the list one element type; three different pointer types would not compile
  // here.
  for (SControl* c : {static_cast<SControl*>(panel), static_cast<SControl*>(title), static_cast<SControl*>(line)})
    scene->ControlContainer->AddControl(c);
  panel->SetVisible(0);
  scene->areaPanel = panel, scene->areaPanelTitle = title, scene->areaPanelLine = line;
  scene->Player->Motion = 0;
  scene->serverFlagByte = 255;
  // The player stands one cell off the row's own place in both directions, so the notice must
  // accept a cell near it and not just an exact match.
  Place(2117.5f, 2101.5f, kNoticeBit);  // notice row 0 (2116, 2100)
  Step();
  EXPECT_EQ(panel->visible, 1);
  EXPECT_STREQ(title->GetText(), "Bem-vindo a Velmora");
  EXPECT_STREQ(line->GetText(), "Nivel 700");
  panel->SetVisible(0);
  Step();
  Step();
  EXPECT_EQ(panel->visible, 0) << "not again while the player stays";
  // The frame here is needed: it lets the scene see the player outside the area, and after that
  // the same notice may show again.
  Place(2100.5f, 2100.5f, 0);
  Step();
  Place(2117.5f, 2101.5f, kNoticeBit);
  Step();
  EXPECT_EQ(panel->visible, 1) << "once more after leaving the area";
}

TEST_F(FieldFrame, TheFieldSettlesThreeSecondsAfterItsLoad) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  scene->FieldSettled = 0;
  scene->FieldLoadTime = timer.GetServerTime();
  // The limit itself does not count: at exactly 3000 ms the field is still unsettled, and one more
  // millisecond settles it.
  Step(3000);
  EXPECT_EQ(scene->FieldSettled, 0);
  Step(1);
  EXPECT_EQ(scene->FieldSettled, 1);
}

TEST_F(FieldFrame, OneKeepAliveGoesOutPerQuietPeriod) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  Step();
  socket.Queued.clear();
  g_LastSendTick = g_ClientTick;  // the quiet time starts now, whatever an earlier test sent
  // Exactly 250,000 ms of quiet are not enough either; the record goes out in a frame after that.
  Step(250'000);
  EXPECT_TRUE(Sent(0x3A0).empty()) << "not before 250000 ms";
  Step(100);
  ASSERT_EQ(Sent(0x3A0).size(), 1u);
  EXPECT_EQ(Sent(0x3A0)[0].size(), 12u);
  EXPECT_EQ(ReadU16(Sent(0x3A0)[0].data() + 6), 77);
  Step();
  Step(100'000);
  EXPECT_EQ(Sent(0x3A0).size(), 1u) << "sending it restarted the quiet time";
  // Together with the 100,000 ms before, this is more than 250,000 ms since the last keep-alive,
  // so a second one is due.
  Step(150'100);
  EXPECT_EQ(Sent(0x3A0).size(), 2u);
}

TEST_F(FieldFrame, UnconfirmedCountdownsVanishAtSixSecondsAndConfirmedOnesActAfterFive) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  const uint32_t now = timer.GetServerTime();
  // Five countdowns start at the same moment with none of them confirmed.
  scene->actionStamp3 = scene->actionStamp4 = scene->actionStamp5 = scene->actionStamp6 = scene->actionStamp7 = now;
  Step(5500);
  EXPECT_EQ(scene->actionStamp3, now) << "waiting for its confirmation";
  // Now 6001 ms have passed: the stamps drop to 0 and nothing is sent for them.
  Step(501);
  for (uint32_t stamp : {scene->actionStamp3, scene->actionStamp4, scene->actionStamp5, scene->actionStamp6,
                         scene->actionStamp7})
    EXPECT_EQ(stamp, 0u);
  EXPECT_TRUE(Sent(0x289).empty());
  EXPECT_TRUE(Sent(0x334).empty());

  // A confirmed respawn acts in the first frame after 5000 ms.
  scene->actionStamp3 = timer.GetServerTime();
  // This entry is the respawn's confirmation. It is set back to 0 once the request has gone out,
  // so the request is not sent twice.
  scene->delayedSendState[0] = 1;
  scene->Player->Dying = 1;
  Step(5000);
  EXPECT_TRUE(Sent(0x289).empty());
  Step(1);
  ASSERT_EQ(Sent(0x289).size(), 1u);
  EXPECT_EQ(Sent(0x289)[0].size(), 12u);
  EXPECT_EQ(scene->Player->Dying, 0);
  EXPECT_EQ(scene->delayedSendState[0], 0);

  // The relocation sends the chosen name as a "relo" command.
  std::snprintf(scene->delayedText, sizeof scene->delayedText, "Velmora");
  scene->actionStamp6 = timer.GetServerTime();
  // The relocation has its own entry and its own value, 2; the name must be in delayedText by the
  // time the countdown ends.
  scene->delayedSendState[2] = 2;
  Step(5001);
  const auto commands = Sent(0x334);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(commands[0].data() + 12), "relo");
  // The command word starts at byte 12 and its text at byte 28, which leaves 16 bytes for the word
  // with its terminator.
  EXPECT_STREQ(reinterpret_cast<const char*>(commands[0].data() + 28), "Velmora");
}

TEST_F(FieldFrame, TheRespawnCountdownShowsThePortalOnceAndTheQuitCountdownEndsTheFrame) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  auto portals = [&] {
    int n = 0;
    for (TreeNode* c = scene->EffectGroup->FirstChild; c != nullptr; c = c->NextSibling)
      n += dynamic_cast<KNSkillTownPortal*>(c) != nullptr ? 1 : 0;
    return n;
  };
  // The countdown is left unconfirmed; the portal appears while it runs and does not wait for the
  // answer.
  scene->actionStamp3 = timer.GetServerTime();
  for (int i = 0; i < 5; ++i) Step(1000);
  EXPECT_EQ(portals(), 1);
  // The scene keeps the stamp of the countdown whose portal it has shown, which is how five frames
  // of the same countdown give one portal.
  EXPECT_EQ(scene->frameValueG, scene->actionStamp3);

  std::snprintf(g_StrDef[224], kStrDefEntrySize, "Saindo em %%d");
  g_QuitRequestTime = timer.GetServerTime();
  // The time is passed in and the clock stands still, so each call picks its own moment. The
  // number shown is 5 less the whole seconds passed: 5 after 10 ms, 4 after 1010 ms.
  EXPECT_EQ(scene->RunCountdowns(timer.GetServerTime() + 10), 0);
  EXPECT_EQ(Notice(), "Saindo em 5");
  EXPECT_EQ(scene->RunCountdowns(timer.GetServerTime() + 1010), 0);
  EXPECT_EQ(Notice(), "Saindo em 4");
  // A result of 1 tells the caller to end the frame; the calls before returned 0 and let it go on.
  EXPECT_EQ(scene->RunCountdowns(timer.GetServerTime() + 5001), 1) << "the window closes";
  // A request left in this global would carry the quit countdown into the next test.
  g_QuitRequestTime = 0;
}

// The return to town waits for the server's hit points: the character that stood up does
// not die again of its 0 HP (nor ask again) meanwhile; once they came, a later 0 HP kills
// it and asks as before.
TEST_F(FieldFrame, AReturnWaitingForItsHitPointsNeitherDiesAgainNorAsksAgain) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  KNHuman& player = *scene->Player;
  player.visible = 1;  // in view: its motions play, each over in its next frame
  for (int row = 0; row < kMotions; ++row) g_AniSound[player.skinType][1][row] = 1;
  // Runs whole frames of 100 ms through the object manager, so that the character's own motions
  // advance together with the scene.
  const auto live = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(100);
      objects->FrameMove(0);
    }
  };
  // The question box serves several questions; context 11 is the return to town, so visibility
  // alone would not be enough.
  const auto asked = [&] { return scene->QuestionBox->visible != 0 && scene->QuestionBox->GetContext() == 11; };
  // The hit points are held both in the own record and in the character, and the two are set
  // together so that they never disagree.
  const auto hitPoints = [&](int32_t hp) {
    objects->OwnCharacter.Status.Hp = player.Status.Hp = hp;
  };
  live(3);  // the field puts the own look on in its first frame, while she lives
  hitPoints(0);
  live(3);
  ASSERT_EQ(player.Dying, 1);
  ASSERT_TRUE(asked()) << "the dead are asked";
  // The OK: the return goes out, the request follows five seconds later.
  scene->QuestionBox->SetVisible(0);
  scene->actionStamp3 = timer.GetServerTime();
  scene->delayedSendState[0] = 1;
  // 51 frames of 100 ms are 5100 ms, just past the five seconds after which the confirmed request
  // is sent.
  live(51);
  ASSERT_EQ(Sent(0x289).size(), 1u);
  // Six more seconds pass with the hit points still at 0, the state that would normally start the
  // dying motion and bring the question back.
  live(60);
  EXPECT_EQ(player.Dying, 0);
  // Motion 11 is dying and 12 is lying dead; neither may start while the server's answer is
  // awaited.
  EXPECT_NE(player.Motion, 11);
  EXPECT_NE(player.Motion, 12);
  EXPECT_FALSE(asked()) << "no question while the return waits";

  // A hit point record built by hand: type at byte 4, the own id 77 at byte 6 and 100 hit points
  // at byte 12. It goes straight to the character's handler.
  uint8_t points[28] = {};
  WriteU16(points + 4, 0x181);
  WriteU16(points + 6, 77);
  WriteU32(points + 12, 100);
  player.OnHpMpPacket(points);
  live(3);
  EXPECT_EQ(player.Dying, 0);
  // The arriving hit points end the waiting. From here on 0 hit points count as a death again.
  EXPECT_EQ(player.AwaitingRespawn, 0);
  EXPECT_FALSE(asked());
  hitPoints(0);
  live(3);
  EXPECT_EQ(player.Dying, 1) << "a later death is a death";
  EXPECT_TRUE(asked());
}

// A click can open the return question while the dying motion still plays; answered before
// that motion ends, it is not asked again when it does.
TEST_F(FieldFrame, AReturnAnsweredBeforeTheDyingMotionEndsIsNotAskedAgain) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  KNHuman& player = *scene->Player;
  player.visible = 1;
  for (int row = 0; row < kMotions; ++row) g_AniSound[player.skinType][1][row] = 1;
  for (int i = 0; i < 3; ++i) clock.Advance(100), objects->FrameMove(0);
  objects->OwnCharacter.Status.Hp = player.Status.Hp = 0;
  // A frame without any time passing starts the dying motion but does not finish it, which leaves
  // room for the early answer.
  objects->FrameMove(0);
  ASSERT_EQ(player.Motion, 11) << "dying";
  scene->actionStamp3 = timer.GetServerTime();
  scene->delayedSendState[0] = 1;
  // Half a second is enough for the motion to end in 12, yet far from the five seconds of the
  // return, so the countdown is still running when the question would come up.
  for (int i = 0; i < 5; ++i) clock.Advance(100), objects->FrameMove(0);
  EXPECT_EQ(player.Motion, 12) << "lying dead";
  EXPECT_FALSE(scene->QuestionBox->visible != 0 && scene->QuestionBox->GetContext() == 11);
}

// The frame step takes the return question away once the character lives (hit points and
// not dying or lying dead); other questions keep to their own rules.
TEST_F(FieldFrame, TheReturnQuestionGoesOnceThePlayerLives) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  // The question goes when three things hold together: hit points above 0, not dying, and a motion
  // other than 11 and 12. The rows break them in turn; the last one meets them with purpose 99,
  // which is another question and stays.
  const struct {
    int32_t hp;
    uint8_t dying;
    int32_t motion, purpose;
    bool shown;
  } cases[] = {
      {0, 1, 12, 11, true},    {0, 0, 1, 11, true},   {100, 1, 12, 11, true}, {100, 0, 12, 11, true},
      {100, 0, 11, 11, true},  {100, 0, 1, 11, false}, {100, 0, 14, 11, false}, {100, 0, 1, 99, true},
  };
  for (const auto& c : cases) {
    objects->OwnCharacter.Status.Hp = c.hp;
    scene->Player->Dying = c.dying;
    scene->Player->Motion = c.motion;
    // An earlier case may have hidden the box, so message, purpose and visibility are set afresh
    // for each row.
    scene->QuestionBox->SetMessage("?", c.purpose, nullptr);
    scene->QuestionBox->SetVisible(1);
    Step();
    EXPECT_EQ(scene->QuestionBox->visible != 0, c.shown)
        << "hp " << c.hp << ", dying " << int{c.dying} << ", motion " << c.motion << ", purpose " << c.purpose;
  }
}

TEST_F(FieldFrame, TheSkill99CastIsQueuedAsA72ByteRecordOfThePlayerOnItself) {
  ASSERT_NE(scene, nullptr);
  // x and z differ here, so a record with the two swapped would fail the checks.
  Place(2100.5f, 2104.5f);
  scene->actionStamp5 = timer.GetServerTime();
  // This flag is the confirmation for the countdown of actionStamp5 and is cleared when the cast
  // is queued.
  scene->delayedFlag = 1;
  Step(5001);
  const auto casts = Sent(kPacketAttackSingle);
  ASSERT_EQ(casts.size(), 1u);
  const uint8_t* p = casts[0].data();
  EXPECT_EQ(casts[0].size(), 72u);
  EXPECT_EQ(ReadU16(p + 6), 77);
  EXPECT_EQ(ReadI16(p + 34), 2100);
  EXPECT_EQ(ReadI16(p + 36), 2104);
  // The target place repeats the caster's own cell, and the target id at byte 60 is the player's
  // as well: the cast lands on the player who makes it.
  EXPECT_EQ(ReadU16(p + 38), 2100);
  EXPECT_EQ(ReadU16(p + 40), 2104);
  EXPECT_EQ(ReadU16(p + 42), 77);
  EXPECT_EQ(static_cast<int8_t>(p[46]), -1);
  EXPECT_EQ(p[47], 0) << "not local";
  EXPECT_EQ(static_cast<int32_t>(ReadU32(p + 52)), -1);
  EXPECT_EQ(ReadI16(p + 56), 99);
  EXPECT_EQ(ReadU16(p + 60), 77);
  EXPECT_EQ(static_cast<int32_t>(ReadU32(p + 64)), -1);
  EXPECT_EQ(scene->delayedFlag, 0);
}

TEST_F(FieldFrame, AnEmptyFixedSpotSpawnsNothingAndAFilledOneItsObjectOnce) {
  ASSERT_NE(scene, nullptr);
  // Unfilled spots lie at the origin, so the player stands close to them and only their item 0
  // keeps them from making an object.
  Place(10.5f, 10.5f);
  Step();
  EXPECT_EQ(objects->FindNode(15001), nullptr) << "item 0 near the origin makes nothing";
  // Object ids count up from 15001 with the spot's index, so spot 3 becomes 15004.
  scene->fixedSpots[3] = {20, 20, 412, 1};
  Step();
  ASSERT_NE(objects->FindNode(15004), nullptr);
  // The player is still near the spot; the object already there must keep a second one from being
  // made.
  Step();
  int copies = 0;
  for (TreeNode* c = scene->ObjectGroup->FirstChild; c != nullptr; c = c->NextSibling) copies += c->Id == 15004;
  EXPECT_EQ(copies, 1);
}

TEST(BuffTime, TheTextOfABuffsTimeAndEndDate) {
  // The second argument is the time left in seconds. 90,000 s are 25 hours, over a day, so the
  // text is in whole days.
  EXPECT_EQ(BuffTimeText(100, 90000, 0, 0), "1D");
  // The limits must be exceeded: exactly one day still reads as 24 hours, and exactly 600 s below
  // still reads as seconds, padded to five places, where 601 s gives minutes.
  EXPECT_EQ(BuffTimeText(100, 86400, 0, 0), "24H");
  EXPECT_EQ(BuffTimeText(100, 3601, 0, 0), "1H");
  EXPECT_EQ(BuffTimeText(100, 601, 0, 0), "10M");
  EXPECT_EQ(BuffTimeText(100, 600, 0, 0), "  600");
  EXPECT_EQ(BuffTimeText(4070123, 1, 7, 120), "10D");
}

}  // namespace

namespace {

TEST_F(FieldFrame, TheStatusDisplayShowsTheRecordsPointsWithHitPointsCapped) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->control65614, nullptr);
  ASSERT_NE(scene->control65621, nullptr);
  CharacterStatus& status = objects->OwnCharacter.Status;
  // The hit points start above their maximum and the mana below its own, so the cap shows on one
  // pair while the other passes unchanged.
  status.Hp = 150, status.MaxHp = 120, status.Mp = 35, status.MaxMp = 80;
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(status.Hp, 120) << "capped in the record";
  EXPECT_STREQ(scene->control65614->GetText(), "120");
  EXPECT_STREQ(scene->hudMaxHpText->GetText(), "/ 120");
  EXPECT_STREQ(scene->hudMpText->GetText(), "35");
  EXPECT_STREQ(scene->hudMaxMpText->GetText(), "/ 80");
  // The bar's maximum is set along with its value, so the capped 120 of 120 fills it completely.
  EXPECT_EQ(scene->control65621->GetMax(), 120);
  EXPECT_EQ(scene->control65621->GetValue(), 120);
  EXPECT_EQ(scene->hudMpBar->GetMax(), 80);
  EXPECT_EQ(scene->hudMpBar->GetValue(), 35);
}

// Without the newer status skin, every frame puts the status bars back in place and centres
// each value pair on its bar again.
TEST_F(FieldFrame, TheBuiltInStatusFrameIsLaidOutAgainEachFrame) {
  ASSERT_NE(scene->control65621, nullptr);
  ASSERT_NE(scene->control65614, nullptr);
  // The first frame lays the bars out; its text position is remembered as the right one before
  // both controls are moved away.
  Step();
  SProgressBar& bar = *scene->control65621;
  SText& hp = *scene->control65614;
  const float hpX = hp.x, hpY = hp.y;
  bar.SetPos(0, 0);
  hp.SetPos(1, 1);
  Step();
  // The bar's place is fixed in unscaled units and multiplied by the interface scale of each axis.
  EXPECT_FLOAT_EQ(bar.x, 78 * g_UIScaleX);
  EXPECT_FLOAT_EQ(bar.y, 29 * g_UIScaleY);
  EXPECT_FLOAT_EQ(hp.x, hpX);
  EXPECT_FLOAT_EQ(hp.y, hpY);
}

// The tuning file is read again after its interval, measured as a difference: a load time
// near the end of the clock's range does not make every frame read it.
TEST_F(FieldFrame, TheCombatTuneIsReadAgainOnlyAfterItsIntervalAcrossTheClocksWrap) {
  const int32_t interval = g_CombatTune.ReloadSeconds;
  // The first frame loads the tuning, so the interval and load time set below are not overwritten
  // by a first load.
  Step();
  ASSERT_EQ(g_CombatTuneLoaded, 1);
  g_CombatTune.ReloadSeconds = 1'000'000;
  g_CombatTuneLoadTime = 0xFFFF0000u;  // loaded just before the clock wraps
  // Adding the interval to the load time would wrap to 934,464, and this time is already above
  // that, so such a comparison would read the file in each frame. The unsigned difference is just
  // 16.
  timer.SetServerTime(0xFFFF0010u);
  Step();
  EXPECT_EQ(g_CombatTuneLoadTime, 0xFFFF0000u) << "16 ms after the load";
  // The sum wraps past zero, but the unsigned difference from the load time is still 1,000,000,
  // and reaching the interval is enough for a new load.
  timer.SetServerTime(0xFFFF0000u + 1'000'000u);  // past the wrap, the interval over
  Step();
  EXPECT_NE(g_CombatTuneLoadTime, 0xFFFF0000u);
  g_CombatTune.ReloadSeconds = interval;
}

// The party rows' names: red for the member chosen as the attack target, else by state;
// a member out of view, and a row in another state, keep their colour.
TEST_F(FieldFrame, PartyNamesShowTheAttackTargetRedAndTheRowStatesColours) {
  // The list made for this test replaces the scene's own, which is put back at the end.
  SListBox* kept = scene->partyList;
  SListBox* list = partyrows::MakePartyList(*scene);
  const struct {
    int32_t id, state;
    bool inView;
    // Row 500 has state 0, whose colour is white, and shows red because the target comes first.
    // Row 504 has a coloured state but no character in view, so it keeps the colour it was made
    // with.
    uint32_t expected;
  } rows[] = {{500, 0, true, 0xFFFF0000}, {501, 2, true, 0xFFAAAAFF}, {502, 0, true, 0xFFFFFFFF},
              {503, 4, true, partyrows::kRowColour}, {504, 2, false, partyrows::kRowColour}};
  std::vector<SListBoxPartyItem*> items;
  for (const auto& row : rows) {
    items.push_back(partyrows::AddPartyRow(*list, row.id, row.state));
    if (!row.inView) continue;
    // The characters are put into the group directly. An announcement would change the states of
    // the rows, and the states are what this test sets.
    auto* member = new KNHuman(scene);
    member->Id = row.id;
    scene->CharacterGroup->AddChild(member);
  }
  scene->selectedTargetId = 500;
  Step();
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->TextColor(), rows[i].expected) << rows[i].id;
  // With no target selected the row falls back to the colour of its state 0.
  scene->selectedTargetId = 0;
  Step();
  EXPECT_EQ(items[0]->TextColor(), 0xFFFFFFFFu) << "no longer the target";
  scene->partyList = kept;
}

}  // namespace
