// ryn-tables builds table files from readable sources that the client then reads.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "SourceFiles.h"
#include "TempFolder.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/StartupData.h"
#include "platform/testing/MessageBoxRecorder.h"

// POSIX leaves this declaration to the program. It is handed to the spawned tool so that it runs
// with the test's own environment.
extern char** environ;

namespace {

// Returns the tool's exit code, or -1 if it couldn't be started or ended by a signal. The argv
// pointers point into the strings of args, so args must stay unchanged from the loop until the
// spawn. posix_spawn doesn't search PATH, so RYN_TABLES has to be a usable path.
int RunTool(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {RYN_TABLES};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool writes each file first, then the client's loaders, which take no path, fill their
// global tables from them. The files must therefore stand under the names and folders the loaders
// expect before the first load.
TEST(TablesToolTest, BuildsFilesTheClientReads) {
  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  // Quotes let a name hold a blank, and repeated effect fields fill successive slots: 2:45 goes to
  // Effects[0], 60:3 to Effects[1].
  folder.Write("items.txt",
               "# index and fields\n"
               "1 name=\"Espada Longa\" mesh=12 class=2 mask=64 level=30 effect=2:45 effect=60:3 price=900\n"
               "6499 name=Ultimo look=7\n");
  folder.Write("strings.txt", "0 Sair do jogo\n59 Aprendizado\n");
  folder.Write("skills.txt", "3 mana=25 kind=2 passive=1\n");
  folder.Write("servers.txt", "0 1 10.9.9.9\n");
  // The code after "line" is hexadecimal: 1F is checked as 0x1F, which is 31.
  folder.Write("mix.txt", "record 4 9 Receita\nline 1F Junte duas pedras\n");
  folder.Write("attributes.txt", "# a wall\n40 100 47 103 2\n");
  ASSERT_EQ(RunTool({"items", "items.txt", "ItemList.bin"}), 0);
  ASSERT_EQ(RunTool({"strings", "strings.txt", "strdef.bin"}), 0);
  ASSERT_EQ(RunTool({"skills", "skills.txt", "SkillData.bin"}), 0);
  ASSERT_EQ(RunTool({"servers", "servers.txt", "serverlist.bin"}), 0);
  ASSERT_EQ(RunTool({"mix", "mix.txt", "Mixhelp.dat"}), 0);
  std::filesystem::create_directories("Env");
  ASSERT_EQ(RunTool({"attributes", "attributes.txt", "Env/AttributeMap.dat"}), 0);
  std::filesystem::create_directories("UI");
  std::filesystem::rename("strdef.bin", "UI/strdef.bin");

  ASSERT_EQ(LoadItemList(), 1);
  EXPECT_STREQ(g_ItemList[1].Name, "Espada Longa");
  EXPECT_EQ(g_ItemList[1].MeshIndex, 12);
  EXPECT_EQ(g_ItemList[1].Effects[1].Code, 60);
  EXPECT_EQ(g_ItemList[1].Price, 900);
  EXPECT_EQ(g_ItemList[6499].Look, 7);
  ASSERT_EQ(LoadStrDef(), 1);
  EXPECT_STREQ(StrDef(0), "Sair do jogo");
  ASSERT_TRUE(LoadSkillData());
  EXPECT_EQ(g_SkillData[3].ManaCost, 25);
  EXPECT_EQ(g_SkillData[3].Passive, 1);
  ASSERT_EQ(LoadServerList(), 1);
  EXPECT_STREQ(g_ServerList[0][1], "10.9.9.9");
  LoadMixHelp();
  EXPECT_STREQ(g_MixHelp[4].Name, "Receita");
  EXPECT_EQ(g_MixHelp[4].LineCodes[0], 0x1F);
  EXPECT_STREQ(g_MixHelp[4].Lines[0], "Junte duas pedras");
  LoadAttributeMap();
  // The rectangle 40,100 to 47,103 is in units four times finer than the map, with both ends
  // included: 100/4 and 103/4 give row 25, 40/4 and 47/4 give columns 10 and 11. Column 12 would
  // begin at 48, so it stays 0.
  EXPECT_EQ(g_AttributeMap[25][10], 2);
  EXPECT_EQ(g_AttributeMap[25][11], 2);
  EXPECT_EQ(g_AttributeMap[25][12], 0);
  EXPECT_TRUE(boxes.shown.empty());
}

// Message texts are checked by calling BuildTable in the test's own process; the spawned tool
// shows only its exit codes, 1 for a source it can't read and 2 for incomplete arguments.
TEST(TablesToolTest, BadSourcesAreRefusedWithTheLine) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(tables::BuildTable("items", "1 name=ok\n2 mesh=twelve\n", out, error));
  EXPECT_EQ(error, "line 2: not a number: twelve");
  EXPECT_FALSE(tables::BuildTable("items", "1 colour=3\n", out, error));
  EXPECT_EQ(error, "line 1: unknown item field colour");
  EXPECT_FALSE(tables::BuildTable("items", "1 name=\"open\n", out, error));
  EXPECT_FALSE(tables::BuildTable("servers", "0 1\n", out, error));
  EXPECT_EQ(error, "line 1: too few values");
  EXPECT_FALSE(tables::BuildTable("maps", "", out, error));
  // A line of text needs a record before it to belong to.
  EXPECT_FALSE(tables::BuildTable("mix", "line 1 orphan\n", out, error));

  testsupport::TempFolder folder;
  EXPECT_EQ(RunTool({"items", "missing.txt", "out.bin"}), 1);
  EXPECT_EQ(RunTool({"items"}), 2);
  EXPECT_FALSE(std::filesystem::exists("out.bin"));
}

}  // namespace
