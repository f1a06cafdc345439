/*
 * Builds and drives a stack of pop-up menu columns whose controls are made once and reused. Create
 * makes the hidden levels, OpenLevel fills one and shows it, OpenSubmenu works out a place next to
 * a row and hands it to OpenLevel for the next level, and CloseFrom hides levels again. openLevels
 * counts the levels on show, and the methods share it. Colours follow from each level's hovered
 * and selected rows, so a change to either on an open level needs RefreshLevel after it.
 */
#include "game/windows/OnMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/layout/UITextureSets.h"

namespace {

constexpr int kSkinTexture = 309;
constexpr uint32_t kWhite = 0xFFFFFFFF, kDimRow = 0xFFA8A8A8, kLitText = 0xFFFFE8A0, kText = 0xFFE8DCC0;

// A frame piece or highlight on a skin set (no texture when the set could not be made).
OnMenuLayer<SPanel>* Piece(SPanel* parent, int set) {
  // A set of 12 is passed as -12; a set of 0 or less becomes -2.
  auto* piece = new OnMenuLayer<SPanel>(set > 0 ? -set : -2, 0, 0, 1, 1, kWhite, 4);
  piece->acceptsMouse = 0;
  parent->AddChild(piece);
  return piece;
}

// A coordinate kept on a screen side of `area`: 0 when the span does not fit or starts
// before it, pulled back when it would pass its end.
float KeepOnScreen(float at, float span, float area) {
  if (span >= area || at < 0) return 0;
  // With an area of 800 and a span of 120, a start of 750 would end at 870, so it is pulled back
  // to 680.
  return at + span > area ? area - span : at;
}

}  // namespace

void OnMenu::Create(SControlContainer* container) {
  openLevels = 0;
  // The levels are reset before the container is tested, so without one each panel stays null,
  // which OpenLevel checks.
  for (Level& level : levels) level = Level{};
  if (container == nullptr) return;
  const int top = FindOrCreateUITextureSet(kSkinTexture, 256, 307, 141, 13);
  const int middle = FindOrCreateUITextureSet(kSkinTexture, 256, 341, 141, 5);
  const int bottom = FindOrCreateUITextureSet(kSkinTexture, 256, 393, 141, 13);
  const int highlight = FindOrCreateUITextureSet(kSkinTexture, 274, 320, 101, 21);
  for (Level& level : levels) {
    level.panel = new SPanel(-2, 0, 0, 1, 1, 0, 4);
    level.panel->acceptsMouse = 0;
    level.panel->fixedPlacement = 1;
    container->AddControl(level.panel);
    // Each child goes to the head of the list: the pieces draw first, the texts last.
    for (auto*& text : level.texts) {
      text = new OnMenuLayer<SText>(-2, "", kText, 0, 0, 1, 1, 0, 0, 1, 1);
      text->acceptsMouse = 0;
      level.panel->AddChild(text);
    }
    for (auto*& row : level.highlights) row = Piece(level.panel, highlight);
    level.pieces[2] = Piece(level.panel, bottom);
    level.pieces[1] = Piece(level.panel, middle);
    level.pieces[0] = Piece(level.panel, top);
    level.panel->SetVisible(0);
  }
}

void OnMenu::OpenLevel(int index, const OnMenuEntry* entries, int count, float x, float y) {
  if (index < 0 || index >= kLevels || entries == nullptr || count < 1) return;
  Level& level = levels[index];
  if (level.panel == nullptr) return;
  level.hovered = level.selected = -1;
  // Entries past the sixth are dropped, which keeps the copy inside the level's array.
  level.count = std::min(count, kRows);
  std::copy_n(entries, level.count, level.entries);
  const float s = g_UIScale;
  // The sizes are skin pixels times 0.85: 141 gives the width 119.85. At scale 1 two entries give
  // (54 + 22) * 0.85 = 64.6.
  const float w = kWidth * s, h = (27.0f * static_cast<float>(level.count) + 22) * 0.85f * s;
  level.panel->SetPos(KeepOnScreen(x, w, ScreenWidth()), KeepOnScreen(y, h, ScreenHeight()));
  level.panel->SetSize(w, h);
  const float cap = kCap * s;
  level.pieces[0]->SetPos(0, 0), level.pieces[0]->SetSize(w, cap);
  // The middle piece stretches over what the caps leave: 64.6 - 2 * 11.05 = 42.5 for two entries.
  level.pieces[1]->SetPos(0, cap), level.pieces[1]->SetSize(w, h - 2 * cap);
  level.pieces[2]->SetPos(0, h - cap), level.pieces[2]->SetSize(w, cap);
  // Runs over all rows, not just the filled ones, so rows left from a longer menu are hidden and
  // blanked.
  for (int i = 0; i < kRows; ++i) {
    const float rowY = (27.0f * static_cast<float>(i) + 13) * 0.85f * s;
    const bool shown = i < level.count;
    for (SControl* part : {static_cast<SControl*>(level.highlights[i]), static_cast<SControl*>(level.texts[i])}) {
      part->SetPos(17 * s, rowY);
      part->SetSize(85.85f * s, 17.85f * s);
      part->SetVisible(shown ? 1 : 0);
    }
    char text[64] = {};
    if (shown) {
      const OnMenuEntry& entry = level.entries[i];
      // The length is bounded because an entry's text may fill its 48 bytes without a terminator.
      // With the submenu mark that is at most 51 characters, which fits the buffer.
      const int length = static_cast<int>(strnlen(entry.text, sizeof entry.text));
      std::snprintf(text, sizeof text, entry.submenu != 0 ? "%.*s  >" : "%.*s", length, entry.text);
    }
    level.texts[i]->SetText(text);
  }
  RefreshLevel(index);
  level.panel->SetVisible(1);
  // Only raises the count: refilling level 0 while level 1 is open leaves both counted.
  openLevels = std::max(openLevels, index + 1);
}

void OnMenu::OpenSubmenu(int index, int row, const OnMenuEntry* entries, int count) {
  if (index < 0 || index + 1 >= kLevels || index >= openLevels) return;
  const Level& parent = levels[index];
  const float s = g_UIScale, w = kWidth * s, screen = ScreenWidth();
  float x = parent.panel->x + parent.panel->width + 2 * s;
  // On a screen 800 wide at scale 1, a parent at 600 puts the submenu at 721.85, ending at 841.7,
  // so it moves left to 478.15.
  if (x + w > screen) x = parent.panel->x - 2 * s - w;
  if (x < 0) x = w < screen ? screen - w : 0;
  levels[index].selected = row;
  // Row 2 starts 45.9 below the parent's top at scale 1. Both levels have the same inner offset,
  // so the submenu's first row lines up with the row unless the screen edge moves it.
  OpenLevel(index + 1, entries, count, x, parent.panel->y + static_cast<float>(row) * kRowStep * s);
  RefreshLevel(index);
}

int OnMenu::CloseFrom(int index) {
  const int from = std::max(index, 0);
  for (int i = from; i < kLevels; ++i) {
    Level& level = levels[i];
    if (level.panel != nullptr) level.panel->SetVisible(0);
    level.count = 0;
    level.hovered = level.selected = -1;
  }
  openLevels = std::min(openLevels, from);
  // The level above the closed ones has lost its submenu, so its row stops being lit. CloseFrom(1)
  // with three open leaves level 0 open with nothing selected.
  if (from > 0 && from - 1 < openLevels) {
    levels[from - 1].selected = -1;
    RefreshLevel(from - 1);
  }
  return openLevels;
}

void OnMenu::SetHover(int index, int entry) {
  for (int i = 0; i < openLevels; ++i) {
    const int hovered = i == index ? entry : -1;
    // Levels whose hover stays the same are not recoloured.
    if (levels[i].hovered == hovered) continue;
    levels[i].hovered = hovered;
    RefreshLevel(i);
  }
}

void OnMenu::RefreshLevel(int index) {
  if (index < 0 || index >= kLevels) return;
  Level& level = levels[index];
  for (int i = 0; i < level.count; ++i) {
    // The row whose submenu is open stays lit while the mouse is over another level.
    const bool lit = i == level.hovered || i == level.selected;
    if (level.highlights[i] != nullptr) level.highlights[i]->sprite.color = lit ? kWhite : kDimRow;
    if (level.texts[i] != nullptr) level.texts[i]->SetTextColor(lit ? kLitText : kText);
  }
}
