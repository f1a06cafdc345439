// Skill records through the real send path over loopback TCP to the game-server peer,
// which checks their bytes: a one-target skill as 0x39D, an area skill as the 168-byte
// 0x367 with the clicked target first, and the skill-bar record of an assignment.
#include <gtest/gtest.h>

#include "../../core/net/PeerLoopback.h"
#include "Script.h"
#include "SkillFixture.h"
#include "game/field/combat/SkillSlots.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

using skill_testing::CellHuman;
using skill_testing::SkillFixture;

class SkillLoopback : public SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    loopback.Connect();
    g_TimerManager = &timer;
    scene->AttackIntervalOverride = 500;
  }
  bool RecordsLocally() const override { return false; }
  void Expect(const std::string& script) {
    const auto result = gameserver::RunScript(loopback.peer, gameserver::ParseScript(script));
    EXPECT_TRUE(result.ok) << (result.failures.empty() ? "" : result.failures[0]);
  }
  PeerLoopback loopback;
};

TEST_F(SkillLoopback, AOneTargetSkillGoesAs0x39DWithItsTarget) {
  Learn(5, 0, 1, 5);
  CellHuman* m = Monster(2103.5f, 2100.5f);
  ASSERT_EQ(Cast(m), 1);
  Expect(
      "expect-attack \"AttackerId=77 TargetX=2103 TargetY=2100 Motion=-1 AttackerMp=-1 SkillIndex=5 Target0=1001 "
      "Damage0=-1 LocalOnly=0\" 10000 id=77 size=72\n");
}

TEST_F(SkillLoopback, AnAreaSkillGoesAsTheWholeRecordWithTheClickedTargetFirst) {
  Learn(4, 4, 5, 5);
  CellHuman* clicked = Monster(2103.5f, 2100.5f, 1100);
  Place(1001, 2104.5f, 2100.5f);
  ASSERT_EQ(Cast(clicked), 1);
  // 0x367, 168 bytes: skill 4 at 56, 1100 (0x044C) at 60 with -1, 1001 (0x03E9) at 68 with -1.
  Expect("expect 871 10000 id=77 size=168 at=56:0400,60:4C04,64:FFFFFFFF,68:E903,72:FFFFFFFF,76:0000\n");
}

TEST_F(SkillLoopback, APartyRowInSkillModeCastsOnItsMemberAsTheWholeRecord) {
  objects->OwnCharacter.Class = 1;
  Learn(25, 1, 1, 5, 0);
  auto* list = new SListBox(-2, 10, 4, 0, 0, 120, 80, 0, 4, 1, 0);
  scene->ControlContainer->AddControl(list);
  scene->partyList = list;
  list->mode = kSkillListMode;
  list->AddItem(new SListBoxPartyItem("Bia", 0xFFFFFFFF, 0, 0, 114, 20, 500, 0, 0, 10, 10));
  Place(500, 2103.5f, 2100.5f)->PartyMember = 1;
  scene->OnControlEvent(475138, 0);
  // 0x367, 168 bytes: the caster's cell 2100 (0x0834) as start and aim, skill 25 at 56,
  // Bia (500 = 0x01F4) at 60 with -1, no second entry.
  Expect("expect 871 10000 id=77 size=168 at=34:34083408,38:34083408,56:1900,60:F401,64:FFFFFFFF,68:0000\n");
}

TEST_F(SkillLoopback, AnAssignmentSendsTheSkillBarRecord) {
  objects->OwnCharacter.Class = 2;
  objects->SkillBar[0] = 48;
  SGridControlItem icon(0, 0, new ItemData{5424, {}});
  scene->AssignSkillToBar(1, &icon);
  Expect("expect-quick-slots \"0 129 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255\" "
         "10000 id=77\n");
}

}  // namespace
