/*
 * Checks how preferences are read from and written to launcher_settings.ini and how they cross to
 * the page as JSON. Both readers forgive bad input: an unusable value gives the default, which is
 * Minimize with no speed limit, and a limit that is too high is cut to 1000000. In both forms a
 * max_kbps of 0 means no limit.
 */
#include "prefs.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace launcher {
namespace {

TEST(Prefs, ReadsTheFileForgivingly) {
  testsupport::TempFolder dir;
  EXPECT_EQ(settings::read_prefs(dir.Path()), Prefs{});
  struct Case {
    std::string file;
    Prefs expected;
  };
  // Keys and values match in any case, and the last line for a key wins: keep_open followed by the
  // unknown "sideways" ends as Minimize. 5000000 is cut to 1000000, but a number too long to parse
  // gives no limit.
  const Case cases[] = {
      {"ON_PLAY = Close\r\n", {OnPlay::Close, std::nullopt}},
      {"on_play=keep_open\non_play=sideways\n", {OnPlay::Minimize, std::nullopt}},
      {"# on_play=close\n;max_kbps=5\nno equals\n", {}},
      {"max_kbps=0\n", {}},
      {"max_kbps=abc\n", {}},
      {"max_kbps=-5\n", {}},
      {"max_kbps=\n", {}},
      {"max_kbps=5000000\n", {OnPlay::Minimize, 1000000}},
      {"max_kbps=+250\n", {OnPlay::Minimize, 250}},
      {"max_kbps=99999999999999999999999\n", {}},
      {"\xff\xfe\non_play=close\n", {OnPlay::Close, std::nullopt}},
  };
  for (const auto& c : cases) {
    dir.Write("launcher_settings.ini", c.file);
    EXPECT_EQ(settings::read_prefs(dir.Path()), c.expected) << c.file;
  }
}

TEST(Prefs, SavesTheThreeLinesAndReadsThemBack) {
  testsupport::TempFolder dir;
  // The save functions return something true on failure, hence ASSERT_FALSE for success.
  ASSERT_FALSE(settings::save_prefs(dir.Path(), Prefs{OnPlay::KeepOpen, std::nullopt}));
  EXPECT_EQ(dir.Read("launcher_settings.ini"),
            "# Preferencias do Zef Launcher (nao e alterado pelos patches).\non_play=keep_open\nmax_kbps=0\n");
  EXPECT_EQ(settings::read_prefs(dir.Path()), (Prefs{OnPlay::KeepOpen, std::nullopt}));
  ASSERT_FALSE(settings::save_prefs(dir.Path(), Prefs{OnPlay::Close, 250}));
  EXPECT_EQ(settings::read_prefs(dir.Path()), (Prefs{OnPlay::Close, 250}));
  // A missing folder is an error; it is not created.
  EXPECT_TRUE(settings::save_prefs(dir.Path() / "missing", Prefs{}));
}

TEST(Prefs, FromAndToPageJson) {
  struct Case {
    const char* json;
    Prefs expected;
  };
  // 99.5 becomes 100, and a number inside a string is ignored.
  const Case cases[] = {
      {R"({"max_kbps":99.5,"on_play":"close"})", {OnPlay::Close, 100}},
      {R"({"max_kbps":-1,"on_play":"KEEP_OPEN"})", {OnPlay::KeepOpen, std::nullopt}},
      {R"({"max_kbps":null,"on_play":3})", {}},
      {R"({"max_kbps":0})", {}},
      {R"({"max_kbps":1e12})", {OnPlay::Minimize, 1000000}},
      {R"({"max_kbps":"250"})", {}},
      {R"(null)", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(settings::prefs_from_json(nlohmann::json::parse(c.json)), c.expected) << c.json;
  EXPECT_EQ(settings::prefs_to_json(Prefs{}).dump(), R"({"max_kbps":null,"on_play":"minimize"})");
  EXPECT_EQ(settings::prefs_to_json(Prefs{OnPlay::Close, 7}).dump(), R"({"max_kbps":7,"on_play":"close"})");
}

}  // namespace
}  // namespace launcher
