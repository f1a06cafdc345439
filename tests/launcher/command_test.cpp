/*
 * Checks how the page's JSON messages become launcher commands. Accepted texts must give the right
 * kind and keep their field's value, while a wrong word, a missing field or a field of the wrong
 * type gives an empty result. The last test pins the nesting depth at which a message is refused.
 */
#include "command.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

// A depth of 2 gives "[[]]".
std::string nested_arrays(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseCommand, AcceptsEachWordWithItsField) {
  struct Case {
    std::string text;
    CommandKind kind;
  };
  // Unknown fields are ignored, an empty url still counts as given, and so does a null settings
  // value. When "cmd" appears twice the last one wins, so retry followed by play is Play. White
  // space after the object is allowed, other text is not.
  const Case cases[] = {
      {R"({"cmd":"drag"})", CommandKind::Drag},
      {R"({"cmd":"minimize"})", CommandKind::Minimize},
      {R"({"cmd":"close"})", CommandKind::Close},
      {R"({"cmd":"play","extra":[1,2]})", CommandKind::Play},
      {R"({"cmd":"verify"})", CommandKind::Verify},
      {R"({"cmd":"retry"})", CommandKind::Retry},
      {R"({"cmd":"open_url","url":"","slug":"x"})", CommandKind::OpenUrl},
      {R"({"cmd":"open_post","slug":"a-post"})", CommandKind::OpenPost},
      {R"({"cliver":41,"cmd":"open_note"})", CommandKind::OpenNote},
      {R"({"cmd":"settings_get"})", CommandKind::SettingsGet},
      {R"({"cmd":"settings_save","settings":null})", CommandKind::SettingsSave},
      {R"({"cmd":"prefs_save","prefs":{"on_play":"close"}})", CommandKind::PrefsSave},
      {R"({"cmd":"retry","cmd":"play"})", CommandKind::Play},
      {"{\"cmd\":\"drag\"}  \n\r\t", CommandKind::Drag},
  };
  for (const auto& c : cases) {
    const auto command = ipc::parse_command(c.text);
    // Stops the test here on a refusal, since the next line dereferences the result.
    ASSERT_TRUE(command) << c.text;
    EXPECT_EQ(command->kind, c.kind) << c.text;
  }
}

TEST(ParseCommand, KeepsFieldValues) {
  EXPECT_EQ(ipc::parse_command(R"({"cmd":"open_url","url":"https://x/","slug":"s"})")->text, "https://x/");
  EXPECT_EQ(ipc::parse_command(R"({"cmd":"open_note","cliver":41})")->cliver, 41u);
  // The largest value 32 bits can hold; 4294967296 is refused in the next test.
  EXPECT_EQ(ipc::parse_command(R"({"cmd":"open_note","cliver":4294967295})")->cliver, 4294967295u);
  EXPECT_TRUE(ipc::parse_command(R"({"cmd":"settings_save","settings":null})")->value.is_null());
  EXPECT_EQ(ipc::parse_command(R"({"cmd":"prefs_save","prefs":{"max_kbps":5}})")->value["max_kbps"], 5);
}

TEST(ParseCommand, RefusesEverythingElse) {
  // The word must match exactly, with no change of case or trimming. A cliver must be written as a
  // whole number: 41.0 and 4.1e1 equal 41 but are refused, as are a quoted, negative or null one.
  const std::string refused[] = {
      "",
      "not json",
      R"("play")",
      R"([{"cmd":"play"}])",
      R"({"cmd":"Play"})",
      R"({"cmd":" play"})",
      R"({"cmd":"play!"})",
      R"({"cmd":3})",
      R"({"command":"play"})",
      R"({"cmd":"drag"}x)",
      R"({"cmd":"drag"}{"cmd":"drag"})",
      R"({"cmd":"open_url"})",
      R"({"cmd":"open_url","url":null})",
      R"({"cmd":"open_post","slug":5})",
      R"({"cmd":"open_note","cliver":"41"})",
      R"({"cmd":"open_note","cliver":41.0})",
      R"({"cmd":"open_note","cliver":4.1e1})",
      R"({"cmd":"open_note","cliver":-1})",
      R"({"cmd":"open_note","cliver":4294967296})",
      R"({"cmd":"open_note","cliver":null})",
      R"({"cmd":"settings_save"})",
      R"({"cmd":"prefs_save"})",
  };
  for (const auto& text : refused) EXPECT_FALSE(ipc::parse_command(text)) << text;
}

TEST(ParseCommand, NestingIsLimitedTo127Levels) {
  // The outer object is a level too: 1 + 126 arrays makes 127 and passes, 1 + 127 makes 128 and
  // fails.
  const auto at_limit = R"({"cmd":"settings_save","settings":)" + nested_arrays(126) + "}";
  const auto too_deep = R"({"cmd":"settings_save","settings":)" + nested_arrays(127) + "}";
  EXPECT_TRUE(ipc::parse_command(at_limit));
  EXPECT_FALSE(ipc::parse_command(too_deep));
  // Brackets inside strings do not count.
  EXPECT_TRUE(ipc::parse_command(R"({"cmd":"open_url","url":")" + std::string(500, '[') + "\"}"));
}

}  // namespace
}  // namespace launcher
