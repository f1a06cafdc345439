// The loading screen's title: the town being entered, in capitals.
#include "game/core/loading/LoadingScreen.h"

std::string UpperCaseLoadingText(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    char& c = out[i];
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 0x20);
    } else if (static_cast<uint8_t>(c) == 0xC3 && i + 1 < out.size()) {
      // U+00E0..U+00FE are C3 A0..C3 BE; their capitals are 0x20 lower. C3 B7 is the
      // division sign, which has no capital.
      const auto next = static_cast<uint8_t>(out[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) out[i + 1] = static_cast<char>(next - 0x20);
      ++i;
    }
  }
  return out;
}

std::string BuildLoadingTitle(int x, int z) {
  std::string title = "CARREGANDO";
  for (const LoadingTownArea& town : LoadingTownAreas) {
    if (x >= town.minX && x <= town.maxX && z >= town.minZ && z <= town.maxZ) {
      title += ' ';
      title += UpperCaseLoadingText(town.name);
      break;
    }
  }
  return title;
}
