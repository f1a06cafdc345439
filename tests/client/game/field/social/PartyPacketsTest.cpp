// The party records (members, invitations, leaving), the kill log and the explosion grid:
// each record's fields, the rows they leave, the received bytes never written, a killer
// out of view, and a grid kept to the movement window.
#include <algorithm>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "Found.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/effects/bursts/KNEffectCharge.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "platform/Clock.h"

using testsupport::Found;

namespace {

std::vector<uint8_t> Leave(int32_t memberId) {
  auto p = Record(0x37E, 16);
  WriteU32(p.data() + 12, static_cast<uint32_t>(memberId));
  return p;
}

std::vector<uint8_t> KillLog(uint16_t killer, uint16_t victim, uint32_t exp, int32_t cp) {
  auto p = Record(0x338, 32);
  WriteU32(p.data() + 12, static_cast<uint32_t>(cp));
  WriteU16(p.data() + 16, victim);
  WriteU16(p.data() + 18, killer);
  WriteU32(p.data() + 24, exp);
  return p;
}

std::vector<uint8_t> Grid(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t kind = 32) {
  auto p = Record(0x3A2, 22);
  WriteU16(p.data() + 12, static_cast<uint16_t>(x0));
  WriteU16(p.data() + 14, static_cast<uint16_t>(y0));
  WriteU16(p.data() + 16, static_cast<uint16_t>(x1));
  WriteU16(p.data() + 18, static_cast<uint16_t>(y1));
  WriteU16(p.data() + 20, kind);
  return p;
}

template <class T>
std::vector<T*> EffectsOf(const TreeNode* layer) {
  std::vector<T*> found;
  for (TreeNode* n = layer != nullptr ? layer->FirstChild : nullptr; n != nullptr; n = n->NextSibling)
    if (auto* e = dynamic_cast<T*>(n)) found.push_back(e);
  return found;
}

class PartyPackets : public FieldPackets {
protected:
  SListBox& List() { return *Found(scene->partyList); }
  SListBoxPartyItem& Row(int i) { return *Found(dynamic_cast<SListBoxPartyItem*>(List().GetItem(i))); }
  std::string ChatLine(int fromEnd) {
    SListBox& chat = *Found(scene->chatList);
    const SListBoxItem* row = chat.GetItem(chat.rowCount - 1 - fromEnd);
    return row != nullptr && row->GetText() != nullptr ? row->GetText() : "";
  }
  SControl& PartyPanel() { return *Found(scene->Control(475136)); }
};

TEST_F(PartyPackets, AMemberRowCarriesTheRecordsFieldsAndReplacesItsOldRow) {
  EXPECT_EQ(PartyPanel().visible, 0) << "hidden until a party record";
  KNHuman* ana = AddCharacter(5);
  ASSERT_EQ(Send(PartyRowRecord(0x37D, 5, "Ana", 1, 2, 70, 120)), 1);
  ASSERT_EQ(List().rowCount, 1);
  EXPECT_STREQ(Row(0).GetText(), "Ana");
  EXPECT_EQ(Row(0).memberId, 5);
  EXPECT_EQ(Row(0).secondId, 3);
  EXPECT_EQ(Row(0).partyIndex, 2);
  EXPECT_EQ(Row(0).hpGauge->GetValue(), 70);
  EXPECT_EQ(Row(0).hpGauge->GetMax(), 120);
  EXPECT_FLOAT_EQ(Row(0).width, 114);
  EXPECT_EQ(Row(0).TextColor(), 0xFFFFFFFFu);
  EXPECT_EQ(Row(0).state, 0);
  EXPECT_EQ(ana->PartyMember, 1);
  EXPECT_EQ(PartyPanel().visible, 1);
  // The same member again, now absent: one row, greyed, state 2.
  Send(PartyRowRecord(0x37D, 5, "Ana", 0));
  ASSERT_EQ(List().rowCount, 1);
  EXPECT_EQ(Row(0).state, 2);
  EXPECT_EQ(Row(0).TextColor(), 0xFFAAAAFFu);
  Send(PartyRowRecord(0x37D, 6, "Bia"));
  EXPECT_EQ(List().rowCount, 2);
  // A monster-range id never opens the panel.
  PartyPanel().SetVisible(0);
  Send(PartyRowRecord(0x37D, 1001, "Lobo"));
  EXPECT_EQ(PartyPanel().visible, 0);
}

TEST_F(PartyPackets, AnInvitationReplacesTheListAsksInTheChatAndNeverWritesTheRecord) {
  std::snprintf(g_StrDef[62], kStrDefEntrySize, "%%s convida para o grupo.");
  std::snprintf(g_StrDef[63], kStrDefEntrySize, "Clique em %%s para entrar.");
  Send(PartyRowRecord(0x37D, 6, "Bia"));
  // The panel's parts for a player without a party show until the invitation comes.
  const uint32_t noPartyParts[] = {7602193, 7602194, 7602196};
  for (uint32_t id : noPartyParts) Found(scene->Control(id))->SetVisible(1);
  auto invite = PartyRowRecord(0x37F, 5, "SixteenCharName!", 0);
  const auto before = invite;
  ASSERT_EQ(Send(invite), 1);
  EXPECT_EQ(invite, before) << "the received bytes stay as they came";
  ASSERT_EQ(List().rowCount, 1);
  EXPECT_STREQ(Row(0).GetText(), "SixteenCharName") << "15 characters";
  EXPECT_EQ(Row(0).state, 1) << "a pending invitation";
  EXPECT_FLOAT_EQ(Row(0).width, 104);
  EXPECT_EQ(PartyPanel().visible, 1);
  for (uint32_t id : noPartyParts) EXPECT_EQ(Found(scene->Control(id))->visible, 0) << id;
  // Plain chat rows without the system texts' "[Zef]> " head, 300 wide, in the invitation colour.
  EXPECT_EQ(ChatLine(1), "SixteenCharName convida para o grupo.");
  EXPECT_EQ(ChatLine(0), "Clique em SixteenCharName para entrar.");
  for (int fromEnd : {0, 1}) {
    const SListBoxItem& row = *Found(Found(scene->chatList)->GetItem(Found(scene->chatList)->rowCount - 1 - fromEnd));
    EXPECT_FLOAT_EQ(row.width, 300);
    EXPECT_EQ(row.TextColor(), 0xFFCCAAFFu);
  }
  EXPECT_TRUE(Sent(0x3AB).empty()) << "answered by the player";
  // With the automatic answer on, the answer goes out at once.
  scene->autoPartyAnswer = 1;
  KNHuman* bia = AddCharacter(6);
  Send(PartyRowRecord(0x37F, 6, "Bia", 0));
  const auto answers = Sent(0x3AB);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(ReadU16(answers[0].data()), 32);
  EXPECT_EQ(ReadU16(answers[0].data() + 6), 77) << "the own id";
  EXPECT_EQ(ReadU16(answers[0].data() + 12), 6);
  EXPECT_STREQ(reinterpret_cast<const char*>(answers[0].data() + 14), "Bia");
  EXPECT_EQ(bia->PartyMember, 1);
}

TEST_F(PartyPackets, LeavingRemovesTheRowAndTheLastOneLeftEndsTheParty) {
  KNHuman* ana = AddCharacter(5);
  KNHuman* bia = AddCharacter(6);
  scene->Player->PartyMember = 1;
  Send(PartyRowRecord(0x37D, 5, "Ana"));
  Send(PartyRowRecord(0x37D, 6, "Bia"));
  Send(PartyRowRecord(0x37D, 77, "Eu"));
  ASSERT_EQ(List().rowCount, 3);
  ASSERT_EQ(Send(Leave(6)), 1);
  EXPECT_EQ(List().rowCount, 2);
  EXPECT_EQ(bia->PartyMember, 0);
  EXPECT_EQ(ana->PartyMember, 1);
  Send(Leave(999));
  EXPECT_EQ(List().rowCount, 2) << "an unknown member changes nothing";
  // The second of two leaves: the list empties and the own mark goes.
  Send(Leave(5));
  EXPECT_EQ(List().rowCount, 0);
  EXPECT_EQ(scene->Player->PartyMember, 0);
  EXPECT_EQ(ana->PartyMember, 0);
  // A dissolved party clears every mark.
  Send(PartyRowRecord(0x37D, 5, "Ana"));
  Send(PartyRowRecord(0x37D, 6, "Bia"));
  Send(Leave(0));
  EXPECT_EQ(List().rowCount, 0);
  EXPECT_EQ(ana->PartyMember + bia->PartyMember, 0);
  // Without a list the walk goes on.
  scene->partyList = nullptr;
  EXPECT_EQ(Send(Leave(5)), 0);
}

// A frame builds its draw list before its HUD step lays the party panel out, so each record
// that changes the rows lays it out itself: else the first frame drawn with a new member
// shows the leave button where the old rows ended, over the new row. The list shows each
// 20-unit row whole, none over the next.
TEST_F(PartyPackets, TheLeaveButtonStandsUnderTheRowsAsSoonAsARecordChangesThem) {
  SListBox& list = List();
  const SControl& leave = *Found(scene->ControlContainer->FindControl(fieldcontrols::kPartyLeaveButton));
  const float pitch = list.height / static_cast<float>(list.visibleRows);
  const auto lastRowBottom = [&] {
    return list.y + static_cast<float>(list.rowCount - 1) * pitch + Row(list.rowCount - 1).height;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> record;
    int rows;
  } steps[] = {
      {"an invitation", PartyRowRecord(0x37F, 5, "Ana", 0), 1},
      {"the member it names", PartyRowRecord(0x37D, 5, "Ana"), 1},
      {"a second member", PartyRowRecord(0x37D, 6, "Bia"), 2},
      {"a third member", PartyRowRecord(0x37D, 77, "Eu"), 3},
      {"one leaves", Leave(6), 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    Send(step.record);
    ASSERT_EQ(list.rowCount, step.rows);
    EXPECT_GE(pitch, Row(0).height) << "rows as far apart as they are high";
    EXPECT_EQ(leave.visible, 1);
    EXPECT_GE(leave.y, lastRowBottom()) << "the leave button under the last row";
  }
  Send(Leave(0));
  EXPECT_EQ(leave.visible, 0) << "no party, nothing to leave";
}

TEST_F(PartyPackets, AKillShowsTheKillersGainsAndTheLogNamesOnlyAKillerInView) {
  KNHuman* wolf = AddCharacter(1001);
  objects->Cp = 100;
  ASSERT_EQ(Send(KillLog(77, 1001, 0, 90)), 1);
  EXPECT_EQ(objects->Cp, 90) << "the own kill shows its CP";
  EXPECT_EQ(wolf->Status.Hp, 0);
  EXPECT_EQ(EffectsOf<KNEffectCharge>(scene->EffectGroup).size(), 1u) << "a glow on the killer";
  // The own death with the kill-log item: a line naming the killer, or empty brackets.
  auto* data = new ItemData;
  data->ItemIndex = 3463;
  Found(scene->inventoryGrids[1])->PlaceItem(new SGridControlItem(0, 0, data), 0, 0);
  KNHuman* killer = AddCharacter(5);
  std::snprintf(killer->Name, sizeof killer->Name, "Ana");
  SListBox& log = *Found(scene->messageLogList);
  const int32_t rows = log.rowCount;
  Send(KillLog(5, 77, 0, 0));
  ASSERT_EQ(log.rowCount, rows + 1);
  const std::string named = Found(log.GetItem(log.rowCount - 1))->GetText();
  EXPECT_EQ(named.substr(11), "Killer[Ana] ");
  Send(KillLog(6, 77, 0, 0));
  ASSERT_EQ(log.rowCount, rows + 2);
  EXPECT_EQ(std::string(Found(log.GetItem(log.rowCount - 1))->GetText()).substr(11), "Killer[] ");
  platform::LocalTime at;
  at.hour = 7, at.minute = 5, at.second = 9;
  EXPECT_EQ(KillLogLine(at, "Ana"), "[07:05:09] Killer[Ana] ");
}

TEST_F(PartyPackets, TheExplosionGridPutsNineFiresOnItsPoints) {
  const TreeNode* layer = scene->EffectGroup;
  const size_t before = EffectsOf<KNSkillExplosion2>(layer).size();
  const int ox = g_MoveOriginX, oz = g_MoveOriginZ;
  ASSERT_EQ(Send(Grid(static_cast<int16_t>(ox), static_cast<int16_t>(oz), static_cast<int16_t>(ox + 10),
                      static_cast<int16_t>(oz + 7))), 1);
  const auto fires = EffectsOf<KNSkillExplosion2>(layer);
  ASSERT_EQ(fires.size() - before, 9u);
  Send(Grid(static_cast<int16_t>(ox), static_cast<int16_t>(oz), static_cast<int16_t>(ox + 10),
            static_cast<int16_t>(oz + 7), 31));
  Send(Grid(static_cast<int16_t>(ox + 10), static_cast<int16_t>(oz), static_cast<int16_t>(ox), static_cast<int16_t>(oz + 7)));
  EXPECT_EQ(EffectsOf<KNSkillExplosion2>(layer).size(), fires.size()) << "another kind, a turned rectangle";
  // The whole i16 range asks for millions of fires; only the window's are made.
  Send(Grid(-32768, -32768, 32767, 32767));
  EXPECT_LE(EffectsOf<KNSkillExplosion2>(layer).size() - fires.size(), size_t{64 * 86});
}

TEST(ExplosionGridRules, PointsKeepTheirPhaseAndStayInsideTheWindow) {
  const struct {
    int x0, y0, x1, y1, originX, originZ;
    ExplosionGrid want;
  } cases[] = {
      {0, 0, 10, 7, 0, 0, {1, 10, 0, 7}},               // x 1, 5, 9; y 0, 3, 6
      {-100, -100, 10, 7, 0, 0, {1, 10, -1, 7}},         // -99 + 4k first reaches the window at 1; row -1 reads row 0
      {0, 0, 1000, 1000, 100, 200, {101, 256 + 100, 201, 255 + 200}},
      {5, 5, 4, 9, 0, 0, {0, 0, 0, 0}},                  // x0 > x1: none
  };
  for (const auto& c : cases) {
    const ExplosionGrid g = ClipExplosionGrid(c.x0, c.y0, c.x1, c.y1, c.originX, c.originZ);
    EXPECT_EQ(g.xStart, c.want.xStart) << c.x0 << "," << c.y0;
    EXPECT_EQ(g.xEnd, c.want.xEnd);
    EXPECT_EQ(g.yStart, c.want.yStart);
    EXPECT_EQ(g.yEnd, c.want.yEnd);
  }
}

}  // namespace
