// The selected target's panel (values kept within their maxima, the face row, placement
// beside the status frame, nothing rewritten while unchanged, hidden when the target goes)
// and the player menu a right click on it opens (entries, captions, the guild submenus by
// rank, the consumed release, a pick delivered as a control event).
#include <algorithm>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "Found.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/field/combat/SkillCast.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UILayout.h"
#include "game/windows/OnMenu.h"

using testsupport::Found;

namespace {

constexpr uint32_t kRightDown = 516, kRightUp = 517, kLeftDown = 513, kMove = 512;

std::string Text(const SText* label) { return label != nullptr && label->GetText() != nullptr ? label->GetText() : ""; }

class TargetPanel : public FieldPackets {
protected:
  KNHuman* Someone(int32_t id, const char* name, int16_t face = 0) {
    KNHuman* h = AddCharacter(id);
    std::snprintf(h->Name, sizeof h->Name, "%s", name);
    h->FaceItem = face;
    h->Status.Level = 41, h->Status.MaxHp = 500, h->Status.Hp = 300, h->Status.MaxMp = 200, h->Status.Mp = 50;
    return h;
  }
  void Select(KNHuman* h) { scene->SetSelectedTarget(h); }
  SPanel& Panel() { return *Found(scene->targetPanel); }
  // The middle of the target panel, where a right press opens the menu.
  std::pair<int, int> PanelMiddle() {
    return {static_cast<int>(Panel().x + Panel().width / 2), static_cast<int>(Panel().y + Panel().height / 2)};
  }
  int RightClickPanel() {
    const auto [x, y] = PanelMiddle();
    const int pressed = scene->OnContextMenuMouse(kRightDown, x, y);
    return pressed + scene->OnContextMenuMouse(kRightUp, x, y);
  }
  // The screen point of an entry of an open level.
  std::pair<int, int> EntryPoint(int level, int row) {
    const SPanel& p = *Found(scene->contextMenu.levels[level].panel);
    const float s = g_UIScale;
    return {static_cast<int>(p.x + p.width / 2), static_cast<int>(p.y + (13 * 0.85f + 5) * s + row * OnMenu::kRowStep * s)};
  }
  std::vector<std::string> Labels(int level) {
    std::vector<std::string> labels;
    const OnMenu::Level& l = scene->contextMenu.levels[level];
    for (int i = 0; i < l.count; ++i) labels.emplace_back(l.entries[i].text);
    return labels;
  }
};

TEST(TargetValuesRules, HpAndMpStayWithinZeroAndTheirMaxima) {
  const struct {
    int32_t hp, maxHp, mp, maxMp;
    TargetValues want;
  } cases[] = {
      {300, 500, 50, 200, {300, 500, 50, 200}},
      {900, 500, 50, 200, {500, 500, 50, 200}},  // above its maximum: the maximum
      {-7, 500, -1, 200, {0, 500, 0, 200}},      // negative: none
      {10, -3, 5, 0, {0, 0, 0, 0}},              // a negative maximum counts as 0
  };
  for (const auto& c : cases) {
    CharacterStatus s;
    s.Hp = c.hp, s.MaxHp = c.maxHp, s.Mp = c.mp, s.MaxMp = c.maxMp;
    const TargetValues v = ClampTargetValues(s);
    EXPECT_EQ(v.hp, c.want.hp) << c.hp << "/" << c.maxHp;
    EXPECT_EQ(v.maxHp, c.want.maxHp);
    EXPECT_EQ(v.mp, c.want.mp);
    EXPECT_EQ(v.maxMp, c.want.maxMp);
  }
}

TEST(TargetValuesRules, TheFaceRowComesFromThePlayersFaceIndex) {
  const struct {
    int32_t id;
    int16_t face;
    int want;
  } cases[] = {{5, 0, 0}, {5, 17, 1}, {5, 26, 0}, {5, 25, 2}, {5, 39, 3}, {5, 35, 3}, {5, 40, -1},
               {5, -1, -1}, {1001, 12, -1} /* a monster has no portrait row */};
  for (const auto& c : cases) EXPECT_EQ(TargetFaceRow(c.id, c.face), c.want) << c.id << " face " << c.face;
}

TEST_F(TargetPanel, ShowsNameLevelAndBarsAndRewritesOnlyWhatChanged) {
  KNHuman* other = Someone(5, "Ana", 17);
  Select(other);
  EXPECT_EQ(Panel().visible, 1);
  EXPECT_EQ(Text(scene->targetNameText), "Ana");
  EXPECT_EQ(Text(scene->targetLevelText), "Lv 42");
  EXPECT_EQ(Text(scene->targetHpText), "300 / 500");
  EXPECT_EQ(Text(scene->targetMpText), "50 / 200");
  EXPECT_EQ(Found(scene->targetHpBar)->GetValue(), 300);
  EXPECT_EQ(scene->targetHpBar->GetMax(), 500);
  EXPECT_EQ(Found(scene->targetFacePanel)->sprite.setEntry, 3) << "row 1 of the portraits";
  EXPECT_EQ(scene->Targets[1], other) << "the current target";
  // Unchanged values are not written again.
  scene->targetHpText->SetText("kept");
  scene->targetNameText->SetText("kept");
  scene->RefreshTargetPanel();
  EXPECT_EQ(Text(scene->targetHpText), "kept");
  EXPECT_EQ(Text(scene->targetNameText), "kept");
  other->Status.Hp = 900;
  other->Status.MaxMp = 0;
  scene->RefreshTargetPanel();
  EXPECT_EQ(Text(scene->targetHpText), "500 / 500") << "above its maximum shows the maximum";
  EXPECT_EQ(Text(scene->targetMpText), "-") << "no MP";
  EXPECT_EQ(Found(scene->targetMpBar)->GetMax(), 1);
  EXPECT_EQ(Text(scene->targetNameText), "kept");
  // The lock colours the name.
  EXPECT_EQ(scene->targetNameText->TextColor(), 0xFFFFE8A0u);
  scene->attackLock = 1;
  scene->RefreshTargetPanel();
  EXPECT_EQ(scene->targetNameText->TextColor(), 0xFFFF7060u);
  EXPECT_EQ(Text(scene->targetNameText), "kept");
}

// The panel's children are drawn in their list's order: the face and the bars first, the
// texts that stand over the bars after them.
TEST_F(TargetPanel, ItsTextsAreDrawnOverItsBars) {
  std::vector<const TreeNode*> order;
  for (const TreeNode* n = Panel().FirstChild; n != nullptr; n = n->NextSibling) order.push_back(n);
  const auto at = [&](const SControl* part) { return std::find(order.begin(), order.end(), part) - order.begin(); };
  ASSERT_EQ(order.size(), 7u);
  EXPECT_EQ(at(scene->targetFacePanel), 0);
  for (const SControl* bar : {static_cast<SControl*>(scene->targetHpBar), static_cast<SControl*>(scene->targetMpBar)})
    for (const SControl* text : {scene->targetHpText, scene->targetMpText, scene->targetLevelText, scene->targetNameText})
      EXPECT_LT(at(bar), at(text));
}

TEST_F(TargetPanel, SitsBesideTheStatusFrameInsideTheScreenAndHidesWhenTheTargetGoes) {
  SControl& frame = *Found(scene->control69634);
  Select(Someone(5, "Ana"));
  const auto [left, top] = fieldplacing::ScreenOrigin(frame);
  const float s = g_UIScale;
  EXPECT_FLOAT_EQ(Panel().x, left + frame.width + 4 * s);
  EXPECT_FLOAT_EQ(Panel().y, top);
  EXPECT_FLOAT_EQ(scene->targetPanelBottom, top + Panel().height);
  frame.SetVisible(0);
  scene->RefreshTargetPanel();
  EXPECT_FLOAT_EQ(Panel().x, 345 * s);
  EXPECT_FLOAT_EQ(Panel().y, 5 * s);
  // Past the right edge it is pulled back; wider than the screen it starts at 0.
  frame.SetVisible(1);
  frame.SetPos(fieldplacing::ScreenWidth() - frame.width / 2, frame.y);
  scene->RefreshTargetPanel();
  EXPECT_FLOAT_EQ(Panel().x + Panel().width, fieldplacing::ScreenWidth());
  Panel().SetSize(fieldplacing::ScreenWidth() + 10, Panel().height);
  scene->RefreshTargetPanel();
  EXPECT_FLOAT_EQ(Panel().x, 0);
  // The target leaves: the panel hides and forgets it.
  scene->attackLock = 1;
  Found(FindFieldHuman(5))->RemovedTime = 1;
  scene->RefreshTargetPanel();
  EXPECT_EQ(Panel().visible, 0);
  EXPECT_EQ(scene->selectedTargetId, 0);
  EXPECT_EQ(scene->attackLock, 0);
  EXPECT_EQ(scene->targetShownId, 0);
  EXPECT_FLOAT_EQ(scene->targetPanelBottom, 0);
}

// The options window takes the client from 1024 x 768 to 800 x 600 while a target at full
// HP is shown: its HP bar still fills the bar and no more, inside the frame.
TEST_F(TargetPanel, AtFullHpTheHpBarFillsItsBarInsideTheFrameAtBothScreenSizes) {
  KNHuman* other = Someone(5, "Ana");
  other->Status.Hp = other->Status.MaxHp;
  Select(other);
  SProgressBar& hp = *Found(scene->targetHpBar);
  const auto fillsItsBar = [&] {
    scene->RefreshTargetPanel();
    scene->ControlContainer->BuildDrawLayers();
    EXPECT_FLOAT_EQ(hp.fillWidth, hp.width) << "full HP";
    EXPECT_LE(hp.fillSprite.x + hp.fillSprite.width, Panel().x + Panel().width) << "inside the frame";
  };
  fillsItsBar();
  const float oldScale = g_UIScale;
  g_UIScale = g_UIScaleX = g_UIScaleY = 800.0f / 965;
  RelayoutForResolution(scene->ControlContainer, 1024, 768, g_UIOffsetX, g_UIOffsetY, 800, 600, g_UIScale / oldScale);
  fillsItsBar();
  g_UIScale = g_UIScaleX = g_UIScaleY = oldScale;
}

TEST_F(TargetPanel, AMonsterShowsTheFaceSpriteAndARightClickOpensNoMenu) {
  Select(Someone(1001, "Lobo", 12));
  EXPECT_EQ(Found(scene->targetFacePanel)->sprite.setEntry, 0);
  EXPECT_NE(scene->targetFacePanel->sprite.textureIndex, 541) << "not a portrait";
  EXPECT_EQ(RightClickPanel(), 2) << "both presses taken";
  EXPECT_EQ(scene->contextMenu.openLevels, 0);
}

TEST_F(TargetPanel, ARightClickOnThePanelTogglesThePlayerMenuOnce) {
  Select(Someone(5, "Ana"));
  EXPECT_EQ(RightClickPanel(), 2);
  ASSERT_EQ(scene->contextMenu.openLevels, 1);
  EXPECT_EQ(Labels(0), (std::vector<std::string>{"Inspecionar", "Grupo", "Guilda", "Troca", "Desafio", "Amigo"}));
  EXPECT_EQ(scene->menuTargetValue, 5);
  const SPanel& level = *Found(scene->contextMenu.levels[0].panel);
  EXPECT_FLOAT_EQ(level.x, Panel().x + 10 * g_UIScale);
  EXPECT_FLOAT_EQ(level.y, Panel().y + Panel().height + 2 * g_UIScale);
  EXPECT_EQ(scene->rightClickConsumed, 0) << "the release was taken";
  RightClickPanel();
  EXPECT_EQ(scene->contextMenu.openLevels, 0) << "a second click closes it";
  // A visible modal window keeps the panel's right press for itself.
  SControl blocker(0, 0, 10, 10);
  Found(scene->ControlContainer)->modalSlots[7] = &blocker;
  const auto [x, y] = PanelMiddle();
  EXPECT_EQ(scene->OnContextMenuMouse(kRightDown, x, y), 0);
  scene->ControlContainer->modalSlots[7] = nullptr;
  // Not for oneself.
  scene->SetSelectedTarget(scene->Player);
  RightClickPanel();
  EXPECT_EQ(scene->contextMenu.openLevels, 0);
}

TEST_F(TargetPanel, TheGuildSubmenusFollowTheRanks) {
  const struct {
    int16_t ownRank;
    uint16_t ownGuild, targetGuild;
    int16_t targetRank;
    std::vector<std::string> guild, invite;
  } cases[] = {
      {5, 7, 0, 0, {"Expulsar", "Aliança", "Convidar"}, {"Membro"}},  // an officer, a target without guild
      {2, 7, 0, 0, {"Expulsar", "Aliança"}, {}},                      // not an officer
      {9, 7, 7, 1, {"Expulsar", "Aliança", "Convidar"}, {"Membro", "Sub 1", "Sub 2", "Sub 3"}},
      {9, 7, 7, 9, {"Expulsar", "Aliança"}, {}},                      // the target leads a guild
      {9, 7, 7, 4, {"Expulsar", "Aliança"}, {}},                      // an officer of the same guild
      {9, 7, 8, 0, {"Expulsar", "Aliança"}, {}},                      // another guild
      {5, 7, 7, 0, {"Expulsar", "Aliança", "Convidar"}, {"Membro"}},  // only the leader makes subs
  };
  KNHuman* other = Someone(5, "Ana");
  for (const auto& c : cases) {
    scene->Player->GuildRank = c.ownRank, scene->Player->GuildId = c.ownGuild;
    other->GuildId = c.targetGuild, other->GuildRank = c.targetRank;
    scene->SetSelectedTarget(nullptr);
    Select(other);
    RightClickPanel();
    ASSERT_EQ(scene->contextMenu.openLevels, 1);
    const auto [gx, gy] = EntryPoint(0, 2);
    EXPECT_EQ(scene->OnContextMenuMouse(kMove, gx, gy), 1);
    ASSERT_EQ(scene->contextMenu.openLevels, 2);
    EXPECT_EQ(Labels(1), c.guild) << "own rank " << c.ownRank << ", target rank " << c.targetRank;
    if (!c.invite.empty()) {
      const auto [ix, iy] = EntryPoint(1, 2);
      scene->OnContextMenuMouse(kMove, ix, iy);
      ASSERT_EQ(scene->contextMenu.openLevels, 3);
      EXPECT_EQ(Labels(2), c.invite);
    }
    // Hovering a plain entry closes the submenus below it.
    const auto [px, py] = EntryPoint(0, 1);
    scene->OnContextMenuMouse(kMove, px, py);
    EXPECT_EQ(scene->contextMenu.openLevels, 1);
    scene->contextMenu.CloseFrom(0);
  }
}

TEST_F(TargetPanel, ADuelPickIsDeliveredOnceWhileTheTargetStaysAndALeftPressOutsideCloses) {
  Select(Someone(5, "Ana"));
  RightClickPanel();
  const auto [dx, dy] = EntryPoint(0, 4);
  g_LeftPressStarted = 1;
  EXPECT_EQ(scene->OnContextMenuMouse(kLeftDown, dx, dy), 1) << "a submenu entry opens on a click";
  ASSERT_EQ(scene->contextMenu.openLevels, 2);
  EXPECT_EQ(Labels(1), (std::vector<std::string>{"1 x 1", "5 x 5", "10 x 10", "Todos"}));
  socket.Queued.clear();
  const auto [ex, ey] = EntryPoint(1, 1);
  g_LeftPressStarted = 0;
  scene->OnContextMenuMouse(kLeftDown, ex, ey);
  EXPECT_EQ(scene->contextMenu.openLevels, 2) << "a held button chooses nothing";
  g_LeftPressStarted = 1;
  scene->OnContextMenuMouse(kLeftDown, ex, ey);
  EXPECT_EQ(scene->contextMenu.openLevels, 0);
  const auto duels = Sent(0x39F);
  ASSERT_EQ(duels.size(), 1u) << "5 x 5 asked of the target";
  EXPECT_EQ(ReadU32(duels[0].data() + 16), 1u);
  // Outside the menu a left press closes it and goes on to the scene.
  RightClickPanel();
  EXPECT_EQ(scene->OnContextMenuMouse(kLeftDown, 1, static_cast<int>(fieldplacing::ScreenHeight()) - 2), 0);
  EXPECT_EQ(scene->contextMenu.openLevels, 0);
  g_LeftPressStarted = 0;
}

TEST(MenuEntries, LabelsAreTrimmedCutAndReplacedByAButtonsCaption) {
  OnMenuEntry entries[OnMenu::kRows];
  int n = AddMenuEntry(0, entries, nullptr, "  _Grupo_ ", 641, 0);
  EXPECT_STREQ(entries[0].text, "Grupo");
  SButton captioned(-1, 0, 0, 10, 10, 0xFF000000, 0, "Festa");
  n = AddMenuEntry(n, entries, &captioned, "Grupo", 641, 0);
  EXPECT_STREQ(entries[1].text, "Festa");
  SButton empty(-1, 0, 0, 10, 10, 0xFF000000, 0, "");
  n = AddMenuEntry(n, entries, &empty, "Troca", 643, 0);
  EXPECT_STREQ(entries[2].text, "Troca") << "an empty caption keeps the label";
  n = AddMenuEntry(n, entries, nullptr, std::string(60, 'x'), -100, 1);
  EXPECT_EQ(std::string(entries[3].text), std::string(47, 'x'));
  EXPECT_EQ(entries[3].controlId, -100);
  EXPECT_EQ(entries[3].submenu, 1);
  n = AddMenuEntry(n, entries, nullptr, "___", 1, 0);
  EXPECT_STREQ(entries[4].text, "");
  n = AddMenuEntry(n, entries, nullptr, "Sexto", 6, 0);
  EXPECT_EQ(AddMenuEntry(n, entries, nullptr, "Setimo", 7, 0), OnMenu::kRows) << "six at most";
  EXPECT_STREQ(entries[5].text, "Sexto");
}

}  // namespace
