// The affect icons of the target and of the party members: their times, rows, the party
// window's height and the 13 members that get icons at most.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../FieldPacketsFixture.h"
#include "game/core/data/GameTables.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"

namespace {

uint16_t Word(int type, int units) { return static_cast<uint16_t>(type << 8 | units); }

class OtherBuffIcons : public FieldPackets {
protected:
  void SetUp() override { ASSERT_NE(scene, nullptr); }
  int Shown(SPanel* const* icons, int n) {
    int shown = 0;
    for (int i = 0; i < n; ++i) shown += icons[i] != nullptr && icons[i]->visible != 0 ? 1 : 0;
    return shown;
  }
  // A party list of `members` rows, `visible` of them shown, each member in view with
  // `affects` affects.
  void MakeParty(int members, int visible, int affects) {
    party = new SListBox(-2, 100, visible, 10, 100, 200, 20.0f * static_cast<float>(visible), 0, 1, 1, 0);
    scene->ControlContainer->AddControl(party);
    scene->partyList = party;
    for (int k = 0; k < members; ++k) {
      const int id = nextId++;
      party->AddItem(new SListBoxPartyItem("m", 0xFFFFFFFF, 0, 0, 200, 20, id, 0, k, 1, 1));
      KNHuman* human = AddCharacter(id);
      for (int j = 0; j < affects; ++j) human->Affects.Words[j] = Word(3, 10);
    }
  }
  SListBox* party = nullptr;
  int nextId = 200;
};

TEST_F(OtherBuffIcons, TheTargetsAffectsLineUpUnderItsPanelWithTheirTimes) {
  KNHuman* target = AddCharacter(120);
  target->Affects.Words[0] = Word(3, 255);   // long
  target->Affects.Words[1] = Word(57, 0);    // always on: an icon without a time
  target->Affects.Words[3] = Word(9, 100);   // 800 s
  target->Affects.Words[4] = Word(9, 10);    // 80 s, 20 s gone
  scene->selectedTargetId = 120;
  scene->targetPanel->SetVisible(1);
  ASSERT_EQ(1, scene->RefreshBuffIcons(20000));
  SPanel* const* icons = scene->targetBuffIcons;
  SText* const* texts = scene->buffIconTexts;
  EXPECT_STREQ("30+", texts[0]->GetText());
  EXPECT_EQ(0, texts[1]->visible);
  EXPECT_EQ(1, icons[1]->visible);
  EXPECT_EQ(199, icons[1]->sprite.textureIndex);
  EXPECT_EQ(0, icons[2]->visible) << "no affect";
  EXPECT_STREQ("13M", texts[3]->GetText());
  EXPECT_STREQ("60", texts[4]->GetText());
  const float step = 1.20625f * g_UIScaleX + icons[0]->width;
  EXPECT_FLOAT_EQ(scene->targetPanel->x, icons[0]->x);
  EXPECT_FLOAT_EQ(scene->targetPanel->x + 2 * step, icons[3]->x) << "the empty slot takes no place";
  EXPECT_FLOAT_EQ(scene->targetPanel->y + scene->targetPanel->height + 2 * g_UIScale, icons[0]->y);
  EXPECT_FLOAT_EQ(icons[0]->y + icons[0]->height, texts[0]->y);
  EXPECT_GT(scene->targetPanelExtraHeight, 0);

  target->BeginRemoval();
  scene->RefreshBuffIcons(20100);
  EXPECT_EQ(0, scene->selectedTargetId) << "a target leaving is let go";
  EXPECT_EQ(0, Shown(icons, kBuffIconTexts));
  EXPECT_EQ(0, scene->targetPanelExtraHeight);
}

TEST_F(OtherBuffIcons, TheTargetsIconsWrapIntoRowsThePanelsWidth) {
  KNHuman* target = AddCharacter(121);
  for (uint16_t& w : target->Affects.Words) w = Word(3, 20);
  scene->selectedTargetId = 121;
  scene->targetPanel->SetVisible(1);
  scene->RefreshBuffIcons(1000);
  SPanel* const* icons = scene->targetBuffIcons;
  const float gap = 1.20625f * g_UIScaleX;
  const int perRow = static_cast<int>((gap + scene->targetPanel->width) / (gap + icons[0]->width));
  ASSERT_GE(perRow, 1);
  ASSERT_LT(perRow, kBuffIconTexts);
  EXPECT_FLOAT_EQ(icons[0]->x, icons[perRow]->x) << "a new row";
  EXPECT_GT(icons[perRow]->y, icons[0]->y);
  const int rows = (kBuffIconTexts + perRow - 1) / perRow;
  EXPECT_FLOAT_EQ(static_cast<float>(rows) * (icons[0]->height + scene->buffIconTexts[0]->height + gap),
                  scene->targetPanelExtraHeight);
}

TEST_F(OtherBuffIcons, PartyMembersGetTheirIconsUpToThirteenShown) {
  const struct {
    int members, visible, affects, icons;
    float height;  // of the party window, in scaled units
  } cases[] = {
      {0, 5, 0, 0, 50},
      {1, 5, 3, 3, 20},
      {3, 5, 32, 96, 60},
      {7, 5, 2, 10, 140},     // the rows shown only
      {15, 15, 32, 416, 300}, // 13 x 32 at most
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    MakeParty(c.members, c.visible, c.affects);
    ASSERT_EQ(1, scene->RefreshBuffIcons(1000));
    int shown = 0;
    for (auto& member : scene->buffIconTable) shown += Shown(member, kBuffIconTexts);
    EXPECT_EQ(c.icons, shown);
    if (SControl* window = scene->Control(475136)) {
      EXPECT_FLOAT_EQ(c.height * g_UIScale, window->height);
    }
    scene->partyList = nullptr;
  }
}

// Without a party the panel shows its hint and the automatic answer's caption and switch,
// the switch marked as the answer is set; the first member hides all three.
TEST_F(OtherBuffIcons, WithoutAPartyThePanelShowsTheAutomaticAnswerAsItIsSet) {
  auto* automatic = dynamic_cast<SCheckBox*>(scene->Control(7602194));
  ASSERT_NE(automatic, nullptr) << "the layout's switch is a check box";
  const uint32_t noPartyParts[] = {7602193, 7602194, 7602196};
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    scene->autoPartyAnswer = answer;
    automatic->isChecked = 1 - answer;
    ASSERT_EQ(1, scene->RefreshBuffIcons(1000));
    for (uint32_t id : noPartyParts) EXPECT_EQ(1, scene->Control(id)->visible) << id;
    EXPECT_EQ(answer, automatic->isChecked);
  }
  MakeParty(1, 5, 0);
  scene->autoPartyAnswer = 1;
  scene->RefreshBuffIcons(1000);
  for (uint32_t id : noPartyParts) EXPECT_EQ(0, scene->Control(id)->visible) << id;
  EXPECT_EQ(0, automatic->isChecked) << "left as it was while the party lasts";
  scene->partyList = nullptr;
}

// The leave button (which set-up does not look up) hides without a party and otherwise
// stands under the last member's row.
TEST_F(OtherBuffIcons, TheLeaveButtonStandsUnderTheLastMemberAndHidesWithoutAParty) {
  SControl* leave = scene->ControlContainer->FindControl(475139);
  ASSERT_NE(leave, nullptr) << "the layout's leave button";
  for (int members : {0, 1, 3, 0}) {
    SCOPED_TRACE(members);
    MakeParty(members, 5, 0);
    leave->SetVisible(members == 0 ? 1 : 0);
    ASSERT_EQ(1, scene->RefreshBuffIcons(1000));
    EXPECT_EQ(members > 0 ? 1 : 0, leave->visible);
    if (members > 0) {
      EXPECT_FLOAT_EQ(static_cast<float>(members) * party->height / 5 + 30 * g_UIScale, leave->y);
    }
  }
  scene->partyList = nullptr;
}

TEST_F(OtherBuffIcons, AMembersEleventhIconStartsASecondLine) {
  MakeParty(2, 5, 12);
  scene->RefreshBuffIcons(1000);
  SPanel* const* row = scene->buffIconTable[1];
  const float step = 1.20625f * g_UIScaleX + row[0]->width;
  EXPECT_FLOAT_EQ(party->x + party->width - 20 + step, row[0]->x);
  EXPECT_FLOAT_EQ(party->height / 5 + 12, row[0]->y) << "the second member's row";
  EXPECT_FLOAT_EQ(row[0]->x, row[10]->x);
  EXPECT_FLOAT_EQ(row[0]->y + 22, row[10]->y);
  EXPECT_EQ(29, row[11]->drawLayer);
}

// Over a member's icon the party tooltip names the affect above it; elsewhere it hides.
TEST_F(OtherBuffIcons, AHoveredPartyIconNamesItsAffect) {
  std::snprintf(g_EffectNames[3], kEffectNameSize, "Escudo");
  MakeParty(2, 5, 2);
  scene->RefreshBuffIcons(1000);
  SText* tooltip = scene->partyBuffTooltip;
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(0, tooltip->visible);
  SPanel* icon = scene->buffIconTable[1][1];
  icon->hovered = 1;
  scene->RefreshBuffIcons(1000);
  EXPECT_EQ(1, tooltip->visible);
  EXPECT_STREQ("Escudo", tooltip->GetText());
  EXPECT_FLOAT_EQ(icon->x - icon->width, tooltip->x);
  EXPECT_FLOAT_EQ(icon->y - 1.5f * icon->height, tooltip->y);
  // The member leaves the party: its hidden icon forgets the pointer.
  MakeParty(1, 5, 2);
  scene->RefreshBuffIcons(1000);
  EXPECT_EQ(0, tooltip->visible);
  EXPECT_EQ(0, icon->hovered);
  g_EffectNames[3][0] = '\0';
}

}  // namespace
