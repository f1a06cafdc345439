// The item and skill tooltips in the field on llvmpipe over the demo folder: the pointer
// moves over a refined sword in the open inventory, then over a skill on the skill bar, the
// way the window's mouse messages come, and the frame shows the panel beside the pointer
// with the title in the item's name colour and the rows under it. With RYN_SCREENSHOTS
// set the frames are saved as "tooltip-item.png" and "tooltip-skill.png" (and the target
// panel's as "target-menu.png").
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../characters/DemoKnightFixture.h"
#include "../../render/BackBuffer.h"
#include "../FieldPacketsFixture.h"
#include "../ScreenPlace.h"
#include "SkipWithoutGl.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr float kStart = 2100.5f;
constexpr int16_t kSword = scenefiles::kDemoSwordItem, kSkillIcon = 5010;

// Texts of the string table the two tooltips use (the demo table has none of them).
const std::vector<std::pair<int, const char*>> kEntries = {
    {49, "Alcance: %d"}, {50, "Mana: %d"}, {51, "Poder: %d"}, {52, "Elemento: %s"}, {53, "%s: %d"},
    {57, "Preco: %d"},   {73, "Classe"},   {74, "Nivel"},     {79, "Ataque"},       {80, "Defesa"},
    {107, "Lamina"},     {117, "Fogo"},     {121, "Guerreiro"}, {146, "Taxa"},
};

class TooltipPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    for (const auto& [n, text] : kEntries) std::snprintf(g_StrDef[n], kStrDefEntrySize, "%s", text);
    ItemListEntry& sword = g_ItemList[kSword];
    sword.PositionMask = 64;
    sword.RequiredLevel = 12;
    sword.Price = 4800;
    sword.Effects[0] = {18, 1};
    sword.Effects[1] = {2, 40};
    ItemListEntry& skill = g_ItemList[kSkillIcon];
    std::snprintf(skill.Name, sizeof skill.Name, "Golpe Flamejante");
    skill.Effects[0] = {18, 1};
    skill.Effects[1] = {23, 5};
    savedSkill = g_SkillData[10];
    g_SkillData[10].Range = 3, g_SkillData[10].ManaCost = 12, g_SkillData[10].BaseValue = 45, g_SkillData[10].Word64 = 1;

    g_PacketSocket = &socket;
    CharacterRecord& own = objects->OwnCharacter;
    own.TileX = own.TileY = 2100;
    std::memcpy(own.Name, "Ana", 3);
    own.Status.Hp = own.Status.MaxHp = 100;
    own.Status.Level = 20;
    own.Status.Attributes[1] = 10;
    const EquipLook look = KnightLook();
    for (int slot = 0; slot < 3; ++slot) own.Equipment[slot].ItemIndex = static_cast<int16_t>(look.Words[slot]);
    objects->OwnObjectId = 77;
    objects->ChangeScene(kSceneField);
    scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->TooltipPanel, nullptr);
    clock.ms += 5000;
  }
  void TearDown() override {
    for (const auto& entry : kEntries) std::memset(g_StrDef[entry.first], 0, kStrDefEntrySize);
    if (created) g_SkillData[10] = savedSkill;
    g_PacketSocket = nullptr;
    DemoKnightFixture::TearDown();
  }

  // The pointer moves to the middle of cell (0, 0) of the grid, as the window reports it.
  void Hover(SGridControl* grid) {
    const float cell = grid->width / static_cast<float>(grid->columns);
    pointerX = static_cast<int>(ScreenLeft(grid) + cell / 2);
    pointerY = static_cast<int>(ScreenTop(grid) + cell / 2);
    scene->ControlContainer->OnMouseEvent(512, 0, pointerX, pointerY);
  }

  // The knight's field behind the interface, read back and saved as `name`.png.
  std::vector<uint32_t> Draw(const std::string& name) { return DrawFieldAndInterface(*scene, kStart, kStart, name); }

  // Pixels inside a control's screen rectangle within `tolerance` of a colour.
  static int CountIn(const std::vector<uint32_t>& pixels, const SControl& c, uint32_t colour, int tolerance = 40) {
    const int left = static_cast<int>(ScreenLeft(&c)), top = static_cast<int>(ScreenTop(&c));
    int count = 0;
    for (int y = top; y < top + static_cast<int>(c.height); ++y)
      for (int x = left; x < left + static_cast<int>(c.width); ++x) {
        if (x < 0 || y < 0 || x >= static_cast<int>(kWidth) || y >= static_cast<int>(kHeight)) continue;
        const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        bool near = true;
        for (int shift : {0, 8, 16})
          near = near && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) <= tolerance;
        count += near ? 1 : 0;
      }
    return count;
  }
  int CountInPanel(const std::vector<uint32_t>& pixels, uint32_t colour, int tolerance = 40) const {
    return CountIn(pixels, *scene->TooltipPanel, colour, tolerance);
  }

  RecordingConnection socket;
  KNFieldScene* scene = nullptr;
  SkillDataEntry savedSkill;
  int pointerX = 0, pointerY = 0;
};

TEST_F(TooltipPixelTest, ARefinedSwordInTheInventoryAndASkillOnTheBar) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  scene->inventoryWindow->SetVisible(1);
  SGridControl* page = scene->inventoryGrids[0];
  ASSERT_NE(page, nullptr);
  page->SetVisible(1);
  auto* data = new ItemData;
  data->ItemIndex = kSword;
  data->Effects[0] = {43, 25};  // +5, tier 2
  data->Effects[1] = {2, 6};
  page->PlaceItem(new SGridControlItem(0, 0, data), 0, 0);

  Hover(page);
  ASSERT_EQ(scene->TooltipPanel->visible, 1);
  EXPECT_EQ(std::string(scene->TooltipTitle->GetText()), "Espada +5 (+6%)");
  EXPECT_EQ(std::string(scene->TooltipRows[0]->GetText()), "Classe : Guerreiro");
  EXPECT_EQ(scene->TooltipPanel->y, static_cast<float>(pointerY) + 30 * g_UIScaleY) << "upper half: under the pointer";
  Draw("tooltip-first");  // the knight shows from the second frame on
  const std::vector<uint32_t> item = Draw("tooltip-item");
  const uint32_t nameColour = GetItemNameColor(data);
  EXPECT_GT(CountInPanel(item, nameColour), 20) << "the title in the item's name colour";
  EXPECT_GT(CountInPanel(item, 0xFFFFFFFF), 40) << "white ability rows";
  EXPECT_GT(CountInPanel(item, 0xFF101420, 12), CountInPanel(item, 0xFFFFFFFF)) << "the dark panel behind them";

  SGridControl* bar = scene->skillBarGrids[0];
  ASSERT_NE(bar, nullptr);
  auto* skill = new ItemData;
  skill->ItemIndex = kSkillIcon;
  bar->PlaceItemAsIcon(new SGridControlItem(0, 0, skill), 0, 0);
  Hover(bar);
  ASSERT_EQ(scene->TooltipPanel->visible, 1);
  EXPECT_EQ(std::string(scene->TooltipTitle->GetText()), "Golpe Flamejante");
  EXPECT_EQ(std::string(scene->TooltipRows[0]->GetText()), "Alcance: 3");
  EXPECT_EQ(std::string(scene->TooltipRows[3]->GetText()), "Elemento: Fogo");
  const SPanel& panel = *scene->TooltipPanel;
  EXPECT_FLOAT_EQ(panel.y + panel.height, static_cast<float>(pointerY) - 10 * g_UIScaleY) << "lower half: above it";
  const SText& lastRow = *scene->TooltipRows[5];
  EXPECT_STRNE(lastRow.GetText(), "");
  EXPECT_GE(panel.height, lastRow.y + lastRow.height) << "the panel holds its last row from the first move on";
  const std::vector<uint32_t> shot = Draw("tooltip-skill");
  EXPECT_GT(CountInPanel(shot, kTipLilac), 20) << "the skill's title in lilac";
  EXPECT_GT(CountInPanel(shot, kTipGreen), 40) << "green range, mana and power rows";
}

// The target panel, its player menu and the party list: a second player is selected, the
// right click on the panel opens the menu and the pointer opens the guild submenu; the
// party list holds two members ("target-menu.png").
using TargetPanelPixelTest = TooltipPixelTest;

TEST_F(TargetPanelPixelTest, TheSelectedPlayersPanelItsMenuAndThePartyList) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  auto* bia = new KNHuman(scene);
  bia->Id = 500;
  std::snprintf(bia->Name, sizeof bia->Name, "Bia");
  bia->Status.Level = 41, bia->Status.MaxHp = 800, bia->Status.Hp = 520, bia->Status.MaxMp = 300, bia->Status.Mp = 90;
  bia->FaceItem = 17;
  scene->CharacterGroup->AddChild(bia);
  scene->Player->GuildRank = 5;
  scene->OnPacketEvent(0x37D, PartyRowRecord(0x37D, 500, "Bia", 1, 0, 520, 800).data());
  scene->OnPacketEvent(0x37D, PartyRowRecord(0x37D, 501, "Caio", 1, 0, 30, 100).data());
  scene->SetSelectedTarget(bia);
  SPanel& panel = *scene->targetPanel;
  const int px = static_cast<int>(panel.x + panel.width / 2), py = static_cast<int>(panel.y + panel.height / 2);
  scene->OnContextMenuMouse(516, px, py);
  scene->OnContextMenuMouse(517, px, py);
  ASSERT_EQ(scene->contextMenu.openLevels, 1);
  const SPanel& level = *scene->contextMenu.levels[0].panel;
  scene->OnContextMenuMouse(512, static_cast<int>(level.x + 30),
                            static_cast<int>(level.y + (13 * 0.85f + 5 + 2 * OnMenu::kRowStep) * g_UIScale));
  ASSERT_EQ(scene->contextMenu.openLevels, 2) << "the guild submenu";
  Draw("target-menu-first");
  const std::vector<uint32_t> shot = Draw("target-menu");
  EXPECT_GT(CountIn(shot, panel, 0xFFFFE8A0), 15) << "the name in gold";
  EXPECT_GT(CountIn(shot, *scene->contextMenu.levels[1].panel, 0xFFE8DCC0), 15) << "the submenu's entries";
  ASSERT_NE(scene->partyList, nullptr);
  EXPECT_GT(CountIn(shot, *scene->partyList, 0xFFFFFFFF, 30), 15) << "the members' names";
}

}  // namespace
