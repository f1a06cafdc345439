// The server-selection scene built again by a resolution change: laid out for the new size,
// it keeps the restart ticket and its uses, starts no automatic login, and the options
// window it makes is the one a display switch opens with its prompt.
#include <filesystem>

#include "DisplayFixture.h"
#include "SceneFileWriters.h"
#include "TableWriters.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/profile/RestartTicket.h"
#include "game/pregame/KNSelectServerScene.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"

namespace {

class SceneRebuild : public DisplayFixture {
protected:
  SceneRebuild() {
    delete app->Objects;
    new ObjectManager;  // builds real scenes; registers itself with the application
    const std::vector<uint8_t> layout = scenefiles::WriteLayout(scenefiles::SelectServerLayout());
    folder.Write("UI/SelServerScene2.bin", std::string(layout.begin(), layout.end()));
    folder.Write("serverlist.txt", tables::WriteServerListText({{0, 1, "127.0.0.1"}}));
    folder.Write("ryn_login.ini", "save_credentials=0\nauto_login=1\n");
    g_LoginProfile = LoginProfile{};
    g_LoginProfileLoaded = false;
    g_AutoLogin = LoginProfile{};
    g_AutoLogin.AutoLogin = 1;
    g_AutoLoginActive = true;
    g_AutoLoginUses = 0;
  }
  ~SceneRebuild() override {
    ClearAutoLogin();
    g_LoginProfile = LoginProfile{};
    g_LoginProfileLoaded = false;
    g_RestartRequested = 0;
  }

  static KNSelectServerScene* Current() { return dynamic_cast<KNSelectServerScene*>(g_CurrentScene); }
  bool TicketOnDisk() const { return std::filesystem::exists(folder.Path() / kRestartTicketFile); }
};

TEST_F(SceneRebuild, ARebuiltSceneKeepsTheTicketStartsNoLoginAndItsOptionsTakeThePrompt) {
  app->Objects->ChangeScene(kSceneSelectServer);
  KNSelectServerScene* first = Current();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->autoLoginState, kAutoLoginChooseRoad);
  EXPECT_EQ(g_AutoLoginUses, 1);
  // A restart was asked for since: its ticket waits on disk.
  g_RestartRequested = 1;
  folder.Write(kRestartTicketFile, "ticket");

  ASSERT_EQ(app->ChangeResolution(3, kDisplayWindowed), 0);  // 1024 x 768: scale 1
  KNSelectServerScene* rebuilt = Current();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, first);
  EXPECT_EQ(app->RebuildingScene, 0);
  EXPECT_EQ(rebuilt->autoLoginState, kAutoLoginIdle);
  EXPECT_TRUE(g_AutoLoginActive);
  EXPECT_EQ(g_AutoLoginUses, 1);
  EXPECT_EQ(g_RestartRequested, 1);
  EXPECT_TRUE(TicketOnDisk());
  // Laid out for the new size.
  EXPECT_FLOAT_EQ(g_UIScale, 1.0f);
  ASSERT_NE(rebuilt->groupList, nullptr);
  EXPECT_FLOAT_EQ(rebuilt->groupList->height, 18 * 8);
  ASSERT_NE(rebuilt->loginFrame, nullptr);
  EXPECT_FLOAT_EQ(rebuilt->loginFrame->x, (1024 - rebuilt->loginFrame->width) / 2);
  EXPECT_FLOAT_EQ(rebuilt->serverForm->x, (1024 - rebuilt->serverForm->width) / 2);
  // The old scene goes after the frame; the options window stays the new scene's.
  app->Objects->PurgeRemovedNodes();
  EXPECT_EQ(g_SettingsPanel, rebuilt->settingsPanel);

  // A switch asked from the options: the scene is built again and its window opens with
  // the keep-or-revert prompt.
  app->DisplayRequest = {1, 2, kDisplayWindowed, 1, 0, ClientSettings{}};
  app->ApplyPendingResolution();
  KNSelectServerScene* switched = Current();
  ASSERT_NE(switched, nullptr);
  EXPECT_NE(switched, rebuilt);
  app->Objects->PurgeRemovedNodes();
  ASSERT_EQ(g_SettingsPanel, switched->settingsPanel);
  EXPECT_EQ(switched->settingsPanel->visible, 1);
  EXPECT_EQ(switched->settingsPanel->promptKind, 1);
  EXPECT_EQ(switched->autoLoginState, kAutoLoginIdle);

  // A scene built anew (not for a resolution) deletes the ticket and counts the use, the
  // second, which ends the ticket's automatic login.
  app->Objects->ChangeScene(kSceneSelectChar);
  app->Objects->ChangeScene(kSceneSelectServer);
  EXPECT_EQ(g_RestartRequested, 0);
  EXPECT_FALSE(TicketOnDisk());
  EXPECT_FALSE(g_AutoLoginActive);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->autoLoginState, kAutoLoginChooseRoad) << "the profile's automatic login";
}

}  // namespace
