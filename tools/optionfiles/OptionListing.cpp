/*
 * Builds the contents of two option files in memory from a text listing, then writes them in a
 * separate step. BuildOptionFiles cuts the listing into lines and hands each statement to a
 * Builder, which starts from the template words and the ini header and changes them in the
 * listing's order. The parsing helpers report bad input by throwing std::invalid_argument, and
 * BuildOptionFiles adds the line number on the way out. WriteOptionFiles then writes the files
 * that are present.
 */
#include "OptionListing.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace optionfiles {
namespace {

// Template below relies on there being 15 words here, which fill its first 30 bytes.
constexpr int16_t kTemplate[15] = {7000, 7, 2, 50, 50, -1, 57, 2, 1, 1, 1, 0, 0, 0, 1};
constexpr std::string_view kHeader =
    "# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.\n";

// The Config.bin fields by name: their word and how a flag is stored.
struct WordField {
  std::string_view name;
  size_t word;
  int16_t on, off;  // a flag's stored values; both 0 for numbers
};
// Differing on and off values make a field a yes/no flag, and they need not be 1 and 0:
// "dxt_textures yes" stores 0 in word 12, "hardware_cursor no" stores 1 in word 7.
constexpr WordField kWordFields[] = {
    {"res_index", 1, 0, 0},       {"sfx_volume", 3, 0, 0},   {"music_volume", 4, 0, 0},
    {"brightness", 6, 0, 0},      {"hardware_cursor", 7, 2, 1}, {"display_mode", 9, 0, 0},
    {"invert_camera", 11, 1, 0},  {"dxt_textures", 12, 0, 1}, {"key_type", 13, 0, 0},
};

// Values for these keys go into the ini file as text, unchecked. A key missing here can still be
// written with a "line" statement.
constexpr std::string_view kIniKeys[] = {
    "view_distance", "hide_scenery", "hide_effects", "hide_skill_effects", "show_fps",
    "camera_lock", "chat_reino", "chat_cidadao", "chat_pvt", "chat_guilda", "ui_scale",
    "phone_fps", "joystick_floating", "touch_hud", "touch_move", "gfx_preset", "anisotropy",
    "msaa", "vsync", "fps_cap", "shadows", "fxaa", "sharpen", "bloom", "grass"};

long Number(std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x", "+5" and a leading blank are refused, and a value
  // too large for long is reported as not a number.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("not a number: " + std::string(text));
  if (value < low || value > high) throw std::invalid_argument("out of range: " + std::string(text));
  return value;
}

bool Flag(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  throw std::invalid_argument("not yes or no: " + std::string(text));
}

// Stores a word low byte first, growing the file with zeros when the word lies past its end. Word
// 3 set to 50 puts 50 in byte 6 and 0 in byte 7; -1 gives two bytes of 255.
void PutWord(std::vector<uint8_t>& bytes, size_t word, int16_t value) {
  if (bytes.size() < 2 * word + 2) bytes.resize(2 * word + 2, 0);
  bytes[2 * word] = static_cast<uint8_t>(static_cast<uint16_t>(value));
  bytes[2 * word + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

std::vector<uint8_t> Template(size_t length) {
  std::vector<uint8_t> bytes(30, 0);
  for (size_t i = 0; i < 15; ++i) PutWord(bytes, i, kTemplate[i]);
  // A length under 30 cuts the template short; a longer one adds zeros.
  bytes.resize(length, 0);
  return bytes;
}

// Splits "verb rest": the first word and the text after one blank.
std::pair<std::string_view, std::string_view> Verb(std::string_view line) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {line, {}};
  // Only one blank is dropped, so "line" keeps further leading blanks, while a number after two
  // blanks fails to parse.
  return {line.substr(0, blank), line.substr(blank + 1)};
}

struct Builder {
  std::vector<uint8_t> config = Template(30);
  std::string ini{kHeader};
  bool writeConfig = true, writeIni = true;

  void Statement(std::string_view verb, std::string_view rest) {
    if (verb == "no-config") writeConfig = false;
    else if (verb == "no-ini") writeIni = false;
    else if (verb == "line") ini.append(rest).append("\n");
    else if (verb == "config-bytes") config = Template(static_cast<size_t>(Number(rest, 0, 65536)));
    else if (verb == "word") Word(rest);
    else Field(verb, rest);
  }
  void Word(std::string_view rest) {
    // The rest is split once more: "word 20 5" arrives as "20 5" and sets word 20 to 5. The
    // highest index, 32767, makes a file of 65536 bytes, the same limit as "config-bytes".
    const auto [index, value] = Verb(rest);
    PutWord(config, static_cast<size_t>(Number(index, 0, 32767)),
            static_cast<int16_t>(Number(value, -32768, 32767)));
  }
  void Field(std::string_view name, std::string_view value) {
    for (const WordField& f : kWordFields) {
      if (name != f.name) continue;
      const bool flag = f.on != f.off;
      PutWord(config, f.word,
              flag ? (Flag(value) ? f.on : f.off) : static_cast<int16_t>(Number(value, -32768, 32767)));
      return;
    }
    for (std::string_view key : kIniKeys) {
      if (name != key) continue;
      ini.append(name).append("=").append(value).append("\n");
      return;
    }
    throw std::invalid_argument("unknown statement: " + std::string(name));
  }
};

}  // namespace

OptionFiles BuildOptionFiles(std::string_view listing) {
  Builder builder;
  int number = 0;
  while (!listing.empty()) {
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // listing as an editor shows it.
    ++number;
    const size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    try {
      const auto [verb, rest] = Verb(line);
      builder.Statement(verb, rest);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("line " + std::to_string(number) + ": " + e.what());
    }
  }
  OptionFiles files;
  // The switches are applied only here, so "no-config" and "no-ini" work from any place in the
  // listing, and statements for a dropped file are still checked.
  if (builder.writeConfig) files.config = builder.config;
  if (builder.writeIni) files.ini = builder.ini;
  return files;
}

bool WriteOptionFiles(const OptionFiles& files, const std::string& folder) {
  auto write = [&](const char* name, const void* data, size_t size) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing first brings buffered data out, so a failure there shows in the result too.
    return static_cast<bool>(out.flush());
  };
  bool ok = true;
  if (files.config) ok = write("Config.bin", files.config->data(), files.config->size()) && ok;
  // The write stands before "&& ok" so that the ini file is still tried after Config.bin has
  // failed.
  if (files.ini) ok = write("client_settings.ini", files.ini->data(), files.ini->size()) && ok;
  return ok;
}

}  // namespace optionfiles
