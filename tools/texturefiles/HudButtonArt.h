#pragma once
// The pictures of the HUD's small buttons that the demo folder's layout draws from its own
// sets: the bottom bar's two skill-bar switches and its automatic attack's switch, the
// inventory's exchange button beside its money, and the message log's tip. Each button has
// the five pictures a button set holds, one a state: normal, under the pointer, pressed,
// selected (the switch of the bar shown) and disabled.
#include <cstdint>

#include "Canvas.h"

namespace texturefiles {

inline constexpr int kButtonStates = 5;
// "UI\hudbuttons.rnt": a row of the five states per button, each state in a cell of the
// button's own size: the switch of bar 1 (a "1") in row 0, of bar 2 (a "2") in row 1, each
// 16 x 16 from y 16 x row; the exchange button (two opposed arrows on a gold-rimmed coin
// plate) 19 x 17 from y 32; the automatic attack's switch (two crossed swords, lit while
// it attacks) 16 x 16 from y 52; the key switches below them; the message log's tip last.
inline constexpr uint32_t kHudButtonsWidth = 128, kHudButtonsHeight = 216;
inline constexpr uint32_t kSwitchSide = 16;
inline constexpr uint32_t kExchangeTop = 32, kExchangeWidth = 19, kExchangeHeight = 17;
inline constexpr uint32_t kAutoAttackTop = 52;
// The HUD's key switches (automatic running, the N option, PK mode, the R key's display, the
// guild chat, the party panel and the peace box), each marked with what it turns on, its five
// states 16 x 16 in row kKeySwitchTop + 16 x its place in kKeySwitches, each with a set of its
// own: entry 0 off (the normal look), 1 on (the selected, lit look), 2 pressed, 3 on, 4 the
// socket of a switch the player cannot use.
enum class KeySwitchMark { kAutoRun, kNOption, kPk, kDisplay, kGuildChat, kParty, kPeace };
struct KeySwitch {
  uint32_t control;
  int32_t set;
  KeySwitchMark mark;
};
inline constexpr KeySwitch kKeySwitches[] = {
    {316, 600, KeySwitchMark::kAutoRun},    {307, 601, KeySwitchMark::kNOption}, {306, 602, KeySwitchMark::kPk},
    {298, 603, KeySwitchMark::kDisplay},    {299, 604, KeySwitchMark::kGuildChat}, {5742, 605, KeySwitchMark::kParty},
    {65786, 606, KeySwitchMark::kPeace}};
inline constexpr uint32_t kKeySwitchTop = 72;
// The states a key switch's set entries show, entry by entry.
inline constexpr int kKeySwitchStates[kButtonStates] = {0, 3, 2, 3, 4};
// The message log's tip, which blinks when a notice comes (its set's entries 1 and 2 in
// turn, now and then 0): a letter, on a lit gold plate in entry 1 and on a dark one in entry
// 2, so that the blink shows from across the screen. Its five states 24 x 24 from y 192.
inline constexpr uint32_t kMessageTipTop = 192, kMessageTipSide = 24;
Canvas HudButtonsPicture();

}  // namespace texturefiles
