#pragma once
// Another player's name, level, guild and eighteen equipment items, from the server's
// inspect record. The window copies the geometry of the player's own equipment window, so
// the two look alike and sit side by side; its cells only show (hover and tooltip).
#include <cstdint>
#include <string>

#include "game/core/data/ItemData.h"
#include "game/ui/grids/SGridControl.h"

class SButton;
class SControl;
class SControlContainer;
class SPanel;
class SText;

inline constexpr uint16_t kInspectType = 0x3E1;
inline constexpr int kInspectSize = 200;
inline constexpr int kInspectSlots = 18;

struct PacketInspect {
  uint32_t id = 0;
  std::string name;   // at most 16 bytes
  std::string guild;  // at most 16 bytes; empty: no guild
  int32_t level = 0;  // shown plus 1
  ItemData equipment[kInspectSlots];
};
// Reads a record of at least kInspectSize bytes, texts bounded by their fields.
PacketInspect ReadInspect(const uint8_t* packet);

// A cell that hovers and shows its tooltip but never gives its item away.
class InspectGrid : public SGridControl {
public:
  using SGridControl::SGridControl;
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
};

class InspectWindow {
public:
  static constexpr uint32_t kCloseButton = 67024;

  // Builds the window once at the reference panel's size, a cell over each of the
  // reference's cells (null where it has none); nothing when an argument is null.
  void Create(SControlContainer* container, SControl* reference, SGridControl* const* referenceCells);
  // Shows a record beside the reference panel; nothing before Create.
  void Show(const uint8_t* packet);
  void Hide();

  SPanel* panel = nullptr;  // the window
  SControl* reference = nullptr;
  SText* nameLabel = nullptr;
  SText* levelLabel = nullptr;
  SText* guildLabel = nullptr;
  SButton* closeButton = nullptr;
  InspectGrid* cells[kInspectSlots] = {};
  uint32_t inspectedId = 0;
};
