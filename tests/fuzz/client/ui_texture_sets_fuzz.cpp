// "UI\UITextureSetList.txt": parsed from memory, then read from the game folder into the
// texture manager's set slots, whose every stored entry is then looked up and checked to
// have its coordinates clamped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GameFolder.h"
#include "game/render/texture/TextureManager.h"

namespace {

// Stored coordinates stay small enough for the drawers' integer sums.
bool Near(const UITextureSetEntry& e) {
  for (const int32_t v : {e.x, e.y, e.width, e.height, e.offsetX, e.offsetY})
    if (v < -kUITextureSetCoordinateLimit || v > kUITextureSetCoordinateLimit) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const UITextureSetParseResult parsed = ParseUITextureSetList(reinterpret_cast<const char*>(data), size);
  if (parsed.warnings.size() > kUITextureSetWarningLimit) std::abort();
  if (parsed.error.empty() == parsed.sets.empty()) std::abort();
  fuzz::WriteGameFile(kUITextureSetListFile, data, size);
  TextureManager textures;
  const int loaded = textures.LoadUITextureSets();
  for (int set = 0; set < kUITextureSetCount; ++set) {
    const UITextureSetSlot& slot = textures.textureSets[static_cast<size_t>(set)];
    if (!loaded && slot.count != 0) std::abort();
    for (int entry = 0; entry <= slot.count; ++entry)
      if ((textures.SetEntry(set, entry) != nullptr) != (entry < slot.count)) std::abort();
    for (int entry = 0; entry < slot.count; ++entry)
      if (!Near(slot.entries[static_cast<size_t>(entry)])) std::abort();
  }
  return 0;
}
