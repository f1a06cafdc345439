// The labels over a character: the name and its colours, the guild emblem request, where
// the bars, name and balloon go for a head at a known screen point, and which rules hide
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>

#include "../LabelFixture.h"
#include "game/characters/labels/HumanLabelRules.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UISpriteRecord.h"
#include "game/world/KNCamera.h"

namespace {

using character_testing::LabelFixture;

class HumanLabels : public LabelFixture {
protected:
  void SetUp() override {
    LabelFixture::SetUp();
    if (objects->Camera != nullptr) objects->Camera->distance = 10;
    own = NewLocalPlayer();
    own->x = 3000, own->z = 3000;  // away from the bar rules' home ground
  }
  // A player standing at (x, z) on a view that sees its head at the screen centre.
  KNHuman* Seen(float px = 3000, float pz = 3100) {
    KNHuman* h = NewHuman(5);
    std::snprintf(h->Name, sizeof h->Name, "Ana");
    h->x = px, h->z = pz;
    h->UpdateNameTag();
    LookAtHead(*h);
    return h;
  }
  float TextWidth(SText* text) { return static_cast<float>(text->fonts[0].GetTextWidth()); }

  KNHuman* own = nullptr;
};

TEST(HumanLabelRules, NamesAreCutAtALoneCaretOnly) {
  EXPECT_EQ(NameCutAt("Ana^mais"), 3);
  EXPECT_EQ(NameCutAt("Ana"), -1);
  EXPECT_EQ(NameCutAt("\x81^abc"), -1) << "the caret is the second byte of a two-byte character";
  EXPECT_EQ(NameCutAt("\x81\x82^abc"), 2);
  EXPECT_EQ(NameCutAt("abcdefghijklmno^"), 15);
}

TEST(HumanLabelRules, HuesLieBetweenTheirTableEntries) {
  EXPECT_EQ(NameHueColor(25), 0xFFFF0000u);
  EXPECT_EQ(NameHueColor(35), 0xFFFF5533u) << "halfway, each byte truncated";
  EXPECT_EQ(NameHueColor(150), 0xFFFFFCFFu) << "a quarter of the way to the last entry";
  EXPECT_EQ(NameHueColor(145), 0xFFFFFFFFu);
}

TEST(HumanLabelRules, TargetsFortyLevelsBelowAreGreyAndThirtyNineBelowRed) {
  EXPECT_EQ(TargetLevelColor(100, 60), 0xFF737373u);
  EXPECT_EQ(TargetLevelColor(100, 61), 0xFFFF0000u);
  EXPECT_EQ(TargetLevelColor(400, 360), 0xFFFF0000u) << "350 and above is never grey";
}

TEST(HumanLabelRules, BalloonsGrowWithTheirTextUpToFortyCharacters) {
  EXPECT_EQ(ChatBalloonSize(40).Width, 260);
  EXPECT_EQ(ChatBalloonSize(40).Height, 40);
  EXPECT_EQ(ChatBalloonSize(41).Width, 256);
  EXPECT_EQ(ChatBalloonSize(41).Height, 50);
}

TEST_F(HumanLabels, TheEventBoardShowsSixteenByteNamesWhole) {
  auto* board = Add(new SPanel(-2, 0, 0, 100, 100, 0xFFFFFFFF, 4));
  board->SetControlID(90624);
  board->SetVisible(0);
  auto* row = Add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 200, 16, 0, 0, 1, 0));
  row->SetControlID(90626);
  uint8_t* block = g_NameTagTable;
  std::fill(block, block + kNameTagTableSize, uint8_t{0});
  WriteU32(block + 4, 1u << 16);  // running
  WriteU32(block + 8, 1);
  std::fill(block + 12, block + 28, uint8_t{'n'});  // no terminator in its 16 bytes
  WriteU32(block + 92, 5);
  own->x = 0, own->z = 0;  // where the board is shown
  own->UpdateNameTag();
  EXPECT_EQ(board->visible, 1);
  EXPECT_EQ(std::string(row->GetText()), "[" + std::string(16, 'n') + "] - 5 pontos");
  WriteU32(block + 4, 0);  // the event is over: the board goes and its state is cleared
  own->UpdateNameTag();
  EXPECT_EQ(board->visible, 0);
  EXPECT_EQ(ReadI32(block + 8), -1);
  std::fill(block, block + kNameTagTableSize, uint8_t{0});
}

TEST_F(HumanLabels, TheNameTagShowsTheNameBeforeALoneCaretAndItsHue) {
  KNHuman* h = NewHuman(5);
  std::snprintf(h->Name, sizeof h->Name, "Ana^mais");
  h->UpdateNameTag();
  EXPECT_STREQ(h->NameTag->GetText(), "Ana");
  EXPECT_EQ(h->NameColorFlag, 1);

  std::snprintf(h->Name, sizeof h->Name, "Bia");
  h->NameColorFlag = 0;
  h->NameHue = 7;
  h->UpdateNameTag();
  EXPECT_STREQ(h->NameTag->GetText(), "Bia");
  EXPECT_EQ(h->NameTag->hasBackground, 1);
  EXPECT_EQ(h->NameTag->TextColor() & 0x00FFFFFF, 0u) << "black on a background";

  h->NameHue = 200;
  h->UpdateNameTag();
  EXPECT_EQ(h->NameHue, 150);
  EXPECT_EQ(h->NameTag->hasBackground, 0);
  EXPECT_FLOAT_EQ(h->NameTag->width, TextWidth(h->NameTag) + 12);
}

TEST_F(HumanLabels, TheOwnCharacterFillsTheHudAndItsRecord) {
  auto* hp = Add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 16, 0, 0, 1, 0));
  auto* maxHp = Add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 16, 0, 0, 1, 0));
  scene->control65614 = hp, scene->hudMaxHpText = maxHp;
  own->Status.Hp = 900, own->Status.MaxHp = 500;
  own->UpdateNameTag();
  EXPECT_STREQ(hp->GetText(), "500") << "lowered to the maximum";
  EXPECT_STREQ(maxHp->GetText(), "/ 500");
  EXPECT_EQ(objects->OwnCharacter.Status.Hp, 900);
}

TEST_F(HumanLabels, AGuildAsksForItsEmblemAndAStaleOrOutOfRangeSlotIsEmptied) {
  KNHuman* h = Seen();
  h->GuildId = 0x1005;
  h->GuildRank = 4;
  h->RefreshGuildMark();
  EXPECT_EQ(h->GuildMarkServer, 1);
  EXPECT_EQ(h->GuildMarkIndex, 5);
  EXPECT_EQ(h->GuildMarkState, 2);

  ASSERT_NE(textures, nullptr);
  const int32_t key = (1 << 16) + 5;
  const int claimed = h->GuildMarkSlot;  // the refresh claimed a slot for the guild
  ASSERT_GE(claimed, 0);
  EXPECT_EQ(textures->dynamicSlots[static_cast<size_t>(claimed)].key, key);
  textures->dynamicSlots[static_cast<size_t>(claimed)].key = -1;
  textures->dynamicSlots[3].key = key;
  h->GuildMark->sprite.dynamicSlot = 3;
  h->PlaceLabels();
  EXPECT_EQ(h->GuildMark->visible, 1);
  // The slot now holds another guild, then lies past the 64-slot cache: the panel is
  // emptied and the owner asks again, getting a slot that holds its own guild.
  for (int stale : {3, 64}) {
    if (stale == 3) textures->dynamicSlots[3].key = (2 << 16) + 5;
    h->GuildMark->sprite.dynamicSlot = stale;
    h->PlaceLabels();
    EXPECT_EQ(h->GuildMark->visible, 0) << stale;
    const int slot = h->GuildMark->sprite.dynamicSlot;
    ASSERT_GE(slot, 0) << stale;
    EXPECT_NE(slot, stale);
    EXPECT_EQ(textures->dynamicSlots[static_cast<size_t>(slot)].key, key) << stale;
  }

  h->GuildId = 0;
  h->RefreshGuildMark();
  EXPECT_EQ(h->NoGuildMark, 1);
}

TEST_F(HumanLabels, BarsNameAndBalloonStandAtTheHeadsScreenPoint) {
  for (int mounted : {0, 1}) {
    SCOPED_TRACE(mounted);
    KNHuman* h = Seen();
    h->Mounted = static_cast<uint8_t>(mounted);
    h->SetChatBalloon("Olá");
    h->PlaceLabels();
    const int sx = 400;  // the centre of 800
    const float h599 = 599;
    const int sy = mounted != 0 ? static_cast<int>(3.5f * 10) + static_cast<int>(0.5f * h599 * 0.76f)
                                : -30 + static_cast<int>(0.5f * h599 * 1.16f);
    const float yb = std::trunc(static_cast<float>(sy) + 13) + (mounted != 0 ? 8 : -32);
    EXPECT_FLOAT_EQ(h->HpBar->x, sx - 42.21875f);
    EXPECT_FLOAT_EQ(h->HpBar->y, mounted != 0 ? yb - 16.284374f - 12.5f : yb - 14.475f);
    EXPECT_FLOAT_EQ(h->MpBar->y, mounted != 0 ? yb - 18.696874f - 15.6f : yb - 20.506248f);
    EXPECT_FLOAT_EQ(h->HpBar->width, 86.85f);
    EXPECT_FLOAT_EQ(h->NameTag->y, h->HpBar->y + h->HpBar->height + 4);
    EXPECT_FLOAT_EQ(h->NameTag->x + TextWidth(h->NameTag) / 2, sx - 8.0f);
    EXPECT_FLOAT_EQ(h->GuildText->y, h->MpBar->y - 18);
    EXPECT_FLOAT_EQ(h->ChatBalloon->x + h->ChatBalloon->width / 2, sx);
    EXPECT_FLOAT_EQ(h->ChatBalloon->y, yb - (mounted != 0 ? 85 : 75));
    EXPECT_EQ(h->NameTag->visible, 1);
    EXPECT_EQ(h->HpBar->visible, 1);
    EXPECT_EQ(h->ThirdBar->visible, 0);
    h->BeginRemoval();
  }
}

TEST_F(HumanLabels, TheNameIsCentredOnAWideBackBuffer) {
  device->backBufferDesc.Width = 1024;
  KNHuman* h = Seen();
  h->PlaceLabels();
  EXPECT_FLOAT_EQ(h->NameTag->x + TextWidth(h->NameTag) / 2, 512 - 8.0f);
}

// The struck character's bar and name are placed centred at the top, below the target
// frame while that frame is shown across them (its lower edge is the frame's height), at
// the top while it is hidden or beside them.
TEST_F(HumanLabels, TheTargetBarStandsBelowAShownTargetFrame) {
  device->backBufferDesc.Width = 1024;
  auto* frame = Add(new SPanel(-2, 358, 5, 266, 64, 0xFFFFFFFF, 4));
  scene->targetPanel = frame;
  const struct {
    const char* name;
    float frameX, bottom;
    float barY;
  } cases[] = {{"across the bar", 358, 69, 3 * g_UIScale + 69},
               {"hidden", 358, 0, 5 * g_UIScale},
               {"beside the bar", 0, 69, 5 * g_UIScale}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KNHuman* h = Seen();
    own->LastTargetId = static_cast<uint32_t>(h->Id);
    frame->x = c.frameX, frame->width = c.frameX > 0 ? 266.0f : 100.0f;
    scene->targetPanelBottom = c.bottom;
    h->PlaceLabels();
    EXPECT_FLOAT_EQ(h->TargetBar->y, c.barY);
    own->LastTargetId = 0;
    h->BeginRemoval();
  }
  scene->targetPanel = nullptr;
}

// A struck monster that the server takes away at once (a leave of kind 3 and above, or a
// second leave) loses its bar at the top with its other labels: nothing places labels for
// a removed character, so a bar left shown would stand over nothing until it is deleted.
TEST_F(HumanLabels, AStruckMonsterTakenAwayAtOnceTakesItsTargetBarWithIt) {
  for (const int kind : {3, 5}) {
    SCOPED_TRACE(kind);
    KNHuman* h = Seen();
    h->Id = 2000, h->ClassCode = 50;  // a monster's class: players' classes show no target bar
    own->LastTargetId = 2000;
    h->PlaceLabels();
    ASSERT_EQ(h->TargetBar->visible, 1);
    ASSERT_EQ(h->TargetBarName->visible, 1);
    auto leave = Record(0x165, 2000, 16);
    WriteU32(leave.data() + 12, static_cast<uint32_t>(kind));
    h->OnPacketEvent(0, leave.data());
    EXPECT_EQ(h->Id, -1) << "removed";
    EXPECT_EQ(h->TargetBar->visible, 0);
    EXPECT_EQ(h->TargetBarName->visible, 0);
    own->LastTargetId = 0;
  }
}

TEST_F(HumanLabels, AMonsterOnTheHomeGroundShowsHpAndMpButNeverTheThirdBar) {
  KNHuman* h = Seen(5 * 128 + 10, 300);
  h->Id = 2000;
  own->LastTargetId = 2000;  // targeted, so not a plain monster
  h->PlaceLabels();
  EXPECT_EQ(h->HpBar->visible, 1);
  EXPECT_EQ(h->MpBar->visible, 1);
  EXPECT_EQ(h->ThirdBar->visible, 0);
}

TEST_F(HumanLabels, HideRules) {
  struct Case {
    const char* name;
    std::function<void(KNHuman&)> set;
    int nameShown, hpShown;
  };
  const Case cases[] = {
      {"plain", [](KNHuman&) {}, 1, 1},
      {"concealed", [](KNHuman& h) { h.Concealed = 1; }, 0, 0},
      {"invisible", [](KNHuman& h) { h.Invisible = 1; }, 0, 0},
      {"invisible, seen", [this](KNHuman& h) { h.Invisible = 1, own->SeeInvisible = 1; }, 1, 1},
      {"face 226", [](KNHuman& h) { h.FaceItem = 226; }, 0, 0},
      {"face 226 hovered", [this](KNHuman& h) { h.FaceItem = 226, scene->Targets[0] = &h; }, 1, 1},
      {"plain monster", [](KNHuman& h) { h.Id = 2000; }, 0, 0},
      {"plain monster hovered", [this](KNHuman& h) { h.Id = 2000, scene->Targets[0] = &h; }, 1, 0},
      {"monster in a guild", [](KNHuman& h) { h.Id = 2000, h.GuildId = 3; }, 1, 1},
      {"behind the camera", [this](KNHuman& h) { LookAt(h.x, h.height + 2.2f, h.z + 1); }, 0, 0},
      {"dying", [](KNHuman& h) { h.Dying = 1; }, 0, 1},
      {"labels switched off", [this](KNHuman&) { scene->labelsShown = 0; }, 0, 0},
      {"labels off, targeted", [this](KNHuman& h) { scene->labelsShown = 0, own->LastTargetId = static_cast<uint32_t>(h.Id); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KNHuman* h = Seen();
    c.set(*h);
    h->PlaceLabels();
    EXPECT_EQ(h->NameTag->visible, c.nameShown);
    EXPECT_EQ(h->HpBar->visible, c.hpShown);
    scene->Targets[0] = nullptr, scene->labelsShown = 1, own->SeeInvisible = 0, own->LastTargetId = 0;
    h->BeginRemoval();
  }
}

TEST_F(HumanLabels, TheNoLabelsAreaLeavesEveryLabelAsItWas) {
  KNHuman* h = Seen();
  h->PlaceLabels();
  ASSERT_EQ(h->NameTag->visible, 1);
  const float nameX = h->NameTag->x, nameY = h->NameTag->y;
  h->ChatBalloon->SetVisible(1);
  h->HpBar->SetVisible(0);
  h->NameTag->x = h->NameTag->y = 5;  // placed again, the tag would go back over the head
  g_NoLabelsArea = 1;
  h->PlaceLabels();
  g_NoLabelsArea = 0;
  EXPECT_EQ(h->NameTag->visible, 1);
  EXPECT_FLOAT_EQ(h->NameTag->x, 5);
  EXPECT_FLOAT_EQ(h->NameTag->y, 5);
  EXPECT_EQ(h->ChatBalloon->visible, 1);
  EXPECT_EQ(h->HpBar->visible, 0);
  h->PlaceLabels();
  EXPECT_FLOAT_EQ(h->NameTag->x, nameX) << "outside the area the tag goes over the head";
  EXPECT_FLOAT_EQ(h->NameTag->y, nameY);
}

TEST_F(HumanLabels, StatueFiguresUseTheirOwnBarLayout) {
  KNHuman* h = Seen();
  h->PartyMember = 1;  // statues show their bars to the party
  h->PlaceStatueLabels();
  EXPECT_FLOAT_EQ(h->HpBar->x, 400 - 34.0f);
  EXPECT_FLOAT_EQ(h->HpBar->width, 72);
  EXPECT_FLOAT_EQ(h->MpBar->width, 75);
  EXPECT_FLOAT_EQ(h->MpBar->y, h->HpBar->y);
  EXPECT_EQ(h->MpBar->visible, 1);
}

// Each bar's fill is drawn 2 pixels in from its top left and leaves its own share of the
// bar: 4 x 4 of the HP and third bars, 3.5 x 5 of the MP bar; a statue's fills span the
// bar's width and leave 4 and 5 pixels of its height.
TEST_F(HumanLabels, EachBarsFillLeavesItsOwnInset) {
  struct Case {
    bool statue;
    SProgressBar* KNHuman::*bar;
    float insetWidth, insetHeight;
  };
  const Case cases[] = {{false, &KNHuman::HpBar, 4, 4},  {false, &KNHuman::MpBar, 3.5f, 5},
                        {false, &KNHuman::ThirdBar, 4, 4}, {true, &KNHuman::HpBar, 0, 4},
                        {true, &KNHuman::MpBar, 0, 5},    {true, &KNHuman::ThirdBar, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statue ? "statue" : "character");
    KNHuman* h = Seen();
    h->PartyMember = 1;
    c.statue ? h->PlaceStatueLabels() : h->PlaceLabels();
    SProgressBar& bar = *(h->*c.bar);
    bar.SetMax(400), bar.SetValue(310);
    UISpriteLayer layers[kDrawLayerCount] = {};
    bar.AddToDrawList(layers, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(bar.fillSprite.x, bar.x + 2);
    EXPECT_FLOAT_EQ(bar.fillSprite.y, bar.y + 2);
    EXPECT_FLOAT_EQ(bar.fillSprite.width, bar.width * 310 / 400 - c.insetWidth * g_UIScale);
    EXPECT_FLOAT_EQ(bar.fillSprite.height, bar.height - c.insetHeight * g_UIScale);
    h->BeginRemoval();
  }
}

TEST_F(HumanLabels, AMapDotIsMadeOnceOnTheMapPanelAndRecoloured) {
  auto* map = Add(new SPanel(-2, 0, 0, 100, 100, 0xFFFFFFFF, 4));
  scene->mapPanel = map;
  own->SetMinimapMarker(0xFF00FF00);
  EXPECT_EQ(own->MinimapMarker, nullptr) << "none for the own character";
  KNHuman* h = NewHuman(5);
  h->SetMinimapMarker(0xFF00FF00);
  ASSERT_NE(h->MinimapMarker, nullptr);
  EXPECT_EQ(map->FirstChild, h->MinimapMarker);
  h->SetMinimapMarker(0xFFFF0000);
  EXPECT_EQ(h->MinimapMarker->sprite.color, 0xFFFF0000u);
  EXPECT_EQ(map->FirstChild, h->MinimapMarker) << "still one dot";
  EXPECT_EQ(h->MinimapMarker->NextSibling, nullptr);
}

}  // namespace
