// The player menu's requests (party, duel, trade, guild, friend), the party and friends
// lists' clicks and the trade accept toggle: the records they send and the refusals.
#include <string>

#include "../FieldPacketsFixture.h"
#include "Found.h"
#include "game/core/data/GameTables.h"
#include "game/core/input/EventTranslator.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"

using testsupport::Found;

namespace {

// Feeds control IDs to the scene as the interface would and checks the records queued, the notice
// shown and the menu target left behind. The fixture puts one other player, Ana with ID 5, two
// units from the player and aims the menu at her. Actions that finish clear that target, so a test
// aims again before the next one. Server records sent into the scene set up invitations and
// requests, and the scripted clock drives the rules that depend on time.
class SocialControls : public FieldPackets {
protected:
  SocialControls() {
    // Each notice text carries its own entry number, so a test can tell from the text which
    // refusal was shown.
    for (int entry : {35, 41, 155, 156, 364, 365, 366, 367}) std::snprintf(g_StrDef[entry], kStrDefEntrySize, "aviso %d", entry);
    ana = AddCharacter(5);
    std::snprintf(ana->Name, sizeof ana->Name, "Ana");
    ana->x = scene->Player->x + 2, ana->z = scene->Player->z;
    scene->Player->Status.Hp = 100;
    scene->Player->Motion = 0;  // standing, not lying dead
    std::snprintf(scene->Player->Name, sizeof scene->Player->Name, "Eu");
    scene->menuTargetId = scene->menuTargetValue = 5;
    // Drops whatever the setup queued, so the counts in the tests start from nothing.
    socket.Queued.clear();
  }
  // Gives an empty string while the panel is hidden, even if its label still holds an older text.
  std::string Notice() {
    const SText* label = Found(scene->NoticePanel)->label;
    return label != nullptr && label->GetText() != nullptr && scene->NoticePanel->visible != 0 ? label->GetText() : "";
  }
  int Control(uint32_t id, int code = 0) { return scene->OnControlEvent(id, code); }
  // Sets both target fields, since a finished request zeroes both.
  void Aim() { scene->menuTargetId = scene->menuTargetValue = 5; }
  KNHuman* ana = nullptr;
};

TEST_F(SocialControls, GrupoSendsTheJoinRecordOnlyForAnUnmarkedLivingPair) {
  EXPECT_EQ(Control(641), 0);
  // Sent takes the matching records out of the queue: the later checks for an empty result work
  // without clearing it in between.
  const auto joins = Sent(0x37F);
  ASSERT_EQ(joins.size(), 1u);
  const auto& p = joins[0];
  EXPECT_EQ(p.size(), 44u);
  EXPECT_EQ(ReadU16(p.data() + 18), 100);
  EXPECT_EQ(ReadU16(p.data() + 20), scene->Player->Id);
  EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + 22), "Eu");
  EXPECT_EQ(ReadU32(p.data() + 40), 5u);
  EXPECT_EQ(scene->menuTargetValue, 0);
  EXPECT_EQ(scene->menuTargetId, 0);
  // A member already, a dead player, a pending invitation: nothing goes.
  Aim();
  // The mark alone stops the request, and the menu still closes.
  ana->PartyMember = 1;
  Control(641);
  EXPECT_TRUE(Sent(0x37F).empty());
  EXPECT_EQ(scene->menuTargetId, 0);
  ana->PartyMember = 0;
  Aim();
  // An invitation from another player, ID 6, is now waiting, so the request to Ana is refused with
  // notice 156 although she is unmarked again.
  Send(PartyRowRecord(0x37F, 6, "Bia", 0));
  Control(641);
  EXPECT_TRUE(Sent(0x37F).empty());
  EXPECT_EQ(Notice(), "aviso 156");
}

// Control 639 sends sub-code 0, and 621 to 623 send 1 to 3. The target sits at offset 12 and the
// sub-code at 16.
TEST_F(SocialControls, DuelPicksSendTheMenuActionWithTheirSubCode) {
  const struct {
    uint32_t control;
    uint32_t subCode;
  } cases[] = {{639, 0}, {621, 1}, {622, 2}, {623, 3}};
  for (const auto& c : cases) {
    Aim();
    Control(c.control);
    const auto sent = Sent(0x39F);
    ASSERT_EQ(sent.size(), 1u) << c.control;
    EXPECT_EQ(sent[0].size(), 20u);
    EXPECT_EQ(ReadU32(sent[0].data() + 12), 5u);
    EXPECT_EQ(ReadU32(sent[0].data() + 16), c.subCode);
    EXPECT_EQ(scene->menuTargetId, 0) << "the menu closes";
  }
  // The last pick of the loop cleared the target, so this click has nobody to name.
  Control(639);
  EXPECT_TRUE(Sent(0x39F).empty()) << "without a target";
}

TEST_F(SocialControls, TradeAsksOnlyNearEnoughAndOutsideTheNoTradeArea) {
  Control(643);
  const auto sent = Sent(0x383);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 156u);
  EXPECT_EQ(ReadU16(sent[0].data() + 154), 5);
  EXPECT_EQ(ReadU16(sent[0].data() + 6), 77);
  // Too far: nothing, and the menu keeps its target.
  Aim();
  ana->x = scene->Player->x + 500;
  Control(643);
  EXPECT_TRUE(Sent(0x383).empty());
  EXPECT_EQ(scene->menuTargetId, 5);
  // Inside the no-trade area: nothing, the target dropped.
  ana->x = 2620, ana->z = 1720;
  // The two stand one unit apart, so distance cannot be the cause of this refusal. The target is
  // still 5 because the refusal for distance kept it.
  scene->Player->x = 2621, scene->Player->z = 1720;
  Control(643);
  EXPECT_TRUE(Sent(0x383).empty());
  EXPECT_EQ(scene->menuTargetId, 0);
}

TEST_F(SocialControls, TheTradeAcceptTogglesAtMostEveryTwoSeconds) {
  clock.Advance(5000);
  Control(617);
  auto sent = Sent(0x383);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][152], 1);
  clock.Advance(1500);
  Control(617);
  EXPECT_TRUE(Sent(0x383).empty());
  EXPECT_EQ(Notice(), "aviso 41");
  // Now 3000 ms after the accepted toggle but only 1500 ms after the refused one, and the click is
  // refused again.
  clock.Advance(1500);
  Control(617);
  EXPECT_TRUE(Sent(0x383).empty()) << "the refused toggle restarted the wait";
  clock.Advance(2000);
  Control(617);
  sent = Sent(0x383);
  ASSERT_EQ(sent.size(), 1u);
  // The first toggle sent 1 and this one sends 0, so the two refused clicks between them did not
  // flip the state.
  EXPECT_EQ(sent[0][152], 0) << "flipped back";
}

// Control 912 needs 1,000,000 gold and a target without a guild. Controls 913 to 915 need
// 50,000,000 and a target in the player's guild 7: guilds 0 and 8 are refused, and so is rank 4
// for 915. One coin short gives notice 155. The last case passes without a notice, yet this click
// sends no 0x3D5.
TEST_F(SocialControls, GuildRecruitAndSubGuildsNeedTheirGold) {
  const struct {
    uint32_t control;
    int32_t gold;
    uint16_t guild;
    int16_t rank;
    const char* notice;
    bool sent;
  } cases[] = {
      {912, 999999, 0, 0, "aviso 155", false},  {912, 1000000, 0, 0, "", true},
      {912, 5000000, 9, 0, "aviso 364", false}, {913, 60000000, 0, 0, "aviso 367", false},
      {914, 60000000, 8, 0, "aviso 365", false}, {915, 60000000, 7, 4, "aviso 366", false},
      {913, 49999999, 7, 0, "aviso 155", false}, {913, 50000000, 7, 0, "", false},
  };
  scene->Player->GuildId = 7;
  for (const auto& c : cases) {
    Aim();
    // Hides the notice of the case before; otherwise the cases that expect no notice would read
    // the old one.
    Found(scene->NoticePanel)->SetVisible(0);
    objects->OwnCharacter.Gold = c.gold;
    ana->GuildId = c.guild, ana->GuildRank = c.rank;
    Control(c.control);
    EXPECT_EQ(Notice(), c.notice) << c.control << " with " << c.gold;
    EXPECT_EQ(Sent(0x3D5).size(), c.sent ? 1u : 0u) << c.control << " with " << c.gold;
  }
}

TEST_F(SocialControls, FriendRowsWhisperOpenAPrivateLineOnAQuickSecondClickAndAcceptARequest) {
  std::snprintf(scene->friendRecords[0], 16, "Ana");
  scene->friendListState[0] = 1;
  // The rows are built from the friend records, so the name and state are written before this
  // call.
  scene->RefreshFriendList();
  clock.Advance(10000);
  Control(7602202, 0);
  EXPECT_STREQ(scene->whisperName, "Ana") << "one click: the whisper name";
  clock.Advance(700);
  Control(7602202, 0);
  auto& line = *Found(dynamic_cast<SEditableText*>(scene->control65671));
  EXPECT_STRNE(line.GetText(), "/Ana ") << "too slow";
  clock.Advance(300);
  // Each click restarts the measure: this one comes 300 ms after the second click, though 1000 ms
  // after the first.
  Control(7602202, 0);
  EXPECT_STREQ(line.GetText(), "/Ana ") << "within 500 ms";
  // A pending request accepted from its blinking row.
  auto request = Record(0x90C, 36);
  WriteU32(request.data() + 12, 6);
  std::memcpy(request.data() + 16, "Bia", 3);
  Send(request);
  socket.Queued.clear();
  // The same control and row as the whisper clicks, but with a request pending the click answers
  // it: the value at offset 12 is 3, against 1 when the menu asks.
  Control(7602202, 0);
  const auto sent = Sent(0x906);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ReadU32(sent[0].data() + 12), 3u);
  EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].data() + 16), "Bia");
  EXPECT_EQ(scene->pendingFriendRequest, 0);
  // The menu's "Amigo" asks the target.
  Aim();
  Control(7602203);
  const auto asked = Sent(0x906);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(ReadU32(asked[0].data() + 12), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(asked[0].data() + 16), "Ana");
}

TEST_F(SocialControls, PartyRowsAnswerAnInvitationSelectAMemberAndLeave) {
  Send(PartyRowRecord(0x37F, 5, "Ana", 0));
  socket.Queued.clear();
  Control(475138, 0);
  const auto answers = Sent(0x3AB);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(ReadU16(answers[0].data() + 12), 5);
  EXPECT_STREQ(reinterpret_cast<const char*>(answers[0].data() + 14), "Ana");
  // The mark is set by the answer itself, before the member record arrives.
  EXPECT_EQ(ana->PartyMember, 1);
  Send(PartyRowRecord(0x37D, 5, "Ana"));
  // The click is the same as the one that answered; after the member record the row holds a
  // member, so it selects.
  Control(475138, 0);
  EXPECT_EQ(scene->selectedTargetId, 5) << "a member row selects the member";
  Control(475139);
  const auto leaves = Sent(0x37E);
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0].size(), 16u);
  EXPECT_EQ(ReadU32(leaves[0].data() + 12), 0u);
  EXPECT_EQ(Found(scene->Control(475136))->visible, 0);
}

// One click on an invitation row reaches the party list twice (the button's release comes
// as the window's message and from the input poll): the invitation is answered once, and
// answered again only when it comes again.
TEST_F(SocialControls, AnInvitationIsAnsweredOnceHoweverOftenItsRowIsClicked) {
  Send(PartyRowRecord(0x37F, 5, "Ana", 0));
  socket.Queued.clear();
  Control(475138, 0);
  Control(475138, 0);
  EXPECT_EQ(Sent(0x3AB).size(), 1u);
  // The same player and name again: the arrival of the record makes the row answerable once more,
  // not a change of inviter.
  Send(PartyRowRecord(0x37F, 5, "Ana", 0));
  socket.Queued.clear();
  Control(475138, 0);
  Control(475138, 0);
  EXPECT_EQ(Sent(0x3AB).size(), 1u) << "a new invitation";
}

}  // namespace
