#pragma once
// The demo folder's pictures a player looks at: the pointer, the HUD menu's icon atlas,
// the item icons and the skill icons. Each is painted from a few shapes, so that every
// icon says what it is at a glance.
#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace texturefiles {

// The pointer: a 32 x 32 picture of a light arrow with a dark rim, its tip at the top left.
Canvas CursorPicture();

// The icon atlas "UI\zef_icons.rnt" (512 x 256): twenty 64 x 64 cells in rows of five,
// then the same twenty at 32 x 32 from x 320. The HUD menu's cells: 0 bag (inventory),
// 1 figure (character), 9 scroll (quests), 10 three bars (the menu), 11 two figures
// (friends), 12 coins (exchange), 13 an open hand (drop), 14 a chest (store), 15 a
// question mark (help), 16 a gear (system menu with the options).
inline constexpr uint32_t kIconAtlasWidth = 512, kIconAtlasHeight = 256;
Canvas IconAtlasPicture();

// The item icons (UI texture 7): a row of 100 x 100 cells; icon number n (above 1) shows
// cell n - 1, so cell 0 is icon 1.
enum ItemIcon : uint32_t {
  kPotionIcon = 1,
  kSwordIcon,
  kMountIcon,
  kShieldIcon,
  kGoldenSwordIcon,
  kHelmIcon,
  kArmourIcon,
  kChestIcon,
  kManaPotionIcon,
  kItemIconCount = kManaPotionIcon
};
inline constexpr uint32_t kItemIconCell = 100;
Canvas ItemIconsPicture();

// A skill's 32 x 32 icon: frost (an ice shard), a thrust (a blade's point) or a shield bash.
enum class SkillPicture { kFrost, kThrust, kShieldBash };
Canvas SkillIconPicture(SkillPicture picture);

// The status frame's portraits (256 x 192): twelve 64 x 64 busts, entry class x 3 + kind
// at column entry mod 4, row entry / 4. Each class wears its own head (the warrior a red
// band, the knight a steel helm, the beast a fur hood, the hunter a green hood); the kind
// (0 plain, 1 and 2 the higher tiers) picks the rim: silver, gold, violet.
inline constexpr uint32_t kPortraitSide = 64, kPortraitColumns = 4, kPortraits = 12;
Canvas PortraitsPicture();
// UI texture 137, whose regions the client cuts at fixed places: the inventory's money bar
// (its band at (196, 390) 18 x 24, a framed field at (78, 395) 111 x 18 that it cuts in
// three slices, the gold coin at (81, 396) 17 x 17 inside the field's left end) and the
// frame of the extra equipment slot at (138, 118) 37 x 37. The rest is clear.
inline constexpr int32_t kInventoryBarTexture = 137;
inline constexpr uint32_t kInventoryBarWidth = 216, kInventoryBarHeight = 416;
Canvas InventoryBarPicture();

// "UI\platinum.rnt", the platinum coin the inventory's money row shows left of the
// platinum amount: an 18 x 17 picture, a pale silver-blue coin a shade apart from the gold.
inline constexpr uint32_t kPlatinumWidth = 18, kPlatinumHeight = 17;
Canvas PlatinumPicture();

// "NUI\skillbar.rnt", the bottom bar's skin at the places the client cuts it: the bar's
// frame (489 x 69 at (1, 1)) with three marker sockets at its right end, an experience
// segment (45 x 4 at (1, 72)), the quarter marker unlit (48, 72) and lit (62, 72), 12 x 12,
// and the automatic attack's level pip (23 x 5 at (76, 72)).
inline constexpr uint32_t kSkillBarWidth = 512, kSkillBarHeight = 96;
Canvas SkillBarPicture();

}  // namespace texturefiles
