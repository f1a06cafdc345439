// The client's half of the option files' round trip with the launcher:
//   client_option_roundtrip save DIR          saves options that differ from every default
//   client_option_roundtrip check DIR FIELD   loads them and expects only FIELD to differ
// The launcher's half (launcher_option_roundtrip) changes one option in between; the two
// programs share no code.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/windows/options/ClientSettings.h"

namespace {

// Options of all 25 words, none at its default.
ClientSettings Stored() {
  ClientSettings s;
  s.res_index = 14;
  s.display_mode = 2;
  s.sfx_volume = 80;
  s.music_volume = 20;
  s.brightness = 65;
  s.hardware_cursor = 0;
  s.invert_camera = 1;
  s.camera_lock = 1;
  s.dxt_textures = 0;
  s.key_type = 1;
  s.view_distance = 3;
  s.hide_scenery = 1;
  s.hide_effects = 0;
  s.hide_skill_effects = 1;
  s.show_fps = 1;
  s.ui_scale = 125;
  s.gfx_preset = kPresetCustom;
  s.custom = GraphicsValues{4, 2, 0, 144, 2, 1, 1, 2, 3};
  s.phone_fps = 30;
  s.joystick_floating = 0;
  s.touch_hud = 110;
  s.touch_move = 2;
  s.chat_reino = 0;
  s.chat_cidadao = 1;
  s.chat_pvt = 0;
  s.chat_guilda = 1;
  return s;
}

// The stored options with the launcher's one change.
bool Expected(const std::string& field, ClientSettings& s) {
  if (field == "brightness") s.brightness = 33;
  else if (field == "hide_effects") s.hide_effects = 1;
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || chdir(argv[2]) != 0) return 2;
  if (std::strcmp(argv[1], "save") == 0) return Stored().Save() ? 0 : 1;
  ClientSettings expected = Stored();
  if (argc != 4 || std::strcmp(argv[1], "check") != 0 || !Expected(argv[3], expected)) return 2;
  if (!LoadClientSettings()) return 1;
  const ClientSettings wanted = ClientSettings::Sanitize(expected);
  const auto* a = reinterpret_cast<const unsigned char*>(&g_Settings);
  const auto* b = reinterpret_cast<const unsigned char*>(&wanted);
  int differences = 0;
  for (std::size_t word = 0; word < 25; ++word)
    if (std::memcmp(a + 4 * word, b + 4 * word, 4) != 0) {
      std::fprintf(stderr, "word %zu differs\n", word);
      ++differences;
    }
  return differences == 0 ? 0 : 1;
}
