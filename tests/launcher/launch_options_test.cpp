/*
 * Checks how arguments become options and how the game folder follows from them. Parsing reports
 * no errors: unknown arguments are skipped, and a bad or missing value leaves its option empty.
 * choose_game_dir then takes the parsed folder, or failing that the running program's own, or at
 * last the current one.
 */
#include "launch_options.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(LaunchOptions, ValuesInlineOrNextAndLastOccurrenceWins) {
  EXPECT_EQ(parse_command_line({"--base-url=https://a/"}).base_url, "https://a/");
  EXPECT_EQ(parse_command_line({"--base-url", "https://a/"}).base_url, "https://a/");
  // The last occurrence wins even when it is empty, so it clears the earlier address.
  EXPECT_FALSE(parse_command_line({"--base-url=https://a/", "--base-url="}).base_url);
  EXPECT_EQ(parse_command_line({"--base-url=x", "--base-url", "y"}).base_url, "y");
  // A value option consumes the next argument whatever it is.
  const auto options = parse_command_line({"--client-dir", "--demo"});
  // "--demo" was taken as the folder's name, so demo mode stays off.
  EXPECT_EQ(options.client_dir, std::filesystem::path("--demo"));
  EXPECT_FALSE(options.demo);
  EXPECT_FALSE(parse_command_line({"--client-dir"}).client_dir);
}

TEST(LaunchOptions, DemoExitAfterAcceptsOnlyPlainDecimals) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::uint64_t> expected;
  };
  // The bounds are those of an unsigned 64-bit number: 18446744073709551615 fits and one more does
  // not. 12345678901234567890 is too large for a signed one, yet accepted. A bad value can be
  // replaced by a later good one, and a last option without a value discards the earlier 7.
  const Case cases[] = {
      {{"--demo-exit-after=+30"}, 30},
      {{"--demo-exit-after", "30"}, 30},
      {{"--demo-exit-after=-5"}, std::nullopt},
      {{"--demo-exit-after=5s"}, std::nullopt},
      {{"--demo-exit-after=5 "}, std::nullopt},
      {{"--demo-exit-after=+"}, std::nullopt},
      {{"--demo-exit-after=18446744073709551615"}, 18446744073709551615ull},
      {{"--demo-exit-after=18446744073709551616"}, std::nullopt},
      {{"--demo-exit-after=12345678901234567890"}, 12345678901234567890ull},
      {{"--demo-exit-after=99999999999999999999"}, std::nullopt},
      {{"--demo-exit-after=x", "--demo-exit-after=7"}, 7},
      {{"--demo-exit-after=7", "--demo-exit-after"}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_command_line(c.args).demo_exit_after, c.expected) << c.args[0];
}

TEST(LaunchOptions, FlagsAndIgnoredArguments) {
  // A flag counts by its presence: the "no" after the equals sign is not looked at.
  EXPECT_TRUE(parse_command_line({"--exit-when-ready=no"}).exit_when_ready);
  // Names need two dashes, the exact letter case and a full match, so a trailing x is enough to
  // make a flag unknown.
  const auto ignored = parse_command_line(
      {"--DEMO", "-demo", "demo", "-x=--demo", "--=1", "--exit-when-readyx", "positional"});
  EXPECT_FALSE(ignored.demo);
  EXPECT_FALSE(ignored.exit_when_ready);
  const auto accepted = parse_command_line({"--launcher-feed=f", "--launcher-package", "p",
                                            "--skip-launcher-update", "--macos-startup-check"});
  EXPECT_EQ(accepted.launcher_feed, "f");
  EXPECT_EQ(accepted.launcher_package, std::filesystem::path("p"));
  EXPECT_TRUE(accepted.skip_launcher_update);
  EXPECT_TRUE(accepted.macos_startup_check);
}

TEST(LaunchOptions, TheGameFolderIsAlwaysAbsolute) {
  const auto here = std::filesystem::current_path();
  // Only the parent of this path is used, so the program does not have to exist.
  const std::optional<std::filesystem::path> exe = "/opt/zef/ZefLauncher.exe";
  struct Case {
    std::vector<std::string> args;
    std::optional<std::filesystem::path> running;
    std::filesystem::path expected;
  };
  // Relative folders are joined to the current one without being normalised, so ".." stays in the
  // expected path. An absolute folder is kept as it is.
  const Case cases[] = {
      {{"--client-dir", "game"}, exe, here / "game"},
      {{"--client-dir=../up/game"}, exe, here / "../up/game"},
      {{"--client-dir", "/srv/game"}, exe, "/srv/game"},
      {{}, exe, "/opt/zef"},
      {{}, std::nullopt, here},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_game_dir(parse_command_line(c.args), c.running), c.expected);
}

}  // namespace
}  // namespace launcher
