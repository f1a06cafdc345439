/*
 * Maps nine words of a shared binary file to option fields and back through one table of offsets
 * and conversions. Reading applies each entry whose bytes are present. Building layers the
 * template, the old bytes and the client's words in that order, so foreign data survives while the
 * client's own words win.
 */
#include "game/windows/options/ConfigBin.h"

#include <algorithm>

#include "game/windows/options/ClientSettings.h"

namespace {

// Entry i lands at byte 2 * i: the eighth entry, 2, goes to byte 14, where it reads as hardware
// cursor on.
constexpr int16_t kTemplate[kConfigBinTemplateSize / 2] = {7000, 7, 2, 50, 50, -1, 57, 2,
                                                           1,    1, 1, 0, 0,  0,  1};

// The client's words: where they lie, how a word becomes the field and back.
struct OwnedWord {
  // In bytes, not words. Each offset plus 2 must stay within the 30-byte template, because writing
  // does no bounds check.
  size_t offset;
  void (*read)(int16_t word, ClientSettings& s);
  int16_t (*write)(const ClientSettings& s);
};

// Narrowing is harmless for sanitised fields, whose ranges fit 16 bits.
int16_t Word(int32_t value) { return static_cast<int16_t>(value); }

// Some fields are stored in another form: the cursor is 2 for on and 1 for off, and dxt_textures
// is inverted, so a stored 0 means on. Each pair of functions must stay inverse to the other, or
// an option would change on every save and load.
constexpr OwnedWord kOwnedWords[] = {
    {2, [](int16_t w, ClientSettings& s) { s.res_index = w; },
     [](const ClientSettings& s) { return Word(s.res_index); }},
    {6, [](int16_t w, ClientSettings& s) { s.sfx_volume = w; },
     [](const ClientSettings& s) { return Word(s.sfx_volume); }},
    {8, [](int16_t w, ClientSettings& s) { s.music_volume = w; },
     [](const ClientSettings& s) { return Word(s.music_volume); }},
    {12, [](int16_t w, ClientSettings& s) { s.brightness = w; },
     [](const ClientSettings& s) { return Word(s.brightness); }},
    {14, [](int16_t w, ClientSettings& s) { s.hardware_cursor = w != 1 ? 1 : 0; },
     [](const ClientSettings& s) { return Word(s.hardware_cursor ? 2 : 1); }},
    {18, [](int16_t w, ClientSettings& s) { s.display_mode = w <= 0 ? 0 : w == 2 ? 2 : 1; },
     [](const ClientSettings& s) { return Word(s.display_mode); }},
    {22, [](int16_t w, ClientSettings& s) { s.invert_camera = w > 0 ? 1 : 0; },
     [](const ClientSettings& s) { return Word(s.invert_camera ? 1 : 0); }},
    {24, [](int16_t w, ClientSettings& s) { s.dxt_textures = w <= 0 ? 1 : 0; },
     [](const ClientSettings& s) { return Word(s.dxt_textures ? 0 : 1); }},
    {26, [](int16_t w, ClientSettings& s) { s.key_type = w; },
     [](const ClientSettings& s) { return Word(s.key_type); }},
};

void PutWord(std::vector<uint8_t>& bytes, size_t offset, int16_t word) {
  const auto u = static_cast<uint16_t>(word);
  bytes[offset] = static_cast<uint8_t>(u);
  bytes[offset + 1] = static_cast<uint8_t>(u >> 8);
}

}  // namespace

std::optional<int16_t> ConfigBinWord(std::span<const uint8_t> bytes, size_t offset) {
  if (bytes.size() < offset + 2) return std::nullopt;
  // The cast restores the sign: bytes FF FF combine to 65535 and become -1.
  return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void ReadConfigBinWords(std::span<const uint8_t> bytes, ClientSettings& settings) {
  for (const OwnedWord& owned : kOwnedWords)
    if (const auto word = ConfigBinWord(bytes, owned.offset)) owned.read(*word, settings);
}

std::vector<uint8_t> BuildConfigBin(std::span<const uint8_t> oldBytes) {
  const ClientSettings s = ClientSettings::Sanitize(g_Settings);
  // At least template size, so a shorter or empty old file still has room for every word.
  std::vector<uint8_t> bytes(std::max(kConfigBinTemplateSize, oldBytes.size()), 0);
  for (size_t i = 0; i < std::size(kTemplate); ++i) PutWord(bytes, 2 * i, kTemplate[i]);
  // With an old file of 10 bytes, bytes 10 to 29 keep the template's values.
  std::copy(oldBytes.begin(), oldBytes.end(), bytes.begin());
  for (const OwnedWord& owned : kOwnedWords) PutWord(bytes, owned.offset, owned.write(s));
  return bytes;
}
