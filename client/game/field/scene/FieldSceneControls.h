#pragma once
// The controls of the field scene's layout "UI\FieldScene2": the item grids with their
// windows and cells, the grid of each equipment slot, and every other control id set-up
// looks up. The layout writer of the tools writes exactly these.
#include <array>
#include <cstdint>

namespace fieldcontrols {

inline constexpr uint32_t kInventoryWindow = 589832, kCharacterWindow = 65696, kSkillWindow = 65567;
inline constexpr uint32_t kTextInputBox = 65885, kShopWindow = 65692, kStorageWindow = 65686;
inline constexpr uint32_t kSkillShopWindow = 65602, kTradeWindow = 576, kHelpWindow = 864;
inline constexpr uint32_t kQuestWindow = 1054256, kChatList = 65667, kMessageLogList = 874;
inline constexpr uint32_t kMessageLogNotice = 875, kPkCheckBox = 65786, kChatPanel = 65672;
inline constexpr uint32_t kChatInput = 65671, kAutoAttackPanel = 65648, kStatusFrame = 69634;
inline constexpr uint32_t kHudBar = 65628, kShopGrid = 65694, kSkillShopGrid = 65607;
inline constexpr uint32_t kHudButtonPanel = 65788, kItemButtonPanel = 8705, kDestinationPanel = 8961;
inline constexpr uint32_t kReelParent = 6400, kHpTextParent = 69633, kMinimapPanel = 289;
inline constexpr uint32_t kStatusBar1 = 65621, kStatusBar2 = 65623, kAutoAttackButton = 312;
// The party panel's leave button, moved under the last member's row as the party changes.
inline constexpr uint32_t kPartyLeaveButton = 475139;
// The chat line's panel (Enter opens it) and the frame behind the chat list.
inline constexpr uint32_t kChatLinePanel = 65670, kChatFrame = 65943;
// The character window's 32 buff name labels, one per affect slot: the ids after the buff
// bar's control 90432 (the layout names them).
inline constexpr uint32_t kBuffNameLabels = 90433;

// The party panel's two parts shown only while there is no party (the automatic answer's
// caption and switch): a member or an invitation hides them, as it hides the hint that
// there is no party.
inline constexpr uint32_t kPartyPanelParts[2] = {7602193, 7602194};
inline constexpr uint32_t kPartyEmptyHint = 7602196;

inline constexpr uint32_t kInventoryGrids[4] = {67072, 67073, 67074, 67075};
inline constexpr uint32_t kStorageGrids[3] = {67328, 67329, 67330};
inline constexpr uint32_t kSkillBarGrids[2] = {65644, 65645};
inline constexpr uint32_t kItemHotkeyGrids[5] = {66560, 66561, 66562, 66563, 66564};
// The equipment grids in the scene's lookup order.
inline constexpr uint32_t kEquipmentGrids[17] = {65555, 65558, 65559, 65560, 65561, 65556,
                                                 65557, 65548, 65549, 65550, 65551, 65552,
                                                 65553, 65546, 65547, 1048976, 1048977};
// The grid of equipment slot s (1..17) is kEquipmentSlotGrid[s]; slot 0, the face, has none.
inline constexpr uint32_t kEquipmentSlotGrid[18] = {0,     65555, 65558, 65559, 65560, 65561,
                                                    65557, 65556, 65550, 65551, 65552, 65553,
                                                    65548, 65549, 65546, 65547, 1048976, 1048977};

// An item grid of the layout: its window, its cells and, for an equipment grid, the bit
// of its slot.
struct GridSpec {
  uint32_t id, parent;
  int32_t columns, rows;
  int32_t equipSlotBit;
};

// A run of ids first, first + step, ... up to last.
struct IdRun {
  uint32_t first, last, step;
};

inline constexpr uint32_t kFirstOfferGrid = 8192, kOfferGrids = 15;
inline constexpr uint32_t kFirstDisplayGrid = 8448, kDisplayGrids = 10;

// Every item grid of the layout.
inline constexpr int kGridCount = 4 + 3 + 17 + 2 + 5 + 2 + kOfferGrids + kDisplayGrids + 2;
constexpr std::array<GridSpec, kGridCount> Grids() {
  std::array<GridSpec, kGridCount> grids{};
  int n = 0;
  for (uint32_t id : kInventoryGrids) grids[n++] = {id, kInventoryWindow, 5, 3, 0};
  for (uint32_t id : kStorageGrids) grids[n++] = {id, kStorageWindow, 5, 8, 0};
  for (int slot = 1; slot <= 17; ++slot) grids[n++] = {kEquipmentSlotGrid[slot], kCharacterWindow, 1, 1, 1 << slot};
  for (uint32_t id : kSkillBarGrids) grids[n++] = {id, kHudBar, 10, 1, 0};
  for (uint32_t id : kItemHotkeyGrids) grids[n++] = {id, kHudBar, 1, 1, 0};
  grids[n++] = {kShopGrid, kShopWindow, 5, 8, 0};
  grids[n++] = {kSkillShopGrid, kSkillShopWindow, 5, 8, 0};
  for (uint32_t i = 0; i < kOfferGrids; ++i) grids[n++] = {kFirstOfferGrid + i, kTradeWindow, 1, 1, 0};
  for (uint32_t i = 0; i < kDisplayGrids; ++i) grids[n++] = {kFirstDisplayGrid + i, kTradeWindow, 1, 1, 0};
  grids[n++] = {6208, 6185, 5, 3, 0};
  grids[n++] = {67080, 90624, 1, 1, 0};
  return grids;
}

// Every other control set-up looks up (the controls it makes itself are not among them).
inline constexpr IdRun kLookedUp[] = {
    {65944, 65944, 1}, {65943, 65943, 1}, {65677, 65680, 1}, {65673, 65676, 1},
    {131072, 131074, 1}, {65793, 65793, 1}, {65795, 65795, 1}, {66817, 66817, 1},
    {69636, 69636, 1}, {316, 316, 1}, {5695, 5695, 1}, {645, 645, 1}, {65775, 65784, 1},
    {771, 771, 1}, {65566, 65566, 1}, {625, 625, 1}, {574, 574, 1}, {65768, 65768, 1},
    {65771, 65774, 1}, {5638, 5638, 1}, {65564, 65564, 1}, {94221, 94221, 1},
    {65600, 65600, 1}, {65614, 65619, 1}, {65637, 65639, 1}, {65655, 65664, 1},
    {66823, 66824, 1}, {3000011, 3000011, 1}, {15715, 15715, 1}, {48000, 48000, 1},
    {3000080, 3000080, 1}, {65703, 65703, 1}, {65707, 65708, 1}, {65710, 65711, 1},
    {65713, 65713, 1}, {65715, 65715, 1}, {65718, 65718, 1}, {65721, 65721, 1},
    {65724, 65724, 1}, {65727, 65727, 1}, {65729, 65729, 1}, {65731, 65751, 2},
    {65753, 65765, 3}, {65767, 65767, 1}, {1041, 1041, 1}, {6408, 6408, 1}, {1923, 1925, 1},
    {1157, 1157, 1}, {65641, 65641, 1}, {66570, 66570, 1}, {67768, 67783, 1},
    {478487, 478487, 1}, {478489, 478490, 1}, {90113, 90114, 1}, {90128, 90128, 1},
    {65610, 65611, 1}, {65613, 65613, 1}, {65670, 65670, 1}, {65642, 65643, 1},
    {65705, 65705, 1}, {65570, 65572, 1}, {65604, 65606, 1}, {90432, 90432, 1},
    {kBuffNameLabels, kBuffNameLabels + 31, 1},
    {65689, 65689, 1}, {619, 619, 1}, {603, 603, 1}, {65565, 65565, 1}, {646, 646, 1},
    {6432, 6432, 1}, {6439, 6439, 1}, {65857, 65857, 1}, {6185, 6185, 1}, {6201, 6201, 1},
    {258, 258, 1}, {772, 777, 1}, {784, 784, 1}, {794, 801, 1}, {65879, 65879, 1},
    {640, 640, 1}, {299, 299, 1}, {298, 298, 1}, {641, 643, 1}, {620, 623, 1}, {639, 639, 1},
    {816, 817, 1}, {862, 863, 1}, {912, 915, 1}, {65880, 65883, 1}, {65770, 65770, 1},
    {65695, 65695, 1}, {65691, 65691, 1}, {577, 577, 1}, {2048, 2048, 1}, {2051, 2051, 1},
    {65609, 65609, 1}, {65608, 65608, 1}, {65601, 65601, 1}, {1910, 1912, 1},
    {67076, 67079, 1}, {77834, 77835, 1}, {67332, 67334, 1}, {66818, 66818, 1},
    {66821, 66821, 1}, {65625, 65626, 1}, {69635, 69635, 1}, {65636, 65636, 1},
    {770, 770, 1}, {880, 884, 1}, {6108, 6108, 1}, {65668, 65669, 1}, {90631, 90631, 1},
    {90624, 90624, 1}, {65562, 65563, 1}, {65569, 65569, 1}, {65598, 65598, 1},
    {65568, 65568, 1}, {3000, 3039, 1}, {66496, 66526, 1}, {66528, 66544, 1},
    {81921, 81989, 1}, {6440, 6440, 1}, {3200, 3202, 1}, {6433, 6435, 1}, {6452, 6452, 1},
    {65545, 65545, 1}, {65910, 65910, 1}, {4784782, 4784782, 1}, {478472, 478486, 1},
    {478488, 478488, 1}, {478491, 478492, 1}, {3000100, 3000111, 1},
    {12550, 12550, 1}, {65646, 65647, 1}, {66545, 66559, 1}, {5714, 5715, 1},
    {6136, 6137, 1}, {291, 291, 1}, {296, 296, 1}, {475136, 475138, 1}, {5742, 5742, 1},
    {669, 670, 1}, {638, 638, 1}, {819, 820, 1}, {823, 823, 1}, {825, 825, 1}, {827, 832, 1},
    {834, 834, 1}, {836, 840, 1}, {842, 842, 1}, {1616, 1619, 1}, {478471, 478471, 1},
    {67658, 67658, 1}, {12288, 12289, 1}, {8964, 8964, 1}, {8978, 8978, 1}, {8966, 8966, 1},
    {8963, 8963, 1}, {8968, 8968, 1}, {8971, 8974, 1}, {65798, 65798, 1},
    {7602193, 7602196, 1}, {1054276, 1054278, 1}, {1054273, 1054273, 1}, {65882, 65882, 1},
    {66527, 66527, 1},
    {307, 307, 1}, {65790, 65791, 1},
    // The HUD windows and the status display.
    {306, 306, 1}, {308, 308, 1}, {601, 601, 1}, {617, 617, 1}, {65755, 65764, 3},
    {3000069, 3000069, 1}, {65889, 65889, 1}, {65861, 65868, 1}, {6436, 6438, 1},
};

}  // namespace fieldcontrols
