#pragma once
// The cascading pop-up menu of the field's target: up to three levels (a level and two
// submenus), each a column of at most six entries, drawn above the windows and below the
// cursor. Choosing an entry hands its control id to the scene as a control event.
#include <cstdint>

#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

class SControlContainer;

// A control drawn on the menu's layer whatever its parents ask.
template <class T>
class OnMenuLayer : public T {
public:
  using T::T;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int, int selected) override {
    T::AddToDrawList(layers, parentX, parentY, kMenuLayer, selected);
  }
  static constexpr int kMenuLayer = 28;
};

struct OnMenuEntry {
  char text[48] = {};
  int32_t controlId = 0;
  int32_t submenu = 0;  // non-zero: the entry opens a submenu instead of being chosen
};

class OnMenu {
public:
  static constexpr int kLevels = 3, kRows = 6;
  static constexpr float kWidth = 119.85f, kRowStep = 27 * 0.85f, kCap = 11.05f;

  struct Level {
    SPanel* panel = nullptr;
    OnMenuLayer<SPanel>* pieces[3] = {};  // top, middle, bottom
    OnMenuLayer<SPanel>* highlights[kRows] = {};
    OnMenuLayer<SText>* texts[kRows] = {};
    OnMenuEntry entries[kRows];
    int32_t count = 0;
    int32_t hovered = -1;
    int32_t selected = -1;  // the entry whose submenu is open
  };

  // Builds the three hidden levels; nothing without a container.
  void Create(SControlContainer* container);
  // Fills a level with up to six entries and shows it at (x, y) kept on the screen.
  void OpenLevel(int level, const OnMenuEntry* entries, int count, float x, float y);
  // Opens the submenu of row `row` of an open level as the next level: beside the row, to
  // the right when it fits on the screen, else to the left, else against the right edge
  // (or at 0); the row becomes the level's selected entry.
  void OpenSubmenu(int level, int row, const OnMenuEntry* entries, int count);
  // Closes that level and the deeper ones; the number of levels still open.
  int CloseFrom(int level);
  // Moves the hover to an entry of a level (-1 none); the other levels lose theirs.
  void SetHover(int level, int entry);
  // Recolours a level's rows.
  void RefreshLevel(int level);

  Level levels[kLevels];
  int32_t openLevels = 0;
};
