// The server-selection scene's own layout: the login frame's picture cut around the
// remember-user row, the lists sized to their rows with their scroll bars clear of the rows,
// and the options window in the modal slot.
#include <array>
#include <memory>

#include "SelectServerFixture.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/core/app/NewApp.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/UIContext.h"
#include "game/windows/options/SettingsPanel.h"
#include "platform/Clock.h"

namespace {

class SelectServerLayout : public SelectServer {
protected:
  SelectServerLayout() { g_UIScale = g_UIScaleX = g_UIScaleY = 0.75f; }
  ~SelectServerLayout() override { g_UIScale = g_UIScaleX = g_UIScaleY = 1; }

  // The layout with the login frame drawn from texture index `frameTexture`.
  void LayoutWithFrame(int32_t frameTexture) {
    std::vector<scenefiles::LayoutControl> layout = scenefiles::SelectServerLayout();
    for (scenefiles::LayoutControl& control : layout)
      if (control.fields[0] == kIdLoginFrame) control.fields[2] = frameTexture;
    folder.Write("UI/SelServerScene2.bin", ToString(scenefiles::WriteLayout(layout)));
  }

  // The picture a panel draws from a whole set (texture index -set): texture, x, y, width
  // and height; all -1 for none.
  using Rect = std::array<int32_t, 5>;
  Rect Picture(const SPanel* panel) const {
    const UITextureSetEntry* e = panel != nullptr ? textures->SetEntry(-panel->sprite.textureIndex, 0) : nullptr;
    return e != nullptr ? Rect{e->textureIndex, e->x, e->y, e->width, e->height} : Rect{-1, -1, -1, -1, -1};
  }

  int UsedSets() const {
    int used = 0;
    for (const UITextureSetSlot& slot : textures->textureSets) used += slot.count != 0;
    return used;
  }

  std::unique_ptr<TextureManager> textures = std::make_unique<TextureManager>();
};

TEST_F(SelectServerLayout, TheLoginFramesPictureIsCutAndItsStripStretchedUnderTheRememberRow) {
  const UITextureSetEntry picture{8, 4, 6, 256, 192, 0, 0};
  const int set = textures->AddUITextureSet(&picture, 1);
  LayoutWithFrame(-set);
  Servers("", {1});
  KNSelectServerScene& scene = Start();
  ASSERT_NE(scene.frameStrip, nullptr);
  ASSERT_NE(scene.frameBody, nullptr);
  const float s = 0.75f;
  // The frame keeps the top 96 rows; 13 rows from row 90 become 24; the body follows.
  EXPECT_EQ(Picture(scene.loginFrame), (Rect{8, 4, 6, 256, 96}));
  EXPECT_EQ(Picture(scene.frameStrip), (Rect{8, 4, 96, 256, 13}));
  EXPECT_EQ(Picture(scene.frameBody), (Rect{8, 4, 102, 256, 96}));
  EXPECT_FLOAT_EQ(scene.loginFrame->height, 96 * s);
  struct Part {
    const SPanel* panel;
    float y, height;
  };
  for (const Part& part : {Part{scene.frameStrip, 96 * s, 24 * s}, Part{scene.frameBody, 120 * s, 96 * s}}) {
    EXPECT_EQ(part.panel->Parent, scene.loginFrame);
    EXPECT_FLOAT_EQ(part.panel->x, 0);
    EXPECT_FLOAT_EQ(part.panel->y, part.y);
    EXPECT_FLOAT_EQ(part.panel->width, scene.loginFrame->width);
    EXPECT_FLOAT_EQ(part.panel->height, part.height);
  }
  // Centred as the picture and the added rows together.
  EXPECT_FLOAT_EQ(scene.loginFrame->x, (ScreenWidth() - scene.loginFrame->width) / 2);
  EXPECT_FLOAT_EQ(scene.loginFrame->y, (ScreenHeight() - 216 * s) / 2);

  // The strips follow the frame's fade (a frame step behind it) and end opaque with it.
  Run(scene, 100);
  EXPECT_EQ(scene.frameStrip->sprite.color >> 24, 0u);
  scene.LoginStage = 1;
  scene.FadeStartTime = timer.GetServerTime();
  Run(scene, 100);
  const uint32_t alpha = scene.loginFrame->sprite.color >> 24;
  EXPECT_GT(alpha, 0u);
  EXPECT_LT(alpha, 255u);
  for (const SPanel* strip : {scene.frameStrip, scene.frameBody}) {
    EXPECT_GT(strip->sprite.color >> 24, 0u);
    EXPECT_LE(strip->sprite.color >> 24, alpha);
  }
  Run(scene, 300);
  for (const SPanel* part : {scene.loginFrame, scene.frameStrip, scene.frameBody})
    EXPECT_EQ(part->sprite.color >> 24, 255u);

  // A later scene cuts the same picture into the same three sets.
  const int32_t strip = scene.frameStrip->sprite.textureIndex;
  objects->ChangeScene(kSceneSelectChar);  // which makes its own sets
  const int used = UsedSets();
  KNSelectServerScene& again = Start();
  ASSERT_NE(again.frameStrip, nullptr);
  EXPECT_EQ(again.frameStrip->sprite.textureIndex, strip);
  EXPECT_EQ(UsedSets(), used);
}

// The remember-user row lies under the password row at any scale: its controls are made in
// reference units and scaled once, like the rows above it.
TEST_F(SelectServerLayout, TheRememberRowStandsUnderThePasswordRow) {
  Servers("", {1});
  KNSelectServerScene& scene = Start();
  const float s = 0.75f;
  ASSERT_NE(scene.rememberButton, nullptr);
  const SControl* passwordRow[] = {scene.passwordEdit, scene.formLabels[2]};
  const SControl* rememberRow[] = {scene.rememberMark, scene.rememberButton};
  for (const SControl* c : passwordRow) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent, scene.loginFrame);
    EXPECT_FLOAT_EQ(c->y, 73 * s);
    EXPECT_FLOAT_EQ(c->height, 17 * s);
  }
  EXPECT_NEAR(scene.rememberButton->x + scene.rememberButton->width / 2, 127.5f * s, 0.01f)
      << "centred in the frame";
  for (const SControl* c : rememberRow) {
    EXPECT_EQ(c->Parent, scene.loginFrame);
    EXPECT_FLOAT_EQ(c->y, 101 * s);
    EXPECT_FLOAT_EQ(c->height, 15 * s);
    EXPECT_GE(c->y, scene.passwordEdit->y + scene.passwordEdit->height) << "clear of the password row";
  }
}

TEST_F(SelectServerLayout, AFrameWithoutAPictureTallEnoughIsDrawnWhole) {
  const UITextureSetEntry shortPicture{8, 0, 0, 256, 102, 0, 0};
  const int shortSet = textures->AddUITextureSet(&shortPicture, 1);
  struct Case {
    const char* what;
    int32_t texture;
  };
  const Case cases[] = {{"a plain colour", -1}, {"a picture of 102 rows", -shortSet},
                        {"a set past the table", -640}, {"an empty set", -600}};
  Servers("", {1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutWithFrame(c.texture);
    objects->ChangeScene(kSceneSelectChar);
    KNSelectServerScene& scene = Start();
    EXPECT_EQ(scene.frameStrip, nullptr);
    EXPECT_EQ(scene.frameBody, nullptr);
    EXPECT_EQ(scene.loginFrame->sprite.textureIndex, c.texture);
    EXPECT_FLOAT_EQ(scene.loginFrame->height, 190 * 0.75f);
  }
}

TEST_F(SelectServerLayout, ListsHoldTheirRowsAndTheirBarsStayClearOfTheRows) {
  // Ten groups, each with every channel: the group list scrolls, the channel list is full.
  std::memset(g_ServerGroupNumbers, 0, sizeof g_ServerGroupNumbers);
  std::vector<tables::ServerSpec> servers;
  for (int group = 0; group < 10; ++group) {
    g_ServerGroupNumbers[group] = group + 1;
    std::snprintf(g_ServerGroupNames[group], sizeof g_ServerGroupNames[group], "G%d", group + 1);
    servers.push_back({group, 0, "http://127.0.0.1:9/status.txt"});
    for (int slot = 1; slot <= 10; ++slot) servers.push_back({group, slot, "127.0.0.1"});
  }
  folder.Write("serverlist.txt", tables::WriteServerListText(servers));
  KNSelectServerScene& scene = Start();
  const float s = 0.75f;
  struct Case {
    const SListBox* list;
    int rows, shown;
    float rowWidth;
  };
  for (const Case& c : {Case{scene.groupList, 10, 8, 63}, Case{scene.channelList, 10, 10, 133}}) {
    ASSERT_NE(c.list, nullptr);
    SCOPED_TRACE(c.list->controlID);
    ASSERT_EQ(c.list->rowCount, c.rows);
    EXPECT_FLOAT_EQ(c.list->height, 18 * s * static_cast<float>(c.shown));
    EXPECT_FLOAT_EQ(c.list->listHeight, c.list->height);
    const SScrollBar* bar = c.list->scrollBar;
    ASSERT_NE(bar, nullptr);
    // The bar runs down the list's right edge from its top to its last row.
    EXPECT_FLOAT_EQ(bar->x, c.list->width - 10 * s);
    EXPECT_FLOAT_EQ(bar->height, c.list->height - 1);
    EXPECT_FLOAT_EQ(bar->downArrow->y, bar->height - bar->buttonSize);
    EXPECT_EQ(bar->trackLength, static_cast<int32_t>(bar->height - 2 * bar->buttonSize));
    // Every row lies left of the strip the bar takes from the list's clicks.
    for (int row = 0; row < c.list->rowCount; ++row)
      EXPECT_LE(c.list->rows[row]->width, c.list->listWidth - 14 * g_UIScale) << row;
    // The list and its bar lie inside the form.
    EXPECT_GE(c.list->x, 0);
    EXPECT_LE(c.list->x + bar->x + bar->thumb->x + bar->thumb->width, scene.serverForm->width);
    EXPECT_LE(c.list->y + c.list->height, scene.serverForm->height);
  }
  // Ten groups in eight rows: the list shows the last eight and its bar says so.
  EXPECT_EQ(scene.groupList->topRow, 2);
  EXPECT_EQ(scene.groupList->scrollBar->GetValue(), 2);
  EXPECT_EQ(scene.groupList->scrollBar->GetMax(), 10);
}

TEST_F(SelectServerLayout, TheOptionsWindowIsModalOpensOnItsButtonAndEscClosesIt) {
  Servers("", {1});
  KNSelectServerScene& scene = Start();
  SettingsPanel* panel = scene.settingsPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(g_SettingsPanel, panel);
  EXPECT_EQ(panel->Parent, scene.ControlContainer->root);
  EXPECT_EQ(scene.ControlContainer->modalSlots[7], panel);
  EXPECT_EQ(panel->visible, 0);
  EXPECT_EQ(scene.ControlContainer->GetTopControl(), scene.ControlContainer->root);
  ASSERT_NE(scene.optionsButton, nullptr);
  EXPECT_EQ(scene.ControlContainer->FindControl(kIdOptionsButton), scene.optionsButton);

  scene.OnControlEvent(kIdOptionsButton, 0);
  EXPECT_EQ(panel->visible, 1);
  EXPECT_EQ(scene.ControlContainer->GetTopControl(), panel) << "the mouse reaches only the window";
  // Enter is swallowed while it is open; Esc closes it and asks nothing.
  EXPECT_EQ(scene.OnChar(13, 0), 1);
  EXPECT_EQ(panel->visible, 1);
  EXPECT_EQ(scene.OnChar(27, 0), 1);
  EXPECT_EQ(panel->visible, 0);
  EXPECT_EQ(scene.QuestionBox->visible, 0);
  // Esc with the window closed asks whether to quit.
  scene.OnChar(27, 0);
  EXPECT_EQ(scene.QuestionBox->visible, 1);

  // The window goes with its scene; the next scene's own window takes its place.
  objects->ChangeScene(kSceneSelectChar);
  objects->PurgeRemovedNodes();
  auto* next = dynamic_cast<KNSelectCharScene*>(g_CurrentScene);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(g_SettingsPanel, next->settingsPanel);
}

TEST_F(SelectServerLayout, AHandedOverDisplayPromptOpensTheOptionsAtTheSetUp) {
  Servers("", {1});
  g_DisplayPromptCode = 1;
  g_DisplayPromptTime = platform::timeGetTime();
  KNSelectServerScene& scene = Start();
  EXPECT_EQ(scene.settingsPanel->visible, 1);
  EXPECT_EQ(scene.settingsPanel->promptKind, 1);
  EXPECT_EQ(g_DisplayPromptCode, 0);
}

}  // namespace
