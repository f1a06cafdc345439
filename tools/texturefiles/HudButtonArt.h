#pragma once
// The pictures of the HUD's small buttons that the demo folder's layout draws from its own
// sets: the bottom bar's two skill-bar switches and its automatic attack's switch, and the
// inventory's exchange button beside its money. Each button has the five pictures a button set holds, one a state: normal,
// under the pointer, pressed, selected (the switch of the bar shown) and disabled.
#include <cstdint>

#include "Canvas.h"

namespace texturefiles {

inline constexpr int kButtonStates = 5;
// "UI\hudbuttons.rnt": a row of the five states per button, each state in a cell of the
// button's own size: the switch of bar 1 (a "1") in row 0, of bar 2 (a "2") in row 1, each
// 16 x 16 from y 16 x row; the exchange button (two opposed arrows on a gold-rimmed coin
// plate) 19 x 17 from y 32; the automatic attack's switch (two crossed swords, lit while
// it attacks) 16 x 16 from y 52.
inline constexpr uint32_t kHudButtonsWidth = 128, kHudButtonsHeight = 128;
inline constexpr uint32_t kSwitchSide = 16;
inline constexpr uint32_t kExchangeTop = 32, kExchangeWidth = 19, kExchangeHeight = 17;
inline constexpr uint32_t kAutoAttackTop = 52;
Canvas HudButtonsPicture();

}  // namespace texturefiles
