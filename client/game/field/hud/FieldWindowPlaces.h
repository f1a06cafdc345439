#pragma once
// The field's large windows: the ids of the windows the window operations look up, the
// reference places they open at, and the small helpers those operations share.
#include <cstdint>

#include "game/windows/mixing/CItemMix.h"

class SControl;
class SGridControl;
class SPanel;

namespace fieldwindows {

inline constexpr uint32_t kItemTargetWindow = 6400, kNpcItemWindowA = 65857, kNpcItemWindowB = 6432;
inline constexpr uint32_t kGoodsWindow = 6185, kSystemMenu = 65879, kOverlayPanel = 258;
inline constexpr uint32_t kTextInputEdit = 65889;
// Trade offers: the own 15 cells and the partner's 15, one item each.
inline constexpr uint32_t kOwnOfferGrid = 8448, kPartnerOfferGrid = 8192, kTradeOfferGrids = 15;
// The slot cells of the two NPC item windows.
inline constexpr uint32_t kNpcSlotGridsA = 65861, kNpcSlotCountA = 8;
inline constexpr uint32_t kNpcSlotGridsB = 6436, kNpcSlotCountB = 3;
inline constexpr uint16_t kTradeMessageType = 899, kNpcRequestAType = 934, kNpcRequestBType = 960;
// The equipment grid (65547, fifteenth of the list) that stays locked in normal mode.
inline constexpr int kLockedEquipmentGrid = 14;
inline constexpr int kWindowSound = 51;

// Reference places (965 x 600 layout).
inline constexpr float kWindowY = 35, kInventoryX = 650, kShopWindowX = 425, kStorageWindowX = 423;
inline constexpr float kSkillWindowX = 380;

// An inventory item reserved for an open NPC-side window wears this colour; white frees it.
inline constexpr uint32_t kReservedItemColour = kMixTakenColour, kFreeItemColour = 0xFFFFFFFF;

bool Shown(const SControl* control);
// Puts a window at reference (x, y) times the UI scale, re-anchored when top-level.
void PlaceWindow(SControl* window, float x, float y);
// Drops whatever the cursor carries (the item stays where its grid has it).
void ReleaseCursor();
// Removes and deletes the item at a cell (nothing for a missing grid or an empty cell).
void DestroyItemAt(SGridControl* grid, int32_t column, int32_t row);
// Writes the type and the own id into a request buffer's header.
void WriteRequestHeader(uint8_t* request, uint16_t type);
// Frees the page's items reserved for an NPC-side window.
void ClearReservations(SGridControl& page);
// Whether the item-target window's reel panel is still turning (its busy counter or byte).
bool IsReelBusy(const SPanel* reel);
// The screen's right-hand width kept free of HUD placement.
void ReserveRightWidth(int32_t width);

}  // namespace fieldwindows
