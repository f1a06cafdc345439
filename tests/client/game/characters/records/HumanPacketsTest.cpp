// The character's packet slot: the guard and the routing of the move kinds, the leave
// sequences, points and heals, the challenge texts, the affect switches with the "day"
// request, the inventory reload, the record update's emptied skill-bar slots and the trade
// cancel, each offered through the object manager as the connection offers them; and every
// record cut one byte short changing nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../CharacterFixture.h"
#include "../PartyRows.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/render/KNFont3.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

using character_testing::CharacterFixture;

// Every record in these tests starts here: `size` bytes, all zero, with a header that states that
// same size. A field a test does not write therefore reads as zero, and a record made one byte
// short also declares itself one byte short.
std::vector<uint8_t> Record(uint16_t type, uint16_t id, size_t size) {
  std::vector<uint8_t> r(size, 0);
  PacketHeader h;
  h.Size = static_cast<uint16_t>(size);
  h.Type = type;
  h.ID = id;
  h.Write(r.data());
  return r;
}

// A move record from cell (100, 100), where the tests' characters stand, without digits.
std::vector<uint8_t> Move(uint16_t id, int32_t kind, uint16_t destX, uint16_t destZ, uint16_t type = 0x36C) {
  // Start cell at bytes 12 and 14, kind at 16, destination at 48 and 50. Whatever is not written
  // stays zero, which is what leaves the digits an empty string.
  std::vector<uint8_t> r = Record(type, id, 56);
  WriteU16(r.data() + 12, 100), WriteU16(r.data() + 14, 100);
  WriteU32(r.data() + 16, static_cast<uint32_t>(kind));
  WriteU32(r.data() + 20, 2);
  WriteU16(r.data() + 48, destX), WriteU16(r.data() + 50, destZ);
  return r;
}

// Looks only at the direct children of the group, not deeper. Children already marked Removed are
// skipped although they still hang in the list, and a null group counts as 0. The default
// predicate accepts every T.
template <class T>
int CountIn(TreeNode* group, const std::function<bool(const T&)>& match = [](const T&) { return true; }) {
  int n = 0;
  for (TreeNode* c = group != nullptr ? group->FirstChild : nullptr; c != nullptr; c = c->NextSibling)
    if (auto* t = dynamic_cast<T*>(c); t != nullptr && !t->Removed && match(*t)) ++n;
  return n;
}

// Puts a recording connection in place of the packet socket, so whatever the character sends can
// be read from connection.Queued, and replaces two entries of the string table with texts whose
// filled-in result the tests can search for.
class HumanPackets : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    g_PacketSocket = &connection;
    // Copied into std::string first, because the next two lines overwrite the table's own buffers
    // and TearDown needs the old texts.
    savedStrings[0] = g_StrDef[153], savedStrings[1] = g_StrDef[64];
    // The entry is itself a format with two places for text. The doubled percent signs shrink to
    // one here, so the table ends up holding "%s challenges you: %s".
    std::snprintf(g_StrDef[153], sizeof g_StrDef[153], "%%s challenges you: %%s");
    std::snprintf(g_StrDef[64], sizeof g_StrDef[64], "%%s (level %%s) asks to trade");
  }
  void TearDown() override {
    // The saved text goes through "%s" instead of serving as the format, since it may contain
    // percent signs of its own that must come back unchanged.
    std::snprintf(g_StrDef[153], sizeof g_StrDef[153], "%s", savedStrings[0].c_str());
    std::snprintf(g_StrDef[64], sizeof g_StrDef[64], "%s", savedStrings[1].c_str());
    g_PacketSocket = nullptr;
    CharacterFixture::TearDown();
  }
  KNHuman* Placed(int32_t id, float px = 100.5f, float pz = 100.5f) { return StandingHuman(id, px, pz); }
  // The local player is known in two places, the scene's Player pointer and the object manager's
  // OwnObjectId. Both are set to the same character so that they cannot disagree.
  KNHuman* OwnPlayer(int32_t id = 7) {
    KNHuman* h = Placed(id);
    scene->Player = h;
    objects->OwnObjectId = id;
    return h;
  }
  // Takes the whole path through the object manager, which finds the character for the record.
  // Needed wherever several characters compete for one id.
  void Offer(std::vector<uint8_t>& r) { objects->OnPacketEvent(PacketTypeField(r.data()), r.data()); }
  // Calls the character directly and passes 0 as the kind for every record, so the routing these
  // tests see can only come from the type in the record's header.
  int Send(KNHuman* h, std::vector<uint8_t>& r) { return h->OnPacketEvent(0, r.data()); }
  // The id is set before the control joins the container. Some tests hand over their controls by
  // id alone (576, 601, 603, 617), without any scene field pointing at them.
  template <class T>
  T* AddControl(T* control, uint32_t id) {
    control->SetControlID(id);
    scene->ControlContainer->AddControl(control);
    return control;
  }

  RecordingConnection connection;
  std::string savedStrings[2];
};

// A return of 0 means the record was not taken. Another id, a null packet and an unknown type must
// each give 0.
TEST_F(HumanPackets, TheGuardPassesOnlyRecordsForALiveCharacterOfThatId) {
  KNHuman* h = Placed(500);
  std::vector<uint8_t> leave = Record(PacketType::HumanLeave, 501, 16);
  EXPECT_EQ(Send(h, leave), 0) << "another id";
  EXPECT_EQ(h->OnPacketEvent(0, nullptr), 0);
  std::vector<uint8_t> unknown = Record(0x999, 500, 64);
  EXPECT_EQ(Send(h, unknown), 0) << "a type outside the switch";

  // A removed character passes its record on to the next one with the same id.
  KNHuman* twin = Placed(500);
  // The id is written again after the removal, so the twin still matches the record. Its being
  // removed is then the only reason left for it to refuse.
  twin->BeginRemoval();
  twin->Id = 500;  // as a reused id would stand
  std::vector<uint8_t> first = Record(PacketType::HumanLeave, 500, 16);
  Offer(first);
  EXPECT_EQ(twin->LeaveKind, -1) << "the removed one takes nothing";
  // The record's kind field was never written and is 0, while an untouched character has LeaveKind
  // -1, so 0 here proves that the record arrived.
  EXPECT_EQ(h->LeaveKind, 0) << "the live one took the first notice";
}

TEST_F(HumanPackets, MoveKindsRouteToWalkJumpSpecialOrNothing) {
  struct Case {
    int32_t kind;
    bool jumps, placedAtOnce, routed;
  };
  // Kind -1 is consumed without any movement, 0 and 2 set up a route, 7 starts a jump, and 1, 3, 6
  // and 8 put the character at the destination within the call itself.
  const Case cases[] = {{-1, false, false, false}, {0, false, false, true}, {2, false, false, true},
                        {7, true, false, false},    {1, false, true, false},  {3, false, true, false},
                        {6, false, true, false},    {8, false, true, false}};
  for (const Case& c : cases) {
    // Each case gets its own id, from 600 for kind -1 to 609 for kind 8, because the characters of
    // earlier cases are still in the scene.
    KNHuman* h = Placed(600 + c.kind + 1);
    std::vector<uint8_t> r = Move(static_cast<uint16_t>(h->Id), c.kind, 103, 100);
    EXPECT_EQ(Send(h, r), 1) << c.kind;
    EXPECT_EQ(h->JumpActive != 0, c.jumps) << c.kind;
    // The character starts at 100.5 and no frame step runs, so an x beyond 103 can only come from
    // being placed there directly.
    EXPECT_EQ(h->x > 103.0f, c.placedAtOnce) << c.kind;
    // DestCellX alone does not prove a route, because a jump sets it as well (the next test relies
    // on that). The other two outcomes are therefore excluded first.
    EXPECT_EQ(h->DestCellX == 103 && !c.placedAtOnce && !c.jumps, c.routed) << c.kind;
  }
}

TEST_F(HumanPackets, PositionsAbove5000AreLoggedAndStillApplied) {
  KNHuman* h = Placed(501);
  // Exactly 5000 is still within the limit and logs nothing; 5001 is the first value that does.
  // The jump kind is used because it takes over the destination cell at once, with no route to
  // plan.
  std::vector<uint8_t> atLimit = Move(501, 7, 5000, 100);
  EXPECT_EQ(Send(h, atLimit), 1);
  EXPECT_EQ(LogCount("Error Position"), 0u);
  std::vector<uint8_t> beyond = Move(501, 7, 5001, 100);
  EXPECT_EQ(Send(h, beyond), 1);
  EXPECT_EQ(LogCount("Error Position [X:5001 Y:100] MSG Type : 0x36C"), 1u);
  EXPECT_EQ(h->DestCellX, 5001) << "processed all the same";
}

TEST_F(HumanPackets, LeaveKindsMarkKillOrRemove) {
  struct Case {
    int32_t first, second;
    bool goneAfterFirst, goneAfterSecond, dead;
  };
  // Kinds 0 and 2 only mark the character, and a second record of a different kind removes it.
  // Kind 1 kills, and the body stays even after a second record. Kind 5 removes at once, so the
  // second step is skipped for that row and its goneAfterSecond is not checked.
  const Case cases[] = {
      {0, 5, false, true, false}, {2, 0, false, true, false}, {1, 1, false, false, true}, {5, 0, true, true, false}};
  for (const Case& c : cases) {
    // The same id in every case does no harm, because Send addresses this one character and does
    // not search by id.
    KNHuman* h = Placed(700);
    std::vector<uint8_t> r = Record(PacketType::HumanLeave, 700, 16);
    WriteU32(r.data() + 12, static_cast<uint32_t>(c.first));
    Send(h, r);
    EXPECT_EQ(h->IsRemoved(), c.goneAfterFirst) << c.first;
    if (!h->IsRemoved()) {
      WriteU32(r.data() + 12, static_cast<uint32_t>(c.second));
      Send(h, r);
      EXPECT_EQ(h->IsRemoved(), c.goneAfterSecond) << c.first << " then " << c.second;
    }
    EXPECT_EQ(h->Dying == 1, c.dead) << c.first;
  }
}

// A party member's leave record: in a party of three its row turns grey by its state (a
// row in another state keeps its colour) and its marks go; the last member ends the party.
// The grey is drawn as every text is: dimmed at the brightness in force (70 darkens it), the
// same before and after the texts are rebuilt for a new interface scale.
TEST_F(HumanPackets, ALeavingPartyMemberGreysItsRowOrEndsALastRowParty) {
  SListBox* list = partyrows::MakePartyList(*scene);
  KNHuman* own = Placed(77);
  scene->Player = own;
  const int32_t savedBrightness = g_GammaBrightness;
  g_GammaBrightness = 70;
  // State 2 turns into 4 and state 0 into 3, both grey. State 1 stays 1 and keeps the normal row
  // colour.
  const struct {
    int32_t state, greyState;
    uint32_t colour;
  } rows[] = {{2, 4, 0xFF777777}, {0, 3, 0xFF777777}, {1, 1, partyrows::kRowColour}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.state);
    list->Clear();
    // Only the middle row, the one for 701, gets the state under test. Its neighbours stay at 0,
    // so a change to the wrong row would show.
    for (int32_t id : {700, 701, 702}) partyrows::AddPartyRow(*list, id, id == 701 ? row.state : 0);
    own->PartyMember = 1;
    KNHuman* member = Placed(701);
    member->PartyMember = 1;
    member->SetMinimapMarker(0xAAFFFF00);
    std::vector<uint8_t> leave = Record(PacketType::HumanLeave, 701, 16);
    Send(member, leave);
    auto* item = dynamic_cast<SListBoxPartyItem*>(list->GetItem(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->state, row.greyState);
    EXPECT_EQ(item->TextColor(), row.colour);
    if (row.greyState != row.state) {
      // TextColor() still gives the undimmed 0x77, while the font holds the dimmed 0x59, that is
      // 119 against 89. A rebuild has to start from the undimmed value again; dimming the stored
      // 0x59 a second time would end up darker.
      EXPECT_EQ(item->fonts[0].textColour, 0xFF595959u) << "the grey it is drawn in";
      KNFont2::RebuildAll();
      EXPECT_EQ(item->fonts[0].textColour, 0xFF595959u) << "the grey it is drawn in after a rebuild";
    }
    EXPECT_EQ(dynamic_cast<SListBoxPartyItem*>(list->GetItem(0))->state, 0) << "only the member's row";
    EXPECT_EQ(member->PartyMember, 0);
    EXPECT_EQ(member->MinimapMarker, nullptr);
    // The row is greyed, not deleted: the list keeps its three rows and the player's own party
    // goes on.
    EXPECT_EQ(list->rowCount, 3);
    EXPECT_EQ(own->PartyMember, 1);
  }
  g_GammaBrightness = savedBrightness;
  // The last member of a one-row list: the party is over for the player too.
  list->Clear();
  // Now the leaving member has the only row. own->PartyMember is still 1 from the loop above, so
  // finding it 0 at the end shows that this record ended the party.
  partyrows::AddPartyRow(*list, 703, 0);
  KNHuman* last = Placed(703);
  last->PartyMember = 1;
  last->SetMinimapMarker(0xAAFFFF00);
  std::vector<uint8_t> leave = Record(PacketType::HumanLeave, 703, 16);
  Send(last, leave);
  EXPECT_EQ(list->rowCount, 0);
  EXPECT_EQ(last->PartyMember, 0);
  EXPECT_EQ(last->MinimapMarker, nullptr);
  EXPECT_EQ(own->PartyMember, 0);
  scene->Player = nullptr;
}

TEST_F(HumanPackets, ALeaveThroughAPortalShowsItsColumnUnlessConcealed) {
  std::vector<uint8_t> r = Record(PacketType::HumanLeave, 0, 16);
  WriteU32(r.data() + 12, 5);
  // The two ids get different columns: one of kind 1 and one of kind 3, each counted once below.
  for (int32_t id : {12, 1500}) {
    KNHuman* h = Placed(id);
    // Bytes 6 and 7 hold the id in the header. Rewriting them lets one record pass the guard of
    // each character in turn.
    WriteU16(r.data() + 6, static_cast<uint16_t>(id));
    Send(h, r);
    EXPECT_TRUE(h->IsRemoved());
  }
  EXPECT_EQ(CountIn<KNSkillTownPortal>(scene->EffectGroup, [](const KNSkillTownPortal& p) { return p.kind == 1; }), 1);
  EXPECT_EQ(CountIn<KNSkillTownPortal>(scene->EffectGroup, [](const KNSkillTownPortal& p) { return p.kind == 3; }), 1);

  KNHuman* hidden = Placed(13);
  hidden->Concealed = 1;
  WriteU16(r.data() + 6, 13);
  Send(hidden, r);
  EXPECT_TRUE(hidden->IsRemoved());
  // The two columns from the loop are still in the group, so a count of 2 means that this leave
  // added none.
  EXPECT_EQ(CountIn<KNSkillTownPortal>(scene->EffectGroup), 2) << "no column for a concealed character";
}

TEST_F(HumanPackets, ALeaveWithArrivalFlashKeepsTheCharacterForTheSecondRecord) {
  KNHuman* h = Placed(14);
  h->ClassCode = 2;
  std::vector<uint8_t> r = Record(PacketType::HumanLeave, 14, 16);
  WriteU32(r.data() + 12, 2);
  Send(h, r);
  EXPECT_FALSE(h->IsRemoved());
  EXPECT_EQ(h->LeaveKind, 2);
  // The clock has not moved since the start, so the stored time lies 1000 ms ahead of the present
  // one.
  EXPECT_EQ(h->LeaveTime, character_testing::kStartTime + 1000);
  EXPECT_EQ(CountIn<KNEffectStart>(scene->EffectGroup), 1);
}

// Kind 5 removes any other character at once. The same record is sent to the local player three
// times, changing one condition each time: with HP 10 it is ignored, with HP 0 and a special item
// it is ignored too, and with HP 0 and no item it kills but does not remove.
TEST_F(HumanPackets, TheLocalPlayerOnlyDiesByALeaveRecord) {
  KNHuman* me = OwnPlayer();
  std::vector<uint8_t> r = Record(PacketType::HumanLeave, 7, 16);
  WriteU32(r.data() + 12, 5);
  me->Status.Hp = 10;
  Send(me, r);
  EXPECT_FALSE(me->IsRemoved());
  EXPECT_EQ(me->Dying, 0) << "alive: untouched";
  me->Status.Hp = 0;
  me->SpecialItemLevel = 1;
  Send(me, r);
  EXPECT_EQ(me->Dying, 0) << "a special item keeps it up";
  me->SpecialItemLevel = 0;
  Send(me, r);
  EXPECT_EQ(me->Dying, 1);
  EXPECT_FALSE(me->IsRemoved());
}

TEST_F(HumanPackets, PointsAreCappedButAHealIsNot) {
  KNHuman* me = OwnPlayer();
  me->Status.MaxHp = 100, me->Status.MaxMp = 50;
  scene->control65614 = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 90001);
  scene->hudMaxMpText = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 90002);
  std::vector<uint8_t> points = Record(PacketType::HumanPoints, 7, 28);
  // HP 150 is cut to the maximum of 100 and MP 70 to 50. The two values at bytes 20 and 24 go to
  // the scene unchanged.
  WriteU32(points.data() + 12, 150), WriteU32(points.data() + 16, 70);
  WriteU16(points.data() + 20, 33), WriteU32(points.data() + 24, 44);
  Send(me, points);
  EXPECT_EQ(me->Status.Hp, 100);
  EXPECT_EQ(me->Status.Mp, 50);
  EXPECT_EQ(objects->OwnCharacter.Status.Hp, 100) << "copied into the own record";
  EXPECT_EQ(scene->attackStatusWord, 33);
  EXPECT_EQ(scene->attackStatusValue, 44);
  EXPECT_STREQ(scene->control65614->GetText(), "100");
  EXPECT_STREQ(scene->hudMaxMpText->GetText(), "/ 50");

  std::vector<uint8_t> heal = Record(PacketType::HumanHeal, 7, 18);
  WriteU32(heal.data() + 12, 150);
  // MaxHp is still 100 here, so the 150 read back stands above the maximum.
  Send(me, heal);
  EXPECT_EQ(me->Status.Hp, 150) << "the heal's HP stands uncapped";
}

TEST_F(HumanPackets, PointsOfZeroKillAndPositivePointsStandADeadCharacterUp) {
  KNHuman* h = Placed(20);
  h->Status.MaxHp = h->Status.MaxMp = 100;
  std::vector<uint8_t> points = Record(PacketType::HumanPoints, 20, 28);
  // The body is all zero, so this record reports 0 HP. The second one differs only in its HP of
  // 30; MP stays 0 and does not keep the character down.
  Send(h, points);
  EXPECT_EQ(h->Dying, 1);
  WriteU32(points.data() + 12, 30);
  Send(h, points);
  EXPECT_EQ(h->Dying, 0);
  EXPECT_EQ(h->Motion, 14) << "stands up";
}

TEST_F(HumanPackets, AHealShowsItsNumberOnlyForANonZeroAmount) {
  // An identity view: the point (0, 0.2, 0.5) lies in the middle of an 800 x 600 screen.
  ScreenView view;
  for (int i = 0; i < 4; ++i) view.View[i][i] = view.Projection[i][i] = 1;
  view.Width = 800, view.Height = 600;
  g_ScreenView = &view;
  struct Case {
    int16_t amount;
    bool local;
    int kind;  // 2 heal, 4 a hit on the local player, 3 on another
  };
  // The sign of the amount picks heal or hit, and for a hit it matters whether the character is
  // the local player. Kind -1 stands for no number at all.
  for (const Case& c : {Case{25, false, 2}, Case{-5, true, 4}, Case{-5, false, 3}, Case{0, false, -1}}) {
    KNHuman* h = c.local ? OwnPlayer(30) : Placed(31);
    // At height -0.8 the character stands exactly one unit below the 0.2 of the point described
    // above.
    h->SetPositionAlias(0, -0.8f, 0.5f);
    std::vector<uint8_t> heal = Record(PacketType::HumanHeal, static_cast<uint16_t>(h->Id), 18);
    WriteU32(heal.data() + 12, 50);
    // The amount is a signed 16-bit value: -5 travels as 0xFFFB and must be read back as negative.
    WriteU16(heal.data() + 16, static_cast<uint16_t>(c.amount));
    Send(h, heal);
    auto* text = dynamic_cast<KNFont3*>(scene->OverlayGroup->FirstChild);
    if (c.kind < 0) {
      EXPECT_EQ(text, nullptr) << "amount 0 shows nothing";
    } else {
      ASSERT_NE(text, nullptr) << c.amount;
      EXPECT_EQ(text->kind, c.kind) << c.amount;
      // Each case reads the group's first child, so the number has to go before the next case. The
      // case with amount 0 relies on finding the group empty.
      delete text;
    }
    // HP comes from the field at byte 12 whatever the amount says: it is 50 after +25, -5 and 0
    // alike.
    EXPECT_EQ(h->Status.Hp, 50);
    h->BeginRemoval();
    // Without this the character of the second case would remain the local player while the third
    // case tests a hit on another one.
    scene->Player = nullptr;
  }
  // The view is a local variable of this test, so the global pointer must not outlive it.
  g_ScreenView = nullptr;
}

TEST_F(HumanPackets, AChallengeShowsItsModeTakenModuloFour) {
  KNHuman* target = OwnPlayer();
  KNHuman* challenger = Placed(40);
  std::memcpy(challenger->Name, "Brigand", 8);
  struct Case {
    int32_t mode;
    const char* text;
  };
  // 5 leaves 1, "5 : 5", and 3 is "All : All". Negative modes wrap round: -1 counts as 3 and -4 as
  // 0, "1 : 1". A signed remainder would give -1 for the third case and miss the list.
  for (const Case& c : {Case{5, "5 : 5"}, Case{3, "All : All"}, Case{-1, "All : All"}, Case{-4, "1 : 1"}}) {
    std::vector<uint8_t> r = Record(PacketType::BattleChallenge, 7, 20);
    WriteU32(r.data() + 12, 40), WriteU32(r.data() + 16, static_cast<uint32_t>(c.mode));
    EXPECT_EQ(Send(target, r), 1);
    // The question is spread over two lines and the break may fall anywhere, so both are joined
    // before searching.
    const std::string shown = std::string(scene->QuestionBox->line1->GetText()) + scene->QuestionBox->line2->GetText();
    EXPECT_NE(shown.find(c.text), std::string::npos) << c.mode << ": " << shown;
    EXPECT_NE(shown.find("Brigand"), std::string::npos);
    EXPECT_EQ(scene->QuestionBox->TargetId, 40);
    EXPECT_EQ(scene->QuestionBox->context, 927);
  }
  std::vector<uint8_t> unknown = Record(PacketType::BattleChallenge, 7, 20);
  // No character with id 41 exists. The record still returns 1, and TargetId, cleared first
  // because the loop left 40 in it, stays 0.
  WriteU32(unknown.data() + 12, 41);
  scene->QuestionBox->TargetId = 0;
  EXPECT_EQ(Send(target, unknown), 1) << "consumed, nobody to ask about";
  EXPECT_EQ(scene->QuestionBox->TargetId, 0);
}

TEST_F(HumanPackets, AffectRefreshSetsTheFiveSwitchesAndAsksForTheDayOnce) {
  KNHuman* me = OwnPlayer();
  // A leftover value in a slot the record leaves empty, to show that a refresh replaces the whole
  // list and does not merge into it.
  me->Affects.Words[3] = 0x1234;
  std::vector<uint8_t> r = Record(PacketType::AffectRefresh, 7, 268);
  // Each entry takes 8 bytes from byte 12 on: the affect's number in byte 0 and, for affect 8, its
  // switches in byte 2. 0x1F has the lowest five bits set.
  r[12 + 0] = 8, r[12 + 2] = 0x1F;  // slot 0: affect 8, all five switches
  Send(me, r);
  EXPECT_EQ(me->Affects.Words[0], 8 * 256 + 255);
  EXPECT_EQ(me->Affects.Words[3], 0) << "an empty entry clears its word";
  for (uint8_t s : {me->AffectFlag8, me->Affect8Bit1, me->SeeInvisible, me->Affect8Bit3, me->Affect8Bit4})
    EXPECT_EQ(s, 1);
  EXPECT_EQ(scene->affectChangeTimes[31], character_testing::kStartTime);
  ASSERT_EQ(connection.Queued.size(), 1u) << "no day counters yet: one request";
  const std::vector<uint8_t>& day = connection.Queued[0];
  EXPECT_EQ(day.size(), static_cast<size_t>(kChatCommandShortSize));
  EXPECT_EQ(ReadU16(day.data() + 4), 0x334);
  EXPECT_STREQ(reinterpret_cast<const char*>(day.data() + kChatCommandWordOffset), "day");

  // Only bit 2 remains, so SeeInvisible stays on while AffectFlag8 goes off.
  r[12 + 2] = 0x04;
  scene->dayCounters[0] = 3;  // the server answered
  Step(1000);
  Send(me, r);
  EXPECT_EQ(me->AffectFlag8, 0);
  EXPECT_EQ(me->SeeInvisible, 1);
  EXPECT_EQ(connection.Queued.size(), 1u) << "within the hour";
  // The day counter is still 3, so it is the elapsed time alone, just over an hour since the first
  // request, that brings the second one.
  timer.SetServerTime(character_testing::kStartTime + 3600001);
  Send(me, r);
  EXPECT_EQ(connection.Queued.size(), 2u) << "an hour later";
}

TEST_F(HumanPackets, InventoryReloadShowsItemsAbove40OnThePagesOnly) {
  KNHuman* me = OwnPlayer();
  // Each page has 3 x 5 = 15 cells, so four pages cover slots 0 to 59. Slot 16 is page 16 / 15 =
  // 1, cell 16 % 15 = 1.
  for (int i = 0; i < 4; ++i) scene->inventoryGrids[i] = AddControl(new SGridControl(-1, 3, 5, 0, 0, 150, 90, 0), 7000u + i);
  std::vector<uint8_t> r = Record(PacketType::InventoryReload, 7, 528);
  // 64 slots of 8 bytes start at byte 12 and end at 524, where the gold follows; together that
  // makes the 528 bytes.
  auto put = [&](int slot, int16_t index) { WriteU16(r.data() + 12 + 8 * slot, static_cast<uint16_t>(index)); };
  // 40 and 41 sit on either side of the display limit, while 60 and 63 lie past the last page.
  put(0, 40), put(1, 41), put(16, 500), put(60, 900), put(63, 901);
  WriteU32(r.data() + 524, 12345);
  Send(me, r);
  const CharacterRecord& own = objects->OwnCharacter;
  EXPECT_EQ(own.Inventory[0].ItemIndex, 40);
  EXPECT_EQ(own.Inventory[60].ItemIndex, 900) << "stored";
  EXPECT_EQ(own.Gold, 12345);
  EXPECT_EQ(scene->inventoryGrids[0]->GetItemByOrigin(0, 0), nullptr) << "index 40 is not shown";
  ASSERT_NE(scene->inventoryGrids[0]->GetItemByOrigin(1, 0), nullptr);
  ASSERT_NE(scene->inventoryGrids[1]->GetItemByOrigin(1, 0), nullptr) << "slot 16: page 1, cell 1";
  size_t shown = 0;
  for (SGridControl* page : scene->inventoryGrids) shown += page->items.size();
  EXPECT_EQ(shown, 2u) << "slots 60..63 are never shown";

  // Index 0 empties slot 1. The second reload must clear the pages before filling them, or the old
  // item would stay in its cell.
  put(1, 0);
  Send(me, r);
  EXPECT_EQ(scene->inventoryGrids[0]->GetItemByOrigin(1, 0), nullptr) << "the old items went";
}

TEST_F(HumanPackets, ARecordUpdateEmptiesForgottenSkillBarSlotsAndSendsThem) {
  KNHuman* me = OwnPlayer();
  CharacterRecord& own = objects->OwnCharacter;
  own.Class = 1;
  own.LearnedSkills = 0xFFFFFFFF;
  // 255 marks an empty slot, so only the five slots set below can change.
  std::fill(std::begin(objects->SkillBar), std::end(objects->SkillBar), uint8_t{255});
  objects->SkillBar[0] = 3;    // below 24: class 0's skill, never learned by class 1
  objects->SkillBar[1] = 103;  // bit 31, still learned
  objects->SkillBar[2] = 104;  // second bits' 12, not learned
  objects->SkillBar[3] = 30;   // not below 24: stays whatever the bits say
  objects->SkillBar[4] = 105;
  std::vector<uint8_t> r = Record(PacketType::RecordUpdate, 7, 44);
  // The player had all 32 first skill bits and the record leaves only the top one. This difference
  // is what makes the bar get checked and sent.
  WriteU32(r.data() + 24, 0x80000000u);
  WriteU32(r.data() + 40, 777);
  Send(me, r);
  EXPECT_EQ(objects->SkillBar[0], 255);
  EXPECT_EQ(objects->SkillBar[1], 103);
  EXPECT_EQ(objects->SkillBar[2], 255);
  EXPECT_EQ(objects->SkillBar[3], 30);
  ASSERT_EQ(connection.Queued.size(), 1u);
  uint8_t expected[32];
  // Encoded after the record was handled, so it describes the bar with slots 0 and 2 already
  // emptied. Only the 20 bytes after the header are compared with it; the header's type and id are
  // checked on their own.
  EncodeQuickSlots(objects->SkillBar, 1, 7, expected);
  const std::vector<uint8_t>& sent = connection.Queued[0];
  ASSERT_EQ(sent.size(), 32u);
  EXPECT_EQ(ReadU16(sent.data() + 4), 0x378);
  EXPECT_EQ(ReadU16(sent.data() + 6), 7);
  EXPECT_EQ(std::memcmp(sent.data() + 12, expected + 12, 20), 0);
  // Slot 4 lies at byte 12 + 4. Skill 105 with class 1 goes out as 105 - 12 = 93.
  EXPECT_EQ(sent[12 + 4], 105 - 12) << "wire numbering: 105..127 minus 12 x class";
  EXPECT_EQ(own.Gold, 777);

  WriteU32(r.data() + 40, 888);
  Send(me, r);
  EXPECT_EQ(connection.Queued.size(), 1u) << "unchanged bits send nothing";
  EXPECT_EQ(own.Gold, 888) << "but every other field is stored";
}

TEST_F(HumanPackets, TradeCancelClosesTheWindowWithoutSendingACancel) {
  KNHuman* me = OwnPlayer();
  SControl* window = AddControl(new SControl(0, 0, 100, 100), 576);
  window->SetVisible(1);
  // Byte 154 holds the partner's id and byte 152 the accept mark. Both must be back to zero after
  // a cancel, or a later trade would start from old values.
  WriteU16(objects->TradeBuffer + 154, 40);
  objects->TradeBuffer[152] = 1;
  std::vector<uint8_t> r = Record(PacketType::TradeCancel, 7, 12);
  Send(me, r);
  EXPECT_EQ(window->visible, 0);
  EXPECT_EQ(ReadU16(objects->TradeBuffer + 154), 0);
  EXPECT_EQ(objects->TradeBuffer[152], 0);
  EXPECT_TRUE(connection.Queued.empty());

  auto* confirm = AddControl(new SButton(-1, 0, 0, 10, 10, 0xFFFFFFFF, 0, ""), 617);
  std::vector<uint8_t> confirmed = Record(PacketType::TradeConfirmed, 7, 12);
  Send(me, confirmed);
  EXPECT_EQ(confirm->selected, 1);
  EXPECT_EQ(confirm->sprite.setEntry, 3) << "the own mark shows lit at once";
}

TEST_F(HumanPackets, ATradeRequestAsksAndAnOfferFillsTheFifteenGrids) {
  KNHuman* me = OwnPlayer();
  KNHuman* partner = Placed(41);
  std::memcpy(partner->Name, "Merchant", 9);
  // The level is stored one below the shown one: 9 appears as "level 10" in the question.
  partner->Status.Level = 9;
  AddControl(new SControl(0, 0, 100, 100), 576)->SetVisible(0);
  auto* gold = AddControl(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 10, 0, 0, 0, 0), 603);
  std::vector<SGridControl*> grids;
  for (int i = 0; i < 15; ++i) grids.push_back(AddControl(new SGridControl(-1, 1, 1, 0, 0, 30, 30, 0), 8192u + i));

  std::vector<uint8_t> r = Record(PacketType::Trade, 7, 156);
  WriteU16(r.data() + 154, 41);
  // The trade buffer still names no partner, so the record is taken as a request and asks the
  // player.
  Send(me, r);
  EXPECT_EQ(scene->QuestionBox->context, 601);
  EXPECT_EQ(scene->QuestionBox->TargetId, 41);
  const std::string asked = std::string(scene->QuestionBox->line1->GetText()) + scene->QuestionBox->line2->GetText();
  EXPECT_NE(asked.find("Merchant (level 10)"), std::string::npos) << asked;
  EXPECT_EQ(ReadU16(objects->TradeBuffer + 154), 0) << "the partner is set when the player accepts";

  // With the partner's id in the buffer the same kind of record now counts as an offer and fills
  // the grids. The item goes into the last of the 15 slots, at byte 12 + 8 x 14 = 124.
  WriteU16(objects->TradeBuffer + 154, 41);  // accepted
  WriteU16(r.data() + 12 + 8 * 14, 2000);
  WriteU32(r.data() + 148, 500);
  Send(me, r);
  ASSERT_NE(grids[14]->GetItemAt(0, 0), nullptr);
  EXPECT_EQ(grids[14]->GetItemAt(0, 0)->GetItemData()->ItemIndex, 2000);
  EXPECT_EQ(std::string(gold->GetText()).find("500") != std::string::npos, true);
  EXPECT_EQ(scene->tradeChangeTime, character_testing::kStartTime);
  EXPECT_EQ(grids[0]->GetItemAt(0, 0), nullptr);

  // The partner's accept mark shows as the server sets it, without waiting for the pointer;
  // a changed offer puts out both marks.
  auto* partnerMark = AddControl(new SButton(-1, 0, 0, 10, 10, 0xFFFFFFFF, 0, ""), 601);
  auto* ownMark = AddControl(new SButton(-1, 0, 0, 10, 10, 0xFFFFFFFF, 0, ""), 617);
  ownMark->ShowSelected(1);
  // Only the accept byte changes here. Items and gold are as before, so the offer counts as the
  // same one.
  r[152] = 1;
  Send(me, r);
  EXPECT_EQ(partnerMark->sprite.setEntry, 3);
  EXPECT_EQ(ownMark->sprite.setEntry, 3) << "the same offer keeps the own mark";
  // Slot 0 goes from empty to item 2001. The record still carries the partner's accept byte as 1,
  // yet the changed offer puts out that mark as well.
  WriteU16(r.data() + 12, 2001);
  Send(me, r);
  EXPECT_EQ(partnerMark->sprite.setEntry, 0);
  EXPECT_EQ(ownMark->sprite.setEntry, 0);
}

TEST_F(HumanPackets, EveryRecordCutOneByteShortChangesNothing) {
  for (const PacketMinimum& row : PacketMinimumSizes()) {
    // A record that is only a header has no body to cut, and one byte less would not even hold the
    // header written by Record.
    if (row.size <= kPacketHeaderSize) continue;
    // The row's index in the table gives each pass its own id, starting at 800.
    KNHuman* me = OwnPlayer(static_cast<int32_t>(800 + (&row - PacketMinimumSizes().data())));
    me->Status.Hp = me->Status.MaxHp = 10;
    const float x0 = me->x;
    std::vector<uint8_t> r = Record(row.type, static_cast<uint16_t>(me->Id), row.size - 1u);
    // A body of 0x7F bytes makes a short record that was read after all show up as odd HP, gold or
    // affects; zeros could pass unnoticed.
    std::fill(r.begin() + kPacketHeaderSize, r.end(), uint8_t{0x7F});
    // Kind 1 places a character at its destination at once, so a move that was wrongly taken would
    // show in x right after the call. More than 20 bytes before the cut leaves at least 20, just
    // enough for these four.
    if (row.size > 20) WriteU32(r.data() + 16, 1);  // a move record's special kind
    EXPECT_EQ(Send(me, r), 0) << std::hex << row.type;
    EXPECT_EQ(me->x, x0) << std::hex << row.type;
    EXPECT_EQ(me->Status.Hp, 10) << std::hex << row.type;
    EXPECT_FALSE(me->IsRemoved()) << std::hex << row.type;
    EXPECT_EQ(me->LeaveKind, -1);
    EXPECT_EQ(me->Affects.Words[0], 0);
    EXPECT_EQ(objects->OwnCharacter.Gold, 0);
  }
  EXPECT_TRUE(connection.Queued.empty());
}

}  // namespace
