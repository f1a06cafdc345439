// The labels over the own character drawn on OpenGL (llvmpipe): the demo knight on the demo
// field 16/16 in a field scene, named "Ana" of the guild "Guarda", with its red HP and blue
// MP bars under the name, after the game-server peer's said line "Olá a todos" reached it:
// its balloon stands over the head and the row "[Ana]> Olá a todos" in the chat list. With
// RYN_SCREENSHOTS set the frame is saved as "knight-labels.png". The longest whisper wraps
// inside its balloon ("knight-long-balloon.png"), every line of it, the last word of 255
// capitals too ("knight-capitals-balloon.png"). Then the demo sword that a
// ground record (0x26E) put into the field scene's item group, a cell to the knight's right:
// its pixels differ from the same frame without it ("field-ground-item.png").
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../../render/BackBuffer.h"
#include "../DemoKnightFixture.h"
#include "Records.h"
#include "SkipWithoutGl.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/text/MultiLineText.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/items/KNItem.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/windows/options/OptionGlobals.h"
#include "CharacterDescription.h"
#include "HumanRecords.h"

namespace {

using render_testing::Near;

constexpr uint32_t kWidth = 480, kHeight = 360;

using gameserver::Plain;

class HumanLabelPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    scene = new KNFieldScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    scene->ControlContainer->cursor->SetVisible(0);
    ground = new KNGround;
    ASSERT_EQ(ground->LoadField("env\\Field1616.trn"), 1);
    scene->SetCurrentField(ground, new KNObjectContainer(ground), scene->ObjectGroup);
    scene->chatList = new SListBox(-1, 20, 4, 8, 290, 300, 64, 0, 4, 1, 0);
    scene->ControlContainer->AddControl(scene->chatList);
    scene->whisperButtons[0] = new SButton(-2, 0, 0, 1, 1, 0x00000000, 0, nullptr);
    scene->whisperButtons[0]->selected = 1;
    scene->whisperButtons[0]->SetVisible(0);
    scene->ControlContainer->AddControl(scene->whisperButtons[0]);
  }

  KNHuman* OwnKnight(float px, float pz) {
    auto* knight = new KNHuman(scene);
    knight->Id = 77;
    scene->CharacterGroup->AddChild(knight);
    scene->Player = knight;
    std::snprintf(knight->Name, sizeof knight->Name, "Ana");
    std::snprintf(knight->GuildName, sizeof knight->GuildName, "Guarda");
    const EquipLook look = KnightLook();
    knight->ApplyEquipment(&look);
    knight->SetFaceItem(knight->FaceItem);
    knight->Status.Hp = 310, knight->Status.MaxHp = 400;
    knight->Status.Mp = 90, knight->Status.MaxMp = 120;
    knight->InitObject();
    knight->SetAngleAlias(0, 0.6f, 0);
    knight->SetPositionAlias(px, ground->GetHeight(px, pz), pz);
    return knight;
  }

  // Ground and knight from in front of it and above, then the interface over them; the
  // scene's characters and effects too when asked.
  std::vector<uint32_t> Draw(KNHuman& knight, const char* name, bool everyone = false) {
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.distance = 0;
    camera.eye[0] = knight.x, camera.eye[1] = knight.height + 3.0f, camera.eye[2] = knight.z - 7.0f;
    camera.viewDir[0] = 0, camera.viewDir[1] = -0.2f, camera.viewDir[2] = 0.98f;
    clock.ms += 100;
    timer.SmoothedTime = timer.GetServerTime();
    knight.visible = 1;
    knight.FrameMove(0);  // shows the balloon while its time runs
    EXPECT_EQ(device->BeginFrame(true), 1);
    device->SetViewport(0, 0, kWidth, kHeight);
    const float at[3] = {knight.x, knight.height + 1.6f, knight.z};
    device->SetView(camera.eye, at);
    device->SetLighting(1);
    ground->Render();
    knight.Render();
    if (everyone) {
      for (TreeNode* n = scene->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling)
        if (n != &knight) n->FrameMove(0), n->Render();
      for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
        if (n->FrameMove(0) != 0) n->Render();
    }
    for (TreeNode* item = ItemGroupFirst(); item != nullptr; item = item->NextSibling) {
      item->FrameMove(0);
      item->Render();
    }
    device->SetLighting(3);
    scene->ControlContainer->BuildDrawLayers();
    objects->RenderUI();
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    if (name != nullptr) render_testing::SaveScreenshot(pixels, kWidth, kHeight, name);
    return pixels;
  }
  // The peer's announcement of the character described by `text`, at a cell of the field.
  KNHuman* Announce(const char* text, uint16_t id, int cellX, int cellZ, uint16_t arrival) {
    gameserver::CreateHumanFields fields;
    fields.id = id, fields.arrival = arrival;
    fields.tileX = static_cast<int16_t>(cellX), fields.tileZ = static_cast<int16_t>(cellZ);
    const gameserver::Frame record = gameserver::CreateHuman(gameserver::ParseCharacterDescription(text), fields);
    EXPECT_EQ(scene->OnPacketEvent(0x364, Plain(record).data()), 1);
    return dynamic_cast<KNHuman*>(objects->FindNodeInGroup2(id));
  }
  TreeNode* ItemGroupFirst() const { return scene->ThirdGroup != nullptr ? scene->ThirdGroup->FirstChild : nullptr; }

  KNFieldScene* scene = nullptr;
  KNGround* ground = nullptr;
};

TEST_F(HumanLabelPixelTest, NameGuildBarsAndTheBalloonStandOverTheKnight) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  KNHuman* knight = OwnKnight(ground->originX + 40.5f, ground->originZ + 40.5f);
  knight->UpdateNameTag();
  clock.ms += 1000;  // a balloon stamped at server time 0 would count as none
  ASSERT_EQ(knight->OnSayPacket(Plain(gameserver::SaidLine(77, "Olá a todos")).data()), 1);
  ASSERT_EQ(scene->chatList->rowCount, 1);
  EXPECT_STREQ(scene->chatList->GetItem(0)->GetText(), "[Ana]> Olá a todos");

  const std::vector<uint32_t> pixels = Draw(*knight, "knight-labels.png");
  auto at = [&](float x, float y) {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  };
  auto redOrBlue = [&](const SProgressBar& bar, uint32_t fill) {
    // The middle of the filled part of the bar.
    return Near(at(bar.x + bar.fillWidth / 2, bar.y + bar.height / 2), fill, 48);
  };
  ASSERT_EQ(knight->NameTag->visible, 1);
  ASSERT_EQ(knight->HpBar->visible, 1);
  ASSERT_EQ(knight->MpBar->visible, 1);
  EXPECT_TRUE(redOrBlue(*knight->HpBar, 0xFFFF0000)) << "the red HP bar";
  EXPECT_TRUE(redOrBlue(*knight->MpBar, 0xFF6A5ACD)) << "the blue MP bar";
  EXPECT_LT(knight->GuildText->y, knight->MpBar->y) << "the guild above the bars";
  EXPECT_GT(knight->NameTag->y, knight->HpBar->y) << "the name under them";
  EXPECT_LT(knight->ChatBalloon->y + knight->ChatBalloon->height, knight->GuildText->y + 16)
      << "the balloon over the labels";
  // Text pixels: something bright inside the name tag, the balloon and the chat row.
  auto bright = [&](float x0, float y0, float w, float h) {
    int count = 0;
    for (float y = y0; y < y0 + h; ++y)
      for (float x = x0; x < x0 + w; ++x)
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && ((at(x, y) >> 8) & 0xFF) > 200) ++count;
    return count;
  };
  EXPECT_GT(bright(knight->NameTag->x, knight->NameTag->y, knight->NameTag->width, 16), 10) << "the name";
  EXPECT_GT(bright(knight->ChatBalloon->x, knight->ChatBalloon->y, knight->ChatBalloon->width,
                   knight->ChatBalloon->height), 20)
      << "the balloon's text";
  EXPECT_GT(bright(8, 290, 200, 16), 20) << "the chat row";
}

// The longest whisper, 255 characters: it wraps into lines inside its balloon, 256 pixels
// wide, which grows upward to hold them; nothing of the text runs out at its sides.
TEST_F(HumanLabelPixelTest, ALongWhisperWrapsInsideItsBalloon) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  KNHuman* knight = OwnKnight(ground->originX + 40.5f, ground->originZ + 40.5f);
  knight->UpdateNameTag();
  clock.ms += 1000;
  std::string text;
  for (int word = 0; text.size() < 255; ++word) text += (word % 3 == 0 ? "Bom dia " : word % 3 == 1 ? "viajante, " : "tudo bem? ");
  text.resize(255);
  ASSERT_EQ(knight->OnSayPacket(Plain(gameserver::SaidLine(77, text)).data()), 1);
  const SText& balloon = *knight->ChatBalloon;
  ASSERT_NE(balloon.Lines(), nullptr);
  EXPECT_GE(balloon.Lines()->LineCount(), 6u);
  std::string joined;
  for (size_t i = 0; i < balloon.Lines()->LineCount(); ++i) joined += balloon.Lines()->Line(i) + " ";
  EXPECT_NE(joined.find("tudo bem?"), std::string::npos);
  EXPECT_FLOAT_EQ(balloon.width, 256.0f);
  EXPECT_GE(balloon.height, 50.0f);
  EXPECT_GE(balloon.height, balloon.Lines()->Height()) << "the lines fit the balloon";

  const std::vector<uint32_t> pixels = Draw(*knight, "knight-long-balloon.png");
  ASSERT_EQ(balloon.visible, 1);
  auto bright = [&](float x0, float y0, float w, float h) {
    int count = 0;
    for (float y = std::max(0.0f, y0); y < std::min<float>(kHeight, y0 + h); ++y)
      for (float x = std::max(0.0f, x0); x < std::min<float>(kWidth, x0 + w); ++x)
        if (((pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] >> 8) & 0xFF) > 200) ++count;
    return count;
  };
  const float third = balloon.height / 3;
  for (int band = 0; band < 3; ++band)
    EXPECT_GT(bright(balloon.x, balloon.y + third * static_cast<float>(band), balloon.width, third), 20)
        << "text in band " << band << " of the balloon";
  EXPECT_LT(bright(balloon.x + balloon.width + 2, balloon.y, 120, balloon.height), 5) << "nothing runs out on the right";
  EXPECT_LT(bright(balloon.x - 122, balloon.y, 120, balloon.height), 5) << "nor on the left";
}

// The text of a 1024 x 768 window (its font's cell height 14) while it lives: the small
// test picture's own font is the smallest there is.
class FullSizeText {
public:
  explicit FullSizeText(RenderDevice& device) : device_(device) { Use(14); }
  ~FullSizeText() { Use(saved_); }
  FullSizeText(const FullSizeText&) = delete;
  FullSizeText& operator=(const FullSizeText&) = delete;

private:
  void Use(int32_t height) {
    g_TextFontHeight = height;
    device_.ReleaseTextRenderer();
    device_.CreateTextRenderer();
    KNFont2::RebuildAll();
  }
  RenderDevice& device_;
  int32_t saved_ = g_TextFontHeight;
};

// A whisper of 255 capitals needs more lines than ordinary text (wide letters): every line
// is drawn, the last word too. The same whisper with its last letter changed draws a
// different picture, and only at the foot of the balloon, where the last line stands.
TEST_F(HumanLabelPixelTest, ALongWhisperOfCapitalsShowsItsLastWord) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const FullSizeText fullSize(*device);
  KNHuman* knight = OwnKnight(ground->originX + 40.5f, ground->originZ + 40.5f);
  knight->UpdateNameTag();
  clock.ms += 1000;
  const auto capitals = [](char last) {
    static const char* const words[] = {"OLA", "WOW", "MAMUTE", "MWM", "QUEM", "WWW", "MOMO", "MMW"};
    std::string text;
    for (size_t w = 0; text.size() + std::string_view(words[w % 8]).size() + 1 <= 243; ++w)
      text += std::string(words[w % 8]) + " ";
    text += "FIM";
    text.resize(254, 'W');
    return text + last;
  };
  const SText& balloon = *knight->ChatBalloon;
  const std::string whisper = capitals('M');
  ASSERT_EQ(knight->OnSayPacket(Plain(gameserver::SaidLine(77, whisper)).data()), 1);
  ASSERT_NE(balloon.Lines(), nullptr);
  const size_t lines = balloon.Lines()->LineCount();
  EXPECT_GT(lines, 8u) << "wide letters take more lines";
  EXPECT_NE(balloon.Lines()->Line(lines - 1).find(whisper.substr(whisper.rfind(' ') + 1)), std::string::npos)
      << "the last word on the last line";
  EXPECT_GE(balloon.height, balloon.Lines()->Height()) << "the lines fit the balloon";
  // Both pictures at one time, the drawn height settled: the same pose, the balloon in
  // the same place.
  const uint32_t before = clock.ms;
  const auto settle = [&] {
    clock.ms = before;
    for (int step = 0; step < 60; ++step) knight->FrameMove(0);
  };
  settle();
  const std::vector<uint32_t> ending = Draw(*knight, "knight-capitals-balloon.png");
  const float top = balloon.y, height = balloon.height;

  ASSERT_EQ(knight->OnSayPacket(Plain(gameserver::SaidLine(77, capitals('I'))).data()), 1);
  ASSERT_EQ(balloon.Lines()->LineCount(), lines) << "the narrower letter keeps the lines";
  settle();
  const std::vector<uint32_t> changed = Draw(*knight, nullptr);
  ASSERT_FLOAT_EQ(balloon.y, top);
  ASSERT_FLOAT_EQ(balloon.height, height);
  int differing = 0;
  float highest = kHeight;
  for (float y = std::max(0.0f, top); y < std::min<float>(kHeight, top + height); ++y)
    for (float x = std::max(0.0f, balloon.x); x < std::min<float>(kWidth, balloon.x + balloon.width); ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
      if (!Near(ending[i], changed[i], 40)) ++differing, highest = std::min(highest, y);
    }
  EXPECT_GT(differing, 10) << "the last letter is drawn";
  EXPECT_GE(highest, top + height - 2 * height / static_cast<float>(lines)) << "in the balloon's last line";
}

TEST_F(HumanLabelPixelTest, ASwordTheServerDropsLiesBesideTheKnight) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  scene->ThirdGroup = new TreeNode(0);
  scene->AddChild(scene->ThirdGroup);
  const int cellX = static_cast<int>(ground->originX) + 40, cellZ = static_cast<int>(ground->originZ) + 40;
  KNHuman* knight = OwnKnight(cellX + 0.5f, cellZ + 0.5f);
  const std::vector<uint32_t> bare = Draw(*knight, nullptr);

  gameserver::Frame drop;
  drop.type = 0x26E;
  drop.body.resize(18);
  WriteU16(drop.body.data(), static_cast<uint16_t>(cellX + 1));
  WriteU16(drop.body.data() + 2, static_cast<uint16_t>(cellZ - 1));
  WriteU16(drop.body.data() + 4, 3001);
  ItemData sword;
  sword.ItemIndex = scenefiles::kDemoSwordItem;
  EncodeItemData(sword, drop.body.data() + 6);
  drop.body[14] = 1;  // a quarter turn
  ASSERT_EQ(scene->OnPacketEvent(0x26E, Plain(drop).data()), 1);
  auto* item = dynamic_cast<KNItem*>(objects->FindNodeInGroup3(3001));
  ASSERT_NE(item, nullptr);
  // The made field's movement window is flat: the sword goes onto the terrain itself.
  item->SetPositionAlias(item->x, ground->GetHeight(item->x, item->z) + 0.1f, item->z);
  const std::vector<uint32_t> withSword = Draw(*knight, "field-ground-item.png");
  int changed = 0;
  for (size_t i = 0; i < bare.size(); ++i) {
    if (!Near(bare[i], withSword[i], 10)) ++changed;
  }
  EXPECT_GT(changed, 150) << "the sword's model on the ground";
}

}  // namespace

namespace {

// A player the server announces beside the knight shows its name while it lives; one
// announced without hit points is dead and shows none.
TEST_F(HumanLabelPixelTest, AnAnnouncedLivingPlayerShowsItsName) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const int cellX = static_cast<int>(ground->originX) + 40, cellZ = static_cast<int>(ground->originZ) + 40;
  KNHuman* knight = OwnKnight(cellX + 0.5f, cellZ + 0.5f);
  objects->OwnObjectId = 77;
  const struct { const char* text; uint16_t id; bool named; } cases[] = {
      {"name \"Bia\"\nclass 1\nlevel 9\nhp 120 120\nequip 0 11\nequip 2 101\n", 500, true},
      {"name \"Caio\"\nclass 1\nlevel 9\nequip 0 11\nequip 2 101\n", 501, false}};
  for (const auto& c : cases) {
    KNHuman* other = Announce(c.text, c.id, cellX + 2, cellZ + 1, 0);
    ASSERT_NE(other, nullptr);
    const std::vector<uint32_t> pixels = Draw(*knight, c.named ? "announced-player.png" : nullptr, true);
    EXPECT_EQ(other->NameTag->visible, c.named ? 1 : 0) << other->Name;
    if (!c.named) continue;
    int bright = 0;
    for (float y = other->NameTag->y; y < other->NameTag->y + 16; ++y)
      for (float x = other->NameTag->x; x < other->NameTag->x + other->NameTag->width; ++x)
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
            (pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] >> 8 & 0xFF) > 200)
          ++bright;
    EXPECT_GT(bright, 10) << "the name's letters";
  }
}

// A monster announced as appearing stands in a tube of pale light at its feet: the frame
// with effects is brighter there than the same frame with effects hidden.
TEST_F(HumanLabelPixelTest, AnAnnouncedMonsterAppearsInAFlashAtItsFeet) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const int cellX = static_cast<int>(ground->originX) + 40, cellZ = static_cast<int>(ground->originZ) + 40;
  KNHuman* knight = OwnKnight(cellX + 0.5f, cellZ + 0.5f);
  objects->OwnObjectId = 77;
  constexpr uint16_t kAppearing = 2;
  KNHuman* golem = Announce("name \"Golem\"\nlevel 30\nhp 900 900\nequip 0 317\n", 1500, cellX - 2, cellZ - 1, kAppearing);
  ASSERT_NE(golem, nullptr);
  g_HideEffects = 1;
  Draw(*knight, nullptr, true);  // the characters take their first poses
  g_HideEffects = 0;
  clock.ms += 500;  // the flash is brightest half way through its three seconds
  const std::vector<uint32_t> flash = Draw(*knight, "announced-monster-flash.png", true);
  g_HideEffects = 1;
  const std::vector<uint32_t> plain = Draw(*knight, nullptr, true);
  g_HideEffects = 0;
  int brighter = 0;
  double sumX = 0;
  for (size_t i = 0; i < flash.size(); ++i) {
    const auto channel = [](uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); };
    if (channel(flash[i], 0) > channel(plain[i], 0) + 40 && channel(flash[i], 8) > channel(plain[i], 8) + 40) {
      ++brighter;
      sumX += static_cast<double>(i % kWidth);
    }
  }
  ASSERT_GT(brighter, 150) << "the flash's light";
  const float feet[3] = {golem->x, golem->height, golem->z};
  const auto* view = reinterpret_cast<const float(*)[4]>(device->view.Data());
  const auto* projection = reinterpret_cast<const float(*)[4]>(device->projection.Data());
  const ProjectedPoint p = ProjectPoint(view, projection, feet);
  ASSERT_TRUE(p.valid);
  EXPECT_NEAR(sumX / brighter, (p.x + 1) * kWidth / 2, 30) << "round the monster";
}

}  // namespace
