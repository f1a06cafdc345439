/*
 * Checks how game file names, written with either separator and in any case, are matched to real
 * paths on disk. ResolveExisting gives the path as stored, or nothing if some part is missing,
 * while ResolveForWrite also accepts names that do not exist yet.
 */
#include "platform/GamePath.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

using testsupport::TempFolder;

TEST(GamePath, FindsFilesWhateverTheCaseAndSeparators) {
  TempFolder folder;
  folder.Write("Env/Field0101.dat", "x");
  folder.Write("mesh/Sub/Hero.MSH", "y");

  for (const char* name : {"Env\\Field0101.dat", "env\\field0101.DAT", "./ENV/Field0101.dat",
                           ".\\env/FIELD0101.dat"}) {
    auto found = platform::ResolveExisting(name);
    ASSERT_TRUE(found) << name;
    EXPECT_EQ(found->filename(), "Field0101.dat") << name;
  }
  auto nested = platform::ResolveExisting("MESH\\sub\\hero.msh");
  ASSERT_TRUE(nested);
  // lexically_relative works on the text alone and drops a leading "./", so this compares the
  // spelling found on disk.
  EXPECT_EQ(nested->lexically_relative("."), "mesh/Sub/Hero.MSH");
}

TEST(GamePath, AMissingComponentResolvesToNothing) {
  TempFolder folder;
  folder.Write("Env/Field0101.dat", "x");
  EXPECT_FALSE(platform::ResolveExisting("Env\\Field0202.dat"));
  EXPECT_FALSE(platform::ResolveExisting("Missing\\Field0101.dat"));
  EXPECT_FALSE(platform::ResolveExisting(""));
}

TEST(GamePath, ParentFoldersAndAbsoluteNamesWork) {
  TempFolder folder;
  folder.Write("Run/AttributeMap.dat", "x");
  folder.Write("Game/readme", "y");
  // Relative names start from the current folder, so from Game the ".." leads to the parent that
  // holds Run.
  std::filesystem::current_path(folder.Path() / "Game");
  EXPECT_TRUE(platform::ResolveExisting("..\\run\\attributemap.DAT"));
  EXPECT_TRUE(platform::ResolveExisting((folder.Path() / "RUN/AttributeMap.dat").string()));
}

TEST(GamePath, WritesReuseExistingFoldersAndFilesAndKeepNewNamesAsWritten) {
  TempFolder folder;
  folder.Write("ScreenShot/old.bmp", "x");
  folder.Write("Config.bin", "x");
  EXPECT_EQ(platform::ResolveForWrite("screenshot\\Capture0001.bmp").lexically_relative("."),
            "ScreenShot/Capture0001.bmp");
  EXPECT_EQ(platform::ResolveForWrite("CONFIG.BIN").lexically_relative("."), "Config.bin");
  // No part of this name exists, so its spelling is kept and only the separators change.
  EXPECT_EQ(platform::ResolveForWrite("New\\Sub\\File.txt").lexically_relative("."),
            "New/Sub/File.txt");
}

}  // namespace
