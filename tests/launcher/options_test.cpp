/*
 * Checks how the two option files, Config.bin and client_settings.ini, are turned into
 * SettingsData and back, and how the settings commands answer with events. The first tests pin
 * down the forgiving readers for binary words, ini text and the page's JSON, where bad values are
 * clamped or replaced instead of rejected. The save tests then compare the resulting files,
 * including the content that no setting owns, and force failures by putting folders where files
 * belong. The last tests drive the same reads and writes through the command handlers, whose
 * answer is a list of events, an empty list, or nullopt for a command that is not theirs.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ConfigBinWords.h"
#include "client_option_files.h"
#include "TempFolder.h"

namespace launcher {
namespace {

using settings::SaveOutcome;

// Spelled out here and not taken from the code under test, so a change to the saved header makes
// the comparisons fail.
constexpr const char* kHeader = "# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.\n";

// Words are 16-bit, low byte first. Each byte goes through uint8_t so that a negative char cannot
// spread its sign into the high bits, and int16_t then restores the word's own sign: FC FF becomes
// 0xFFFC, which is -4. The caller must make sure that bytes 2n and 2n+1 exist.
int word(const std::string& bytes, std::size_t n) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * n]) |
                                   static_cast<std::uint8_t>(bytes[2 * n + 1]) << 8);
}

// ASSERT cannot be used in a function that returns a value, so a failed read is recorded by EXPECT
// and std::get then throws, which ends the test.
SettingsData read_ok(const testsupport::TempFolder& dir) {
  auto read = settings::read_client_settings(dir.Path());
  EXPECT_TRUE(std::holds_alternative<SettingsData>(read));
  return std::get<SettingsData>(read);
}

TEST(ClientOptions, ReadsConfigBinOfEveryLength) {
  testsupport::TempFolder dir;
  const SettingsData defaults;
  EXPECT_EQ(read_ok(dir), defaults);  // no file: the template's values

  // 10 bytes: words 1, 3 and 4 from the file, the rest from the template.
  dir.Write("Config.bin", launchertest::config_words({0, 12, 0, 80, -4}));
  // The file ends after word 4, so brightness (word 6) is the template's 57, while the stored
  // music volume of -4 is raised to 0.
  auto data = read_ok(dir);
  EXPECT_EQ(data.res_index, 12);
  EXPECT_EQ(data.sfx_volume, 80);
  EXPECT_EQ(data.music_volume, 0);
  EXPECT_EQ(data.brightness, 57);
  EXPECT_TRUE(data.hardware_cursor);

  struct Case {
    std::string bytes;
    SettingsData expected;
  };
  SettingsData full;
  // An index outside 1 to 19 becomes 2, not the default 7 that a missing file gives.
  full.res_index = 2;  // word 0 is no resolution
  // Volumes and brightness are clamped to 0 to 100: the stored 300 gives 100, -1 gives 0 and 101
  // gives 100.
  full.sfx_volume = 100;
  full.music_volume = 0;
  full.brightness = 100;
  // The stored word has the opposite sense: 1 in word 7 turns the hardware cursor off. The 2 in
  // the other case leaves it on.
  full.hardware_cursor = false;
  // Display mode is clamped too, so -3 in word 9 becomes 0.
  full.display_mode = 0;
  full.camera_rotation = true;
  full.dxt_textures = false;
  full.key_type = 1;
  // This case is 40 bytes long. The five words after word 14 belong to no setting and must not
  // disturb the read.
  SettingsData other = defaults;
  other.res_index = 2;  // 20 is none either
  other.display_mode = 2;
  other.key_type = 0;
  const Case cases[] = {
      {launchertest::config_words({7000, 0, 2, 300, -1, -1, 101, 1, 1, -3, 1, 5, 1, 1, 1}), full},
      {launchertest::config_words({7000, 20, 2, 50, 50, -1, 57, 2, 1, 2, 1, 0, -1, 2, 1, 9, 9, 9, 9, 9}), other},
  };
  for (const auto& c : cases) {
    dir.Write("Config.bin", c.bytes);
    // The bytes are binary, so a failure prints their length, 30 or 40, to tell the cases apart.
    EXPECT_EQ(read_ok(dir), c.expected) << c.bytes.size();
  }
}

TEST(ClientOptions, ReadsTheIniForgivingly) {
  struct Case {
    const char* ini;
    int view_distance;
    int ui_scale;
    bool show_fps;
  };
  // A view distance that is not a number gives 0, although a missing key gives 1. The UI scale
  // goes to the nearest multiple of 5 within 75 to 200, so 103 gives 105, and with a repeated key
  // the last line wins. An unknown flag word keeps the value read so far, which is why "talvez"
  // after 1 stays true. The literal after \xff is split because the 2 would otherwise be taken as
  // part of the hex escape.
  const Case cases[] = {
      {"view_distance=3\n", 2, 100, false},
      {"view_distance=far\n", 0, 100, false},
      {"ui_scale=110abc\n", 1, 110, false},
      {"ui_scale=abc\n", 1, 100, false},
      {"ui_scale=73\n", 1, 75, false},
      {"ui_scale=102\nui_scale=103\n", 1, 105, false},
      {"ui_scale=500\n", 1, 200, false},
      {"  SHOW_FPS  =  Sim \r\n", 1, 100, true},
      {"show_fps=1\nshow_fps=talvez\n", 1, 100, true},
      {"# show_fps=yes\n;show_fps=yes\nshow_fps yes\n", 1, 100, false},
      {"view_distance=\xff" "2\n", 0, 100, false},
      {"view_distance= -7\n", 0, 100, false},
  };
  testsupport::TempFolder dir;
  for (const auto& c : cases) {
    dir.Write("client_settings.ini", c.ini);
    const auto data = read_ok(dir);
    EXPECT_EQ(data.view_distance, c.view_distance) << c.ini;
    EXPECT_EQ(data.ui_scale_percent, c.ui_scale) << c.ini;
    EXPECT_EQ(data.show_fps, c.show_fps) << c.ini;
  }
}

TEST(ClientOptions, ParsesNumbersAndFlags) {
  EXPECT_EQ(settings::parse_int(" \t+42abc"), 42);
  EXPECT_EQ(settings::parse_int("-17"), -17);
  // Numbers too large for an int stop at its limits instead of wrapping. The minimum is written as
  // -2147483647 - 1 because 2147483648 does not fit an int literal.
  EXPECT_EQ(settings::parse_int("99999999999"), 2147483647);
  EXPECT_EQ(settings::parse_int("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(settings::parse_int("+"), std::nullopt);
  EXPECT_EQ(settings::parse_int("x1"), std::nullopt);
  EXPECT_TRUE(settings::parse_flag("TRUE", false));
  EXPECT_FALSE(settings::parse_flag("Nao", true));
  // A word that is neither yes nor no returns the fallback passed as the second argument.
  EXPECT_TRUE(settings::parse_flag("talvez", true));
  EXPECT_EQ(settings::normalize_ui_scale(2147483647), 200);
  EXPECT_EQ(settings::normalize_ui_scale(-2147483647 - 1), 75);
}

TEST(ClientOptions, ReadsThePageJson) {
  struct Case {
    const char* json;
    int res_index;
    int display_mode;
    int sfx;
    int key_type;
    int ui_scale;
  };
  // Numbers are rounded before the range check: 19.4 gives resolution 19, but 19.5 gives 20, which
  // is out of range and becomes 2. Huge values such as 1e30 must be clamped without overflowing an
  // int. A value of the wrong type keeps the default, as does a display mode name in another case,
  // and a document that is no object gives the defaults throughout.
  const Case cases[] = {
      {R"({})", 7, 1, 50, 0, 100},
      {R"({"res_index":19.4,"display_mode":"fullscreen","sfx_volume":-3,"key_type":1,"ui_scale_percent":103})", 19, 0,
       0, 1, 105},
      {R"({"res_index":19.5,"display_mode":"Fullscreen","sfx_volume":100.5,"key_type":1.4})", 2, 1, 100, 1, 100},
      {R"({"res_index":"3","display_mode":2,"sfx_volume":1e30,"key_type":2,"ui_scale_percent":-1e30})", 7, 1, 100, 0,
       75},
      {R"({"res_index":-0.4,"display_mode":"borderless","sfx_volume":true,"key_type":null})", 2, 2, 50, 0, 100},
      {R"([1,2])", 7, 1, 50, 0, 100},
  };
  for (const auto& c : cases) {
    const auto data = settings::settings_from_json(nlohmann::json::parse(c.json));
    EXPECT_EQ(data.res_index, c.res_index) << c.json;
    EXPECT_EQ(data.display_mode, c.display_mode) << c.json;
    EXPECT_EQ(data.sfx_volume, c.sfx) << c.json;
    EXPECT_EQ(data.key_type, c.key_type) << c.json;
    EXPECT_EQ(data.ui_scale_percent, c.ui_scale) << c.json;
  }
  const auto flags = settings::settings_from_json(nlohmann::json::parse(R"({"hardware_cursor":0,"show_fps":true})"));
  EXPECT_TRUE(flags.hardware_cursor);  // a number is no flag: the default stays
  EXPECT_TRUE(flags.show_fps);
}

TEST(ClientOptions, SettingsJsonListsTheResolutions) {
  const auto json = settings::settings_json(SettingsData{});
  EXPECT_EQ(json["display_mode"], "window");
  ASSERT_EQ(json["resolutions"].size(), 19u);
  // Indexes start at 1 while array positions start at 0, so position 18 holds index 19.
  EXPECT_EQ(json["resolutions"][0], (nlohmann::json{{"index", 1}, {"label", "640x480"}}));
  EXPECT_EQ(json["resolutions"][18], (nlohmann::json{{"index", 19}, {"label", "3840x2160"}}));
  EXPECT_EQ(json.begin().key(), "brightness");  // members in name order
  // The page can send back the object it received: the extra resolutions list is ignored and the
  // settings come out unchanged.
  EXPECT_EQ(settings::settings_from_json(json), SettingsData{});
}

TEST(ClientOptions, SaveCompletesAndKeepsConfigBin) {
  testsupport::TempFolder dir;
  SettingsData data;
  data.res_index = 14;
  data.hardware_cursor = false;
  data.dxt_textures = false;
  ASSERT_EQ(settings::write_client_settings(dir.Path(), data).outcome, SaveOutcome::Saved);
  auto bytes = dir.Read("Config.bin");
  // With no file to start from, the words that no setting owns come from the template, such as
  // 7000 in word 0 and -1 in word 5.
  EXPECT_EQ(bytes, launchertest::config_words({7000, 14, 2, 50, 50, -1, 57, 1, 1, 1, 1, 0, 1, 0, 1}));

  dir.Write("Config.bin", launchertest::config_words({1, 3, 5, 7, 9}));  // 10 bytes
  ASSERT_EQ(settings::write_client_settings(dir.Path(), data).outcome, SaveOutcome::Saved);
  // Words 0 and 2 keep the file's 1 and 5, words 1, 3 and 4 take the settings, and the template
  // supplies the ten missing words.
  EXPECT_EQ(dir.Read("Config.bin"), launchertest::config_words({1, 14, 5, 50, 50, -1, 57, 1, 1, 1, 1, 0, 1, 0, 1}));

  auto forty = launchertest::config_words({7000, 7, 123, 50, 50, 77, 57, 2, 0, 1, 4, 0, 0, 0, 9, 1, 2, 3, 4, 5});
  dir.Write("Config.bin", forty);
  ASSERT_EQ(settings::write_client_settings(dir.Path(), data).outcome, SaveOutcome::Saved);
  bytes = dir.Read("Config.bin");
  ASSERT_EQ(bytes.size(), 40u);
  // Byte 30 is where word 15 starts; what follows the fifteen known words must survive a save
  // untouched.
  EXPECT_EQ(bytes.substr(30), forty.substr(30));
  // These are the words among the first fifteen that no setting owns, so they keep even unusual
  // values such as 123 and 77.
  for (std::size_t n : {0u, 2u, 5u, 8u, 10u, 14u}) EXPECT_EQ(word(bytes, n), word(forty, n)) << n;
}

TEST(ClientOptions, SaveWritesItsKeysThenTheClientsOwn) {
  testsupport::TempFolder dir;
  // VIEW_DISTANCE in capitals and show_fps are the launcher's own keys, so they must be replaced
  // and not repeated among the client's. Comments, blank lines and lines without an equals sign
  // are dropped. Other keys keep their order and inner spacing and lose only the carriage return.
  dir.Write("client_settings.ini",
            "# old header\r\nchat_reino=no\r\nVIEW_DISTANCE = 0\nshow_fps=yes\n\ngfx_preset=custom\nno equals\n"
            "  msaa = 4  \n;comment=1\nui_scale=150\n");
  SettingsData data;
  data.hide_effects = true;
  data.ui_scale_percent = 127;
  ASSERT_EQ(settings::write_client_settings(dir.Path(), data).outcome, SaveOutcome::Saved);
  EXPECT_EQ(dir.Read("client_settings.ini"),
            std::string(kHeader) +
                "view_distance=1\nhide_scenery=no\nhide_effects=yes\nhide_skill_effects=no\nshow_fps=no\n"
                "camera_lock=no\nui_scale=125\nchat_reino=no\ngfx_preset=custom\n  msaa = 4  \n");
}

// The launcher reads a stored 3 as 2, so saving 2 may only mean that the user left the option
// alone. The save therefore keeps 3 if the file held 3 or more, and writes 2 only if it did not.
TEST(ClientOptions, AStoredViewDistanceOfThreeSurvivesASaveOfTwo) {
  testsupport::TempFolder dir;
  struct Case {
    const char* stored;
    int saved;
    const char* written;
  };
  const Case cases[] = {
      {"view_distance=3\n", 2, "view_distance=3\n"},
      {"view_distance=9\n", 2, "view_distance=3\n"},  // the client reads 9 as 3
      {"view_distance=3\n", 1, "view_distance=1\n"},
      {"view_distance=2\n", 2, "view_distance=2\n"},
      {"", 2, "view_distance=2\n"},
  };
  for (const auto& c : cases) {
    dir.Write("client_settings.ini", c.stored);
    SettingsData data;
    data.view_distance = c.saved;
    ASSERT_EQ(settings::write_client_settings(dir.Path(), data).outcome, SaveOutcome::Saved);
    // The leading line break ties the match to the start of a line; it is there even for the first
    // key because the header comes before it.
    EXPECT_NE(dir.Read("client_settings.ini").find(std::string("\n") + c.written), std::string::npos) << c.stored;
  }
}

TEST(ClientOptions, AnUnreadableFileStopsTheSave) {
  testsupport::TempFolder dir;
  // A folder in place of the ini can be opened but not read as a file. The save must find this out
  // before it touches Config.bin, or the two files would end up from different saves.
  std::filesystem::create_directory(dir.Path() / "client_settings.ini");
  auto result = settings::write_client_settings(dir.Path(), SettingsData{});
  EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed);
  EXPECT_EQ(result.error, std::errc::is_a_directory);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Config.bin"));
  EXPECT_EQ(read_ok(dir), SettingsData{});  // reading forgives the ini

  std::filesystem::create_directory(dir.Path() / "Config.bin");
  // Both paths are folders now, and the Config.bin failure is the one reported, with its own
  // outcome.
  EXPECT_EQ(settings::write_client_settings(dir.Path(), SettingsData{}).outcome, SaveOutcome::ReadFailed);
  EXPECT_TRUE(std::holds_alternative<settings::ReadError>(settings::read_client_settings(dir.Path())));
}

TEST(ClientOptions, ASecondWriteFollowsAFailedFirst) {
  testsupport::TempFolder dir;
  // A folder named like the first file's temporary file makes that write fail.
  std::filesystem::create_directories(dir.Path() / "Config.bin.tmp" / "x");
  const auto result = settings::write_client_settings(dir.Path(), SettingsData{});
  EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed);
  EXPECT_TRUE(result.error);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Config.bin"));
  // The ini is still written after Config.bin fails, yet the result reports the failure.
  EXPECT_EQ(dir.Read("client_settings.ini").substr(0, std::strlen(kHeader)), kHeader);
}

Command command(CommandKind kind, nlohmann::json value = nullptr) {
  Command c;
  c.kind = kind;
  c.value = std::move(value);
  return c;
}

// Both helpers return a reference into the event, so the event must outlive its use; a temporary
// answer lasts only to the end of the full expression. An event of another type makes std::get
// throw and fails the test.
const ToastEv& toast(const Event& event) { return std::get<ToastEv>(event); }
const SettingsEv& settings_ev(const Event& event) { return std::get<SettingsEv>(event); }

TEST(OptionsCommands, AnswerEachCommand) {
  testsupport::TempFolder dir;
  bool running = false;
  // Captures by reference, so changing running between commands changes what the handler is told.
  const auto check = [&] { return running; };
  const nlohmann::json form{{"res_index", 4}, {"show_fps", true}};

  auto get = options::handle_command(command(CommandKind::SettingsGet), dir.Path(), check);
  ASSERT_EQ(get->size(), 1u);
  EXPECT_EQ(settings_ev(get->at(0)).settings["res_index"], 7);
  EXPECT_FALSE(settings_ev(get->at(0)).read_error);
  // nullopt means the command is not an options command, unlike an empty list, which means it was
  // handled with nothing to send.
  EXPECT_EQ(options::handle_command(command(CommandKind::Play), dir.Path(), check), std::nullopt);

  running = true;
  auto refused = options::handle_command(command(CommandKind::SettingsSave, form), dir.Path(), check);
  ASSERT_EQ(refused->size(), 1u);
  EXPECT_EQ(toast(refused->at(0)), (ToastEv{ToastKind::Error, "Feche o jogo para alterar as opções."}));
  // The refusal comes before any write, and the earlier SettingsGet created no files either.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  EXPECT_TRUE(settings_ev(options::handle_command(command(CommandKind::SettingsGet), dir.Path(), check)->at(0))
                  .game_running);

  running = false;
  auto saved = options::handle_command(command(CommandKind::SettingsSave, form), dir.Path(), check);
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_EQ(toast(saved->at(0)), (ToastEv{ToastKind::Ok, "Opções salvas."}));
  EXPECT_TRUE(settings_ev(saved->at(1)).saved);
  EXPECT_EQ(settings_ev(saved->at(1)).settings["res_index"], 4);
  EXPECT_EQ(settings_ev(saved->at(1)).settings["show_fps"], true);

  auto prefs = options::handle_command(command(CommandKind::PrefsSave, {{"on_play", "close"}}), dir.Path(), check);
  ASSERT_EQ(prefs->size(), 1u);
  EXPECT_EQ(settings_ev(prefs->at(0)).prefs["on_play"], "close");
  EXPECT_FALSE(settings_ev(prefs->at(0)).saved);
}

TEST(OptionsCommands, AnUnreadableConfigBinShowsTheReadError) {
  testsupport::TempFolder dir;
  std::filesystem::create_directory(dir.Path() / "Config.bin");
  const auto check = [] { return false; };
  const char* text = "Não foi possível ler o Config.bin (arquivo em uso?). Tente de novo.";
  auto get = options::handle_command(command(CommandKind::SettingsGet), dir.Path(), check);
  EXPECT_EQ(settings_ev(get->at(0)).read_error, text);
  // The page still gets a full set of default settings beside the error, so it has values to show.
  EXPECT_EQ(settings_ev(get->at(0)).settings, settings::settings_json(SettingsData{}));
  auto save = options::handle_command(command(CommandKind::SettingsSave, nlohmann::json::object()), dir.Path(), check);
  // A failed save answers with the toast alone; no settings event follows that could claim
  // success.
  ASSERT_EQ(save->size(), 1u);
  EXPECT_EQ(toast(save->at(0)), (ToastEv{ToastKind::Error, text}));

  std::filesystem::remove(dir.Path() / "Config.bin");
  std::filesystem::create_directory(dir.Path() / "client_settings.ini");
  save = options::handle_command(command(CommandKind::SettingsSave, nlohmann::json::object()), dir.Path(), check);
  ASSERT_EQ(save->size(), 1u);
  // The system's text is looked up at run time because its wording depends on the platform.
  EXPECT_EQ(toast(save->at(0)).text,
            "Não foi possível salvar as opções: " + std::make_error_code(std::errc::is_a_directory).message());
}

TEST(OptionsCommands, DemoWritesNothing) {
  testsupport::TempFolder dir;
  // The game counts as running here, yet the demo does not refuse the save as the real handler
  // does.
  const auto check = [] { return true; };
  auto save = options::handle_command_demo(command(CommandKind::SettingsSave, {{"res_index", 3}}), dir.Path(), check);
  ASSERT_EQ(save->size(), 2u);
  EXPECT_EQ(toast(save->at(0)), (ToastEv{ToastKind::Info, "Demonstração: as opções não são gravadas."}));
  EXPECT_TRUE(settings_ev(save->at(1)).saved);
  EXPECT_TRUE(settings_ev(save->at(1)).game_running);
  // The event says saved but shows the default 7 and not the 3 that was sent, since nothing was
  // stored.
  EXPECT_EQ(settings_ev(save->at(1)).settings["res_index"], 7);
  EXPECT_EQ(options::handle_command_demo(command(CommandKind::PrefsSave, {{"on_play", "close"}}), dir.Path(), check),
            std::vector<Event>{});
  EXPECT_EQ(options::handle_command_demo(command(CommandKind::SettingsGet), dir.Path(), check)->size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace launcher
