// Reading "UI\UITextureSetList.txt" into the manager's set slots.
#include <algorithm>

#include "game/core/Log.h"
#include "game/render/texture/TextureManager.h"
#include "platform/Files.h"

namespace {

constexpr int kGridSet = 526;  // a 10 x 10 grid of 100-pixel cells, whatever the file says
constexpr int kGridCell = 100;

// Reading stops only once the text is longer than the limit, not when it reaches it. An oversized
// file thus arrives too long and is rejected by the parser instead of being silently cut off.
bool ReadSetList(std::string& text) {
  std::FILE* file = platform::OpenFile(kUITextureSetListFile, "r");
  if (!file) return false;
  char block[4096];
  size_t n;
  while (text.size() <= kUITextureSetInputLimit && (n = std::fread(block, 1, sizeof block, file)) > 0)
    text.append(block, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

// Clamps an entry's coordinates, size and offsets; true when one changed.
bool ClampCoordinates(UITextureSetEntry& entry) {
  bool clamped = false;
  for (int32_t* value : {&entry.x, &entry.y, &entry.width, &entry.height, &entry.offsetX, &entry.offsetY}) {
    const int32_t kept = std::clamp(*value, -kUITextureSetCoordinateLimit, kUITextureSetCoordinateLimit);
    clamped |= kept != *value;
    *value = kept;
  }
  return clamped;
}

}  // namespace

int TextureManager::LoadUITextureSets() {
  std::string text;
  if (!ReadSetList(text)) return 0;
  const UITextureSetParseResult result = ParseUITextureSetList(text.data(), text.size());
  // No slot has been touched yet, so a failed parse leaves the stored sets as they were.
  if (!result.error.empty()) {
    LogPrintf("UI texture sets: %s\r\n", result.error.c_str());
    return 0;
  }
  for (const std::string& warning : result.warnings) LogPrintf("UI texture sets: %s\r\n", warning.c_str());
  for (const auto& [number, rows] : result.sets) {
    // The parser accepts only set numbers 0..639, so the index needs no check here.
    UITextureSetSlot& slot = textureSets[static_cast<size_t>(number)];
    // Assigning frees the slot's former array, so pointers into it become invalid. A set of zero
    // rows still gets a non-null array and so differs from a free slot.
    slot.entries = std::make_unique<UITextureSetEntry[]>(rows.size());
    bool clamped = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      UITextureSetEntry entry = rows[i];
      clamped |= ClampCoordinates(entry);
      if (number == kGridSet) {
        const int cell = static_cast<int>(i);
        // Cell 37 lands at x = 700, y = 300, and cell 137 lands there too, because the grid
        // repeats every 100 entries. Texture index and offsets still come from the file.
        entry.x = (cell % 10) * kGridCell;
        entry.y = ((cell % 100) / 10) * kGridCell;
        entry.width = entry.height = kGridCell;
      }
      slot.entries[i] = entry;
    }
    slot.count = static_cast<int32_t>(rows.size());
    if (clamped)
      LogPrintf("UI texture sets: set %d: coordinates clamped to +/-%d\r\n", number, kUITextureSetCoordinateLimit);
  }
  return 1;
}
