// The demo folder's string table as the client reads it: every scene's message box has its
// title and both captions, in Portuguese.
#include <gtest/gtest.h>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/ui/controls/SMessageBox.h"

namespace {

TEST(DemoFolderStrings, TheMessageBoxHasItsTitleAndCaptions) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1", nullptr, scenefiles::FolderUse::kDemo));
  ASSERT_EQ(1, LoadStrDef());
  EXPECT_STREQ(StrDef(kMessageBoxTitleEntry), "Mensagem");
  EXPECT_STREQ(StrDef(kMessageBoxOkEntry), "OK");
  EXPECT_STREQ(StrDef(kMessageBoxCancelEntry), "Cancelar");
}

}  // namespace
