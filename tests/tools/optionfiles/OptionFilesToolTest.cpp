// ryn-optionfiles against the client's own reader: what the listing says is what the
// client reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "OptionListing.h"
#include "TempFolder.h"
#include "game/windows/options/ClientSettings.h"

namespace {

// Checks the option listing from both ends. The first test runs the built tool as a separate
// process and loads its two files through the client's own LoadClientSettings; the second calls
// BuildOptionFiles in-process for sizes, omitted files and refusals. The command uses relative
// paths, so the first test relies on the temporary folder being the working directory.
TEST(OptionFilesTool, TheClientReadsWhatTheListingSays) {
  testsupport::TempFolder folder;
  folder.Write("options.txt",
               "# an 800 x 600 window with odd extras\n"
               "config-bytes 34\n"
               "res_index 2\n"
               "display_mode 1\n"
               "hardware_cursor no\n"
               "dxt_textures no\n"
               "word 16 -5\n"
               "view_distance 3\n"
               "chat_pvt no\n"
               "gfx_preset custom\n"
               "msaa 4\n"
               "line launcher_theme=dark\n"
               "line ; a comment\n");
  const std::string command = std::string(RYN_OPTIONFILES) + " options.txt .";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const std::string config = folder.Read("Config.bin");
  ASSERT_EQ(config.size(), 34u);
  EXPECT_EQ(static_cast<uint8_t>(config[0]) | (static_cast<uint8_t>(config[1]) << 8), 7000);
  // Word n lies at byte 2n, low byte first: word 16 fills bytes 32 and 33, and -5 is FB FF. The
  // explicit length 4 keeps the literal from ending at its first zero.
  EXPECT_EQ(config.substr(30), std::string("\0\0\xFB\xFF", 4)) << "zero bytes, then word 16";
  // The settings are global, so they are reset to keep earlier values from passing for loaded
  // ones.
  g_Settings = ClientSettings{};
  ASSERT_TRUE(LoadClientSettings());
  EXPECT_EQ(g_Settings.res_index, 2);
  EXPECT_EQ(g_Settings.display_mode, 1);
  EXPECT_EQ(g_Settings.hardware_cursor, 0);
  EXPECT_EQ(g_Settings.dxt_textures, 0);
  EXPECT_EQ(g_Settings.view_distance, 3);
  EXPECT_EQ(g_Settings.chat_pvt, 0);
  EXPECT_EQ(g_Settings.custom.msaa, 4);
  EXPECT_NE(folder.Read("client_settings.ini").find("\nlauncher_theme=dark\n; a comment\n"),
            std::string::npos);
}

TEST(OptionFilesTool, ShortFilesSkippedFilesAndBadLines) {
  const auto files = optionfiles::BuildOptionFiles("config-bytes 17\nno-ini\n");
  ASSERT_TRUE(files.config);
  EXPECT_EQ(files.config->size(), 17u);
  EXPECT_FALSE(files.ini);
  EXPECT_FALSE(optionfiles::BuildOptionFiles("no-config\n").config);
  // Word 20 takes bytes 40 and 41, so 42 bytes is the smallest file that holds it.
  EXPECT_EQ(optionfiles::BuildOptionFiles("word 20 9\n").config->size(), 42u);
  // In order: no number, neither yes nor no, an unknown key, and a value above 32767, the most a
  // signed 16-bit word holds.
  for (const char* bad : {"res_index many\n", "hardware_cursor maybe\n", "colour blue\n",
                          "word 3 40000\n"}) {
    EXPECT_THROW(optionfiles::BuildOptionFiles(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
