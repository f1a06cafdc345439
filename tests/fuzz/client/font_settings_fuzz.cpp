// "font.txt": the face and weight of the interface texts. The face found is then made into
// a font and the file's own bytes are drawn with it, as texts of either encoding are.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/render/FontSettings.h"
#include "platform/Cp1252.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextSurface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const FontSettings settings = ParseFontSettings(text, kDefaultFontWeight);
  if (settings.face.empty() || settings.weight <= 0) __builtin_trap();
  // Heights the interface uses: small, normal and the largest scale.
  for (int height : {8, 12, 31}) {
    auto font = platform::TextFont::Create(height, settings.weight, settings.face);
    if (!font) continue;
    platform::TextSurface surface(64, 64);
    surface.SelectFont(font.get());
    surface.TextOut(-3, height, platform::TextToCodePoints(text.substr(0, 96)));
    surface.SetOpaqueBackground(false);
    surface.TextOut(40, 60, platform::TextToCodePoints(settings.face.substr(0, 96)));
  }
  return 0;
}
