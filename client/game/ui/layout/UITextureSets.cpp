/*
 * Builds texture sets at run time and hands their slot numbers to buttons and other callers.
 * One-entry sets are found again by searching the manager's table, while the five-state sets for
 * icons and the options button are remembered in Made(). That cache is tied to the current texture
 * manager and starts afresh when another takes its place. Failures travel as -1 and are not cached
 * as sets, so a later call tries again.
 */
#include "game/ui/layout/UITextureSets.h"

#include <array>

#include "game/core/Log.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/layout/UILayout.h"
#include "platform/Files.h"

namespace {

constexpr int kIconCells = 20;
constexpr int kOptionsTexture = 305;

int AddSet(const UITextureSetEntry* entries, int count) {
  return g_TextureManager != nullptr ? g_TextureManager->AddUITextureSet(entries, count) : -1;
}

// The five button-state rectangles of a cell: whole, inset by a, by b, by a, whole.
std::array<UITextureSetEntry, 5> StateEntries(int texture, int x, int y, int w, int h, int a,
                                              int b) {
  std::array<UITextureSetEntry, 5> entries;
  const int insets[5] = {0, a, b, a, 0};
  for (int i = 0; i < 5; ++i) {
    const int d = insets[i];
    // The inset is taken from both sides, so the rectangle stays centred: width 29 with insets 2
    // and 3 gives widths 29, 25, 23, 25, 29.
    entries[static_cast<size_t>(i)] = {texture, x + d, y + d, w - 2 * d, h - 2 * d, 0, 0};
  }
  return entries;
}

// The sets made here live as long as the texture manager that holds them (told apart by its
// serial: a new manager may take a freed one's address).
struct MadeSets {
  uint64_t owner = 0;
  int atlasPresent = -1;  // -1 not looked for yet, 0 missing, 1 present
  int iconSets[kIconCells][2];
  int optionsSet = -1;
};

MadeSets& Made() {
  static MadeSets made;
  const uint64_t owner = g_TextureManager != nullptr ? g_TextureManager->serial : 0;
  if (made.owner != owner) {
    made = MadeSets{};
    made.owner = owner;
    // MadeSets{} leaves these at 0, which SetAtlasIcon would take for a finished set.
    for (auto& sizes : made.iconSets) sizes[0] = sizes[1] = -1;
  }
  return made;
}

}  // namespace

int FindOrCreateSingleEntrySet(const UITextureSetEntry& wanted) {
  if (g_TextureManager == nullptr) return -1;
  // Only runtime slots are searched, from the last down. The slot found may already serve other
  // controls, so its entry must not be changed for one of them.
  for (int set = kUITextureSetCount - 1; set >= TextureManager::kFirstRuntimeSet; --set) {
    const UITextureSetSlot& slot = g_TextureManager->textureSets[static_cast<size_t>(set)];
    if (slot.count != 1 || !slot.entries || slot.privateSet) continue;
    const UITextureSetEntry& e = slot.entries[0];
    if (e.textureIndex == wanted.textureIndex && e.x == wanted.x && e.y == wanted.y &&
        e.width == wanted.width && e.height == wanted.height && e.offsetX == wanted.offsetX &&
        e.offsetY == wanted.offsetY)
      return set;
  }
  return AddSet(&wanted, 1);
}

int FindOrCreateUITextureSet(int texture, int x, int y, int width, int height) {
  return FindOrCreateSingleEntrySet(UITextureSetEntry{texture, x, y, width, height, 0, 0});
}

// No search is made despite the name: each successful call takes another slot, so callers should
// keep the result.
int FindOrCreateFramedUITextureSet(int texture, int x, int y, int width, int height) {
  const auto entries = StateEntries(texture, x, y, width, height, 2, 3);
  return AddSet(entries.data(), 5);
}

int GetIconAtlasTexture() {
  if (g_TextureManager == nullptr) return -1;
  int& present = Made().atlasPresent;
  // The file test and the log line happen once per texture manager, as Made() resets the flag with
  // the rest.
  if (present < 0) {
    present = platform::FileExists(kIconAtlasFile) ? 1 : 0;
    if (present == 0) LogPrintf("Icones: %s ausente, botoes sem icone\r\n", kIconAtlasFile);
  }
  if (present == 0) return -1;
  return g_TextureManager->FindOrAddUITexture(kIconAtlasFile, 'A');
}

bool SetAtlasIcon(SButton* button, int cell) {
  if (button == nullptr || g_TextureManager == nullptr || cell < 0 || cell >= kIconCells)
    return false;
  const bool small = button->width <= 32;
  int& set = Made().iconSets[cell][small ? 0 : 1];
  if (set < 0) {
    const int atlas = GetIconAtlasTexture();
    if (atlas < 0) return false;
    // Cells run five to a row, with the small icons to the right of the 320 pixels the large ones
    // fill. Cell 7 is column 2, row 1: small at (384, 32), large at (128, 64).
    const int column = cell % 5, row = cell / 5;
    const auto entries = small ? StateEntries(atlas, 320 + 32 * column, 32 * row, 32, 32, 1, 2)
                               : StateEntries(atlas, 64 * column, 64 * row, 64, 64, 2, 3);
    set = AddSet(entries.data(), 5);
    if (set < 0) return false;
  }
  button->SetTextureIndex(set);
  button->normalColor = 0xFFFFFFFF;
  button->sprite.color = 0xFFFFFFFF;
  return true;
}

SButton* AddOptionsButton(SControlContainer* container, uint32_t id) {
  if (container == nullptr) return nullptr;
  int& set = Made().optionsSet;
  if (set < 0) set = FindOrCreateFramedUITextureSet(kOptionsTexture, 428, 98, 29, 29);
  // The right gap is 965 - 929 - 28 = 8 units, which the anchoring below keeps at the real screen
  // edge. The caption is split because "e" is a hex digit and would be read as part of \xF5.
  auto* button = new SButton(set, 929, 8, 28, 28, 0xFFFFFFFF, 1, "Op\xE7\xF5" "es");
  button->SetControlID(id);
  button->SetEventListener(container);
  container->AddControl(button);
  PlaceScaledPanel(button);
  return button;
}
