// The options record and its two files: Config.bin of every length, the ini lines, the
// ranges after sanitising, and saves that keep what the client does not own.
#include "game/windows/options/ClientSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/windows/options/ClientSettingsIni.h"
#include "game/windows/options/ConfigBin.h"

namespace {

using testsupport::TempFolder;

// Writes each word low byte first whatever the machine's own order: 7000 is 0x1B58 and becomes 58
// 1B, and -1 becomes FF FF.
std::string Words(std::initializer_list<int16_t> words) {
  std::string bytes;
  for (int16_t w : words) {
    bytes.push_back(static_cast<char>(w & 0xFF));
    bytes.push_back(static_cast<char>((w >> 8) & 0xFF));
  }
  return bytes;
}

// Each byte goes through uint8_t first, as a negative char would otherwise be sign-extended over
// the other byte. The bytes FF FF give 65535 and, after the last cast, -1. Both bytes must lie
// inside the string.
int16_t WordAt(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) |
                              (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

// A Config.bin of 20 words whose every word is distinct from the template and defaults.
const std::string kTwentyWords = Words({6000, 3, 9, 20, 30, 77, 40, 1, 0, 2,
                                        66, 1, 1, 1, 55, 101, 102, 103, 104, 105});

// Each test gets its own folder and the state of a client that has loaded nothing. The kept
// Config.bin bytes are cleared too, or a save could carry over foreign words from the test before.
class OptionFiles : public ::testing::Test {
protected:
  OptionFiles() {
    g_Settings = ClientSettings{};
    g_SettingsLoaded = 0;
    g_ConfigBinBytes.clear();
  }
  TempFolder folder;
};

TEST_F(OptionFiles, NoFilesGiveTheDefaultsAndASaveWritesTheTemplate) {
  EXPECT_FALSE(LoadClientSettings());
  const ClientSettings defaults;
  // Compares the whole record, so a field that is added later is covered without a change here.
  EXPECT_EQ(std::memcmp(&g_Settings, &defaults, sizeof defaults), 0);

  // With no file to keep, the 15 template words are written, 30 bytes in all, with the record's
  // own values in their places.
  ASSERT_TRUE(g_Settings.Save());
  EXPECT_EQ(folder.Read("Config.bin"),
            Words({7000, 7, 2, 50, 50, -1, 57, 2, 1, 1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(folder.Read("client_settings.ini"),
            "# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.\n"
            "view_distance=1\nhide_scenery=no\nhide_effects=no\nhide_skill_effects=no\n"
            "show_fps=no\ncamera_lock=no\nchat_reino=yes\nchat_cidadao=yes\nchat_pvt=yes\n"
            "chat_guilda=yes\nui_scale=100\nphone_fps=60\njoystick_floating=yes\n"
            "touch_hud=100\ntouch_move=0\ngfx_preset=auto\n");
  EXPECT_EQ(kClientSettingsIniHeader.size(), 80u);
}

// Each length supplies the words that lie wholly inside it; a save keeps the length (at
// least 30) and every byte outside the client's nine words.
TEST_F(OptionFiles, ConfigBinOfEveryLengthIsReadAndSavedKeepingForeignBytes) {
  const std::string forty = kTwentyWords;
  struct Case {
    size_t length;
    int32_t res, sfx, music, brightness;
    uint8_t cursor;
    int32_t mode;
    uint8_t invert, dxt;
    int32_t keys;
    int16_t fade;  // what NewApp takes from offset 16
  };
  // A word cut in half counts as missing. At length 17 the word at offset 16 lacks its second
  // byte, so the fade falls back to 1; at 19 it is whole and reads 0, but the display mode at
  // offset 18 is still cut and stays at its default 1. Length 20 completes it and gives 2.
  const Case cases[] = {
      {0, 7, 50, 50, 57, 1, 1, 0, 1, 0, 1},
      {17, 3, 20, 30, 40, 0, 1, 0, 1, 0, 1},
      {19, 3, 20, 30, 40, 0, 1, 0, 1, 0, 0},
      {20, 3, 20, 30, 40, 0, 2, 0, 1, 0, 0},
      {30, 3, 20, 30, 40, 0, 2, 1, 0, 1, 0},
      {40, 3, 20, 30, 40, 0, 2, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string old = forty.substr(0, c.length);
    folder.Write("Config.bin", old);
    // Even an empty file counts as loaded, in contrast to no files at all.
    EXPECT_TRUE(LoadClientSettings());
    EXPECT_EQ(g_Settings.res_index, c.res);
    EXPECT_EQ(g_Settings.sfx_volume, c.sfx);
    EXPECT_EQ(g_Settings.music_volume, c.music);
    EXPECT_EQ(g_Settings.brightness, c.brightness);
    EXPECT_EQ(g_Settings.hardware_cursor, c.cursor);
    EXPECT_EQ(g_Settings.display_mode, c.mode);
    EXPECT_EQ(g_Settings.invert_camera, c.invert);
    EXPECT_EQ(g_Settings.dxt_textures, c.dxt);
    EXPECT_EQ(g_Settings.key_type, c.keys);
    EXPECT_EQ(ConfigBinWord(g_ConfigBinBytes, kConfigLoginFadeOffset).value_or(1), c.fade);

    // Marks the options as loaded, so that Save does not load them first.
    g_SettingsLoaded = 1;
    ClientSettings changed = g_Settings;
    // Changes just two of the client's words. The cursor flag 1 is stored as word 2 at offset 14,
    // not as 1, which would read back as flag 0.
    changed.res_index = 14;
    changed.hardware_cursor = 1;
    ASSERT_TRUE(changed.Save());
    const std::string saved = folder.Read("Config.bin");
    ASSERT_EQ(saved.size(), std::max<size_t>(30, c.length));
    // The expected file is the old bytes continued by the template from where they end: 17 old
    // bytes are followed by template bytes 17 to 29. The limit of 30 keeps substr within the
    // template for the 40-byte file.
    const std::string full = old + Words({7000, 7, 2, 50, 50, -1, 57, 2, 1, 1, 1, 0, 0, 0, 1})
                                       .substr(std::min<size_t>(c.length, 30));
    // These six words are foreign. Together with the client's nine they make up the 15 words of
    // the template.
    for (size_t offset : {0, 4, 10, 16, 20, 28}) EXPECT_EQ(WordAt(saved, offset), WordAt(full, offset)) << offset;
    EXPECT_EQ(saved.substr(30), old.substr(std::min<size_t>(c.length, 30))) << "bytes 30..";
    EXPECT_EQ(WordAt(saved, 2), 14);
    EXPECT_EQ(WordAt(saved, 14), 2);
  }
}

// The template with one word changed, read as the client reads it.
TEST_F(OptionFiles, ConfigBinWordsAreReadByTheirRules) {
  // Starts from the full template each time, so a case differs from it in one word only.
  auto loadWith = [&](size_t offset, int16_t word) {
    std::string bytes = Words({7000, 7, 2, 50, 50, -1, 57, 2, 1, 1, 1, 0, 0, 0, 1});
    bytes.replace(offset, 2, Words({word}));
    folder.Write("Config.bin", bytes);
    LoadClientSettings();
  };
  // A resolution index that is out of range falls back to 2 instead of the nearest valid one: 20
  // gives 2, while 19 is kept. Volumes and brightness are cut to the nearest limit, as 300 to 100.
  const struct {
    size_t offset;
    int16_t word;
    // A pointer to member lets one loop check a different field in each case.
    int32_t ClientSettings::*field;
    int32_t expected;
  } numbers[] = {
      {2, 0, &ClientSettings::res_index, 2},       {2, 20, &ClientSettings::res_index, 2},
      {2, 19, &ClientSettings::res_index, 19},     {18, -3, &ClientSettings::display_mode, 0},
      {18, 5, &ClientSettings::display_mode, 1},   {18, 2, &ClientSettings::display_mode, 2},
      {6, -4, &ClientSettings::sfx_volume, 0},     {12, 300, &ClientSettings::brightness, 100},
      {26, 1, &ClientSettings::key_type, 1},       {26, 2, &ClientSettings::key_type, 0},
  };
  for (const auto& c : numbers) {
    loadWith(c.offset, c.word);
    EXPECT_EQ(g_Settings.*c.field, c.expected) << c.offset << " " << c.word;
  }
  // The words do not map to flags alike. The cursor word 1 means off and 0 means on; invert_camera
  // is on for 3 but off for -1; dxt_textures is on for -1 and off for 1.
  const struct {
    size_t offset;
    int16_t word;
    uint8_t ClientSettings::*field;
    uint8_t expected;
  } flags[] = {{14, 1, &ClientSettings::hardware_cursor, 0}, {14, 0, &ClientSettings::hardware_cursor, 1},
               {22, 3, &ClientSettings::invert_camera, 1},   {22, -1, &ClientSettings::invert_camera, 0},
               {24, -1, &ClientSettings::dxt_textures, 1},   {24, 1, &ClientSettings::dxt_textures, 0}};
  for (const auto& f : flags) {
    loadWith(f.offset, f.word);
    EXPECT_EQ(g_Settings.*f.field, f.expected) << f.offset << " " << f.word;
  }
}

struct IniCase {
  const char* text;
  const char* key;  // the field to look at, by ini key
  int32_t expected;
};

// Widens flags and numbers to one type for the table below. A key without a branch is reported as
// a failure, so a misspelt case cannot pass by matching the returned 0.
int32_t FieldByKey(const ClientSettings& s, std::string_view key) {
  if (key == "view_distance") return s.view_distance;
  if (key == "ui_scale") return s.ui_scale;
  if (key == "touch_hud") return s.touch_hud;
  if (key == "touch_move") return s.touch_move;
  if (key == "phone_fps") return s.phone_fps;
  if (key == "gfx_preset") return s.gfx_preset;
  if (key == "hide_scenery") return s.hide_scenery;
  if (key == "show_fps") return s.show_fps;
  if (key == "chat_pvt") return s.chat_pvt;
  if (key == "msaa") return s.custom.msaa;
  if (key == "anisotropy") return s.custom.anisotropy;
  if (key == "vsync") return s.custom.vsync;
  if (key == "fps_cap") return s.custom.fps_cap;
  ADD_FAILURE() << key;
  return 0;
}

// Lines as players and other programs write them, read through LoadClientSettings (both
// sanitising passes included).
TEST_F(OptionFiles, IniLinesAreReadWithTheirCaseBlanksCommentsAndRepeats) {
  // Numbers are read first and then pulled to an allowed step: ui_scale 87 becomes 85 and 88
  // becomes 90. Digits beyond the 32-bit range stop at its limit, so 99999999999 ends at 200. A
  // repeated key counts by its last usable value, so ui_scale=abc leaves the 120 before it,
  // whereas an empty view_distance gives 0.
  const IniCase cases[] = {
      {"ui_scale=87", "ui_scale", 85},
      {"ui_scale=88", "ui_scale", 90},
      {"ui_scale=10", "ui_scale", 75},
      {"ui_scale=500", "ui_scale", 200},
      {"ui_scale=110abc", "ui_scale", 110},
      {"ui_scale=120\nui_scale=abc", "ui_scale", 120},
      {"ui_scale=2147483647", "ui_scale", 200},
      {"ui_scale=99999999999", "ui_scale", 200},
      {"ui_scale=-99999999999", "ui_scale", 75},
      {"ui_scale=  +130", "ui_scale", 130},
      {"touch_hud=84", "touch_hud", 80},
      {"touch_hud=85", "touch_hud", 90},
      {"touch_hud=200", "touch_hud", 130},
      {"touch_move=7", "touch_move", 2},
      {"phone_fps=50", "phone_fps", 60},
      {"phone_fps=44", "phone_fps", 30},
      {"phone_fps=-1", "phone_fps", 60},
      {"phone_fps=0", "phone_fps", 0},
      {"phone_fps=90", "phone_fps", 120},
      {"Hide_Scenery = SIM", "hide_scenery", 1},
      {"hide_scenery=yes\nhide_scenery=maybe", "hide_scenery", 1},
      {"   ; show_fps=yes", "show_fps", 0},
      {"# show_fps=yes", "show_fps", 0},
      {"show_fps yes", "show_fps", 0},
      {"SHOW_FPS\t=\tTrue\r", "show_fps", 1},
      {"chat_pvt=nao", "chat_pvt", 0},
      {"chat_pvt=NO\nchat_pvt=1", "chat_pvt", 1},
      {"view_distance=far", "view_distance", 0},
      {"view_distance=9", "view_distance", 3},
      {"view_distance=99999999999", "view_distance", 3},
      {"view_distance=2\nview_distance=", "view_distance", 0},
      {"gfx_preset=Ultra", "gfx_preset", 4},
      {"gfx_preset=best", "gfx_preset", 0},
      {"gfx_preset=high\nanisotropy=8", "anisotropy", -1},
      {"gfx_preset=custom\nmsaa=3", "msaa", 2},
      {"gfx_preset=custom\nanisotropy=-1", "anisotropy", -1},
      {"gfx_preset=custom\nvsync=no", "vsync", 0},
      {"gfx_preset=custom\nvsync=whatever", "vsync", -1},
      {"gfx_preset=custom\nfps_cap=100", "fps_cap", 60},
      {"gfx_preset=custom\nfps_cap=1000", "fps_cap", 240},
      {"gfx_preset=custom\nfps_cap=-5", "fps_cap", 0},
      {"unknown_key=5\nui_scale", "ui_scale", 100},
  };
  // g_Settings is not reset between cases, so each load has to start from the defaults. The last
  // case relies on this: its ui_scale line has no equals sign, and the value must be 100.
  for (const IniCase& c : cases) {
    folder.Write("client_settings.ini", c.text);
    LoadClientSettings();
    EXPECT_EQ(FieldByKey(g_Settings, c.key), c.expected) << c.text;
  }
}

// The launcher keeps only seven keys: everything else stays at Config.bin or default.
TEST_F(OptionFiles, AnIniWithOnlySomeKeysLeavesTheOthersAtTheirValues) {
  folder.Write("Config.bin", kTwentyWords);
  folder.Write("client_settings.ini",
               "view_distance=2\nhide_scenery=yes\nhide_effects=no\nhide_skill_effects=no\n"
               "show_fps=yes\ncamera_lock=no\nui_scale=125\n");
  LoadClientSettings();
  EXPECT_EQ(g_Settings.view_distance, 2);
  EXPECT_EQ(g_Settings.ui_scale, 125);
  // Index 3 comes from Config.bin, not from the default 7, so reading the ini must not put the
  // other fields back to their defaults.
  EXPECT_EQ(g_Settings.res_index, 3);
  EXPECT_EQ(g_Settings.chat_reino + g_Settings.chat_cidadao + g_Settings.chat_pvt +
                g_Settings.chat_guilda,
            4);
  EXPECT_EQ(g_Settings.gfx_preset, kPresetAuto);
  EXPECT_EQ(g_Settings.touch_hud, 100);
  EXPECT_EQ(g_Settings.phone_fps, 60);
  EXPECT_EQ(g_Settings.joystick_floating, 1);
}

// Some fields fall back and others are cut to a limit: display mode -1 becomes 1, while music
// volume -1 becomes 0. The record is returned as a copy.
TEST(ClientSettingsSanitize, PullsEveryWordIntoItsRangeAndLeavesFlags) {
  ClientSettings s;
  s.res_index = 20, s.display_mode = -1, s.sfx_volume = 101, s.music_volume = -1;
  s.brightness = 1000, s.key_type = 7, s.view_distance = -2, s.ui_scale = INT32_MAX;
  // Preset 6 is unknown and becomes auto, so the msaa value is dropped even though 8 would be
  // allowed for the custom preset.
  s.gfx_preset = 6, s.custom.msaa = 8, s.phone_fps = 1, s.touch_hud = 79, s.touch_move = -1;
  s.hardware_cursor = 5, s.chat_pvt = 9;
  const ClientSettings t = ClientSettings::Sanitize(s);
  EXPECT_EQ(t.res_index, 2);
  EXPECT_EQ(t.display_mode, 1);
  EXPECT_EQ(t.sfx_volume, 100);
  EXPECT_EQ(t.music_volume, 0);
  EXPECT_EQ(t.brightness, 100);
  EXPECT_EQ(t.key_type, 0);
  EXPECT_EQ(t.view_distance, 0);
  EXPECT_EQ(t.ui_scale, 200);
  EXPECT_EQ(t.gfx_preset, kPresetAuto);
  EXPECT_EQ(t.custom, GraphicsValues{}) << "custom values dropped for other presets";
  EXPECT_EQ(t.phone_fps, 30);
  EXPECT_EQ(t.touch_hud, 80);
  EXPECT_EQ(t.touch_move, 0);
  EXPECT_EQ(t.hardware_cursor, 5) << "flags are not normalised";
  EXPECT_EQ(t.chat_pvt, 9);
  EXPECT_EQ(s.res_index, 20) << "the input is not changed";

  s.ui_scale = INT32_MIN;
  EXPECT_EQ(ClientSettings::Sanitize(s).ui_scale, 75);
  // With the custom preset the nine values are kept, each pulled into its own range: 17 becomes
  // 16, 100 becomes 60 and -3 becomes 0. Only -1 would stand for a value that is not set.
  s.display_mode = 2, s.gfx_preset = kPresetCustom, s.custom = {17, 3, 5, 100, 9, 2, -3, 7, 4};
  const ClientSettings u = ClientSettings::Sanitize(s);
  EXPECT_EQ(u.display_mode, 2);
  EXPECT_EQ(u.custom, (GraphicsValues{16, 2, 1, 60, 3, 1, 0, 2, 3}));
}

// Values still at -1 are left out, so vsync follows msaa directly with no anisotropy line between
// them. Preset 9 has no name and is written as auto, and without the custom preset the msaa line
// goes as well.
TEST(ClientSettingsIni, TheCustomPresetWritesItsSetValuesOnly) {
  ClientSettings s;
  s.gfx_preset = kPresetCustom;
  s.custom.msaa = 4, s.custom.vsync = 0, s.custom.fxaa = 1, s.custom.grass = 3;
  const std::string text = FormatClientSettingsIni(s);
  EXPECT_NE(text.find("gfx_preset=custom\nmsaa=4\nvsync=no\nfxaa=1\ngrass=3\n"), std::string::npos)
      << text;
  s.gfx_preset = 9;
  EXPECT_NE(FormatClientSettingsIni(s).find("gfx_preset=auto\n"), std::string::npos);
  EXPECT_EQ(FormatClientSettingsIni(s).find("msaa"), std::string::npos);
}

TEST_F(OptionFiles, ASaveKeepsTheLinesOfKeysTheClientDoesNotKnow) {
  // Mixes what must stay with what must go. Foreign keys stay, repeats included and in their
  // order; comments, blank lines, lines without an equals sign and the client's own keys go.
  // ANISOTROPY counts as known despite its capitals and is dropped, although this preset writes no
  // such line.
  folder.Write("client_settings.ini",
               "# written by hand\nlauncher_theme=dark\r\nview_distance=3\n\n  Extra Key = x y\n"
               "no equals sign\nANISOTROPY=8\nlauncher_theme=light");
  g_SettingsLoaded = 1;
  ClientSettings s;
  s.view_distance = 2;
  ASSERT_TRUE(s.Save());
  const std::string text = folder.Read("client_settings.ini");
  EXPECT_EQ(text.substr(0, FormatClientSettingsIni(ClientSettings::Sanitize(s)).size()),
            FormatClientSettingsIni(ClientSettings::Sanitize(s)))
      << "the client's own lines first, byte for byte";
  // The carriage return after "dark" is gone and the last line has gained a line end, while the
  // blanks before "Extra Key" are kept.
  EXPECT_EQ(text.substr(FormatClientSettingsIni(ClientSettings::Sanitize(s)).size()),
            "launcher_theme=dark\n  Extra Key = x y\nlauncher_theme=light\n");
  EXPECT_NE(text.find("view_distance=2\n"), std::string::npos);
}

// A folder in the file's place cannot be read or replaced, even by root.
TEST_F(OptionFiles, AnUnreadableFileIsNeverOverwritten) {
  for (const char* blocked : {"Config.bin", "client_settings.ini"}) {
    SCOPED_TRACE(blocked);
    // The previous round left a folder under one of the names, so both are removed before the
    // files are written again.
    std::filesystem::remove_all(folder.Path() / "Config.bin");
    std::filesystem::remove_all(folder.Path() / "client_settings.ini");
    folder.Write("Config.bin", kTwentyWords);
    folder.Write("client_settings.ini", "ui_scale=150\nforeign=1\n");
    std::filesystem::remove_all(folder.Path() / blocked);
    // The inner folder makes the blocking one non-empty, so a plain remove cannot clear it away.
    std::filesystem::create_directories(folder.Path() / blocked / "inside");
    g_SettingsLoaded = 1;
    ClientSettings s;
    s.sfx_volume = 10;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(g_Settings.sfx_volume, 10) << "g_Settings holds the new values after a failed save";
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / blocked / "inside"));
    // One unreadable file stops the whole save: the other file keeps its old content although it
    // could be written.
    if (std::string(blocked) == "Config.bin")
      EXPECT_EQ(folder.Read("client_settings.ini"), "ui_scale=150\nforeign=1\n");
    else
      EXPECT_EQ(folder.Read("Config.bin"), kTwentyWords);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Config.bin.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "client_settings.ini.tmp"));
  }
}

// The move over a folder fails: that file keeps its place, the other is still written.
// Both files readable, but the ini's temporary file cannot be made (a folder holds its
// name): the ini stays as it was and Config.bin is still written.
TEST_F(OptionFiles, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  folder.Write("Config.bin", kTwentyWords);
  folder.Write("client_settings.ini", "ui_scale=150\n");
  // The folder is not empty, so it cannot be removed like a stale temporary file.
  std::filesystem::create_directories(folder.Path() / "client_settings.ini.tmp" / "x");
  g_SettingsLoaded = 1;
  ClientSettings s;
  s.music_volume = 5;
  // The save reports failure although Config.bin was written, so false does not mean that nothing
  // changed on disk.
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(WordAt(folder.Read("Config.bin"), 8), 5) << "both writes are attempted";
  EXPECT_EQ(folder.Read("client_settings.ini"), "ui_scale=150\n");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Config.bin.tmp"));
}

// The load has to come first because it fetches the foreign words: 6000 from the file survives
// where the template would put 7000. The record being saved still wins over the loaded values,
// hence index 7 and not 3.
TEST_F(OptionFiles, SavingLoadsTheOptionsFirstWhenTheyAreNotLoaded) {
  folder.Write("Config.bin", kTwentyWords);
  ClientSettings s;  // defaults, saved before anything was loaded
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(g_SettingsLoaded, 1);
  EXPECT_EQ(g_Settings.res_index, 7);
  EXPECT_EQ(WordAt(folder.Read("Config.bin"), 0), 6000);
}

TEST(ClientSettingsIni, YesNoWordsAndPresetNames) {
  // The fallback 7 differs from both answers, so a word that is not recognised cannot pass as yes
  // or no.
  for (const char* yes : {"yes", "TRUE", "1", "Sim"}) EXPECT_EQ(ParseYesNo(yes, 7), 1) << yes;
  for (const char* no : {"no", "False", "0", "NAO"}) EXPECT_EQ(ParseYesNo(no, 7), 0) << no;
  // These parsers do not trim, so " yes" is unknown and returns the fallback.
  for (const char* other : {"", "y", "não", " yes", "2"}) EXPECT_EQ(ParseYesNoInt(other, -1), -1) << other;
  int32_t preset = -7;
  EXPECT_TRUE(ParseGraphicsPresetName("MEDIUM", preset));
  EXPECT_EQ(preset, 2);
  // A failed parse leaves the output at the 2 of the call before. The trailing blank alone makes
  // the name unknown.
  EXPECT_FALSE(ParseGraphicsPresetName("medium ", preset));
  EXPECT_EQ(preset, 2);
  // Leading white space is skipped and reading ends at the first character that is not a digit. A
  // sign without digits is no number, and a value past the range stops at its limit.
  EXPECT_EQ(ParseDecimal(" \v-12x"), -12);
  EXPECT_EQ(ParseDecimal("+"), std::nullopt);
  EXPECT_EQ(ParseDecimal("-2147483648"), INT32_MIN);
  EXPECT_EQ(ParseDecimal("2147483648"), INT32_MAX);
}

}  // namespace
