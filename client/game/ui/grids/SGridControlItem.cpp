/*
 * Turns an item's data into the picture a grid draws, and takes that picture out of shared state
 * again when the item dies. The constructor picks one of two routes by item index: skill icons get
 * a skill picture sized by their cells, other items get an icon of fixed size plus caption and
 * badges. Drawing then only places the finished sprite and links it into a layer. Those links, the
 * cursor and several global pointers refer to the item by address, so the destructor must clear
 * them before the memory goes.
 */
#include "game/ui/grids/SGridControlItem.h"

#include <cstdio>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/text/UIText.h"

namespace {

constexpr int32_t kSkillIconSet = 199, kItemIconSet = 526, kToggleActiveSet = 200;
constexpr int32_t kPositionMaskAbility = 17;
constexpr uint32_t kHighRefineColor = 0xFFFFFF55;

bool IsMount(int32_t index) {
  return index >= 2330 && index <= 2389;
}

// The item table covers 1..6499: mix and mission items above it have no entry.
const ItemListEntry* ListEntry(int32_t index) {
  return index >= 1 && index < kItemCount ? &g_ItemList[static_cast<size_t>(index)] : nullptr;
}

// Table icons are counted from 1 and sprite entries from 0: a table value of 5 gives entry 4,
// while 0 and 1 both give entry 0. Past the mix help table, every index from 11550 up shares entry
// 13.
int32_t ItemIconEntry(int32_t index) {
  if (index < kItemCount) {
    const int32_t icon = index >= 0 ? static_cast<int32_t>(g_ItemIcons[index]) : 0;
    return icon > 1 ? icon - 1 : 0;
  }
  if (index == kItemCount) return 0;
  if (index < kMixHelpCount) return g_MixHelp[static_cast<size_t>(index)].Value - 1;
  return index >= 11550 ? 13 : index - 10600;
}

}  // namespace

SGridControlItem::SGridControlItem(float px, float py, ItemData* data)
    : S3DObj(px, py, 35, 35, 0), itemData(data) {
  highlightSprite.Set(4, -2, 0, 0, 1, 1, 0x33FF0000);
  cooldownText.Set(0, -1, 0, 0, 0, 0, 0xFFFFFFFF);
  // The font is a member of this same item, so the pointer holds only while the item stays at its
  // address.
  cooldownText.font = &countFont;
  overlaySprite.Set(4, -2, 0, 0, 1, 1, 0xFFFFFFFF);
  // The helper records above are set before this exit, so an item without a look still has them
  // initialised.
  if (!HasLook()) return;
  const int32_t index = itemData->ItemIndex;
  const ItemListEntry* entry = ListEntry(index);
  sprite.meshIndex = entry != nullptr ? entry->MeshIndex : 0;
  const CellSize cells = ItemCellSizesOf(itemData.get());
  widthCells = cells.columns, heightCells = cells.rows;
  if (IsSkillIcon(index)) {
    BuildSkillIcon(index);
    return;
  }
  BuildItemIcon(index);
  BuildCaptionAndBadges(index);
}

SGridControlItem::~SGridControlItem() {
  // However the item goes (its grid, a window, a scene change, a record of the server while
  // a question about it is open), nothing keeps a pointer to it.
  ReleaseFromCursor(this);
  if (g_TooltipItem == this) g_TooltipItem = nullptr;
  if (g_PendingGridItem == this) g_PendingGridItem = nullptr;
  if (g_PendingMoveItem == this) g_PendingMoveItem = nullptr;
  UnlinkFromCurrentLayers(highlightSprite);
  UnlinkFromCurrentLayers(cooldownText);
  UnlinkFromCurrentLayers(overlaySprite);
}

// There is no lower bound: a negative index passes, and ListEntry then gives null and
// ItemIconEntry gives 0.
bool SGridControlItem::HasLook() const {
  return itemData != nullptr && itemData->ItemIndex <= kLastGridItemIndex;
}

void SGridControlItem::BuildSkillIcon(int32_t index) {
  sprite.kind = 4;
  sprite.textureIndex = kSkillIconSet;
  const ItemListEntry* entry = ListEntry(index);
  // These four icons use SkillOfIcon even if their table row has a texture; other skills use it
  // only as a fallback.
  if (index >= 5103 && index <= 5106)
    sprite.setEntry = SkillOfIcon(index);
  else if (entry != nullptr && entry->TextureIndex > 0)
    sprite.setEntry = entry->TextureIndex;
  else
    sprite.setEntry = SkillOfIcon(index);
  width = 23 * g_UIScaleX * static_cast<float>(widthCells);
  height = 23 * g_UIScaleY * static_cast<float>(heightCells);
}

void ShowItemIcon(UISpriteRecord& sprite, int32_t itemIndex) {
  sprite.kind = 4;
  sprite.textureIndex = kItemIconSet;
  sprite.setEntry = ItemIconEntry(itemIndex);
}

void SGridControlItem::BuildItemIcon(int32_t index) {
  ShowItemIcon(sprite, index);
  // Unlike skill icons, the size ignores widthCells and heightCells.
  width = 34.5f * g_UIScaleX;
  height = 34.5f * g_UIScaleY;
  sprite.font = &countFont;
}

void SGridControlItem::BuildCaptionAndBadges(int32_t index) {
  const ItemData* item = itemData.get();
  const int32_t mask = GetItemAbility(item, kPositionMaskAbility);
  if (!IsMount(index)) {
    FormatStackCount(sprite.caption, GetItemAmount(item), mask != 0);
    RenderCaption(sprite, sprite.color);
  }
  const ItemListEntry* entry = ListEntry(index);
  int32_t badge = entry != nullptr ? static_cast<uint8_t>(entry->Look) : 0;
  const int32_t itemClass = entry != nullptr ? entry->Class : 0;
  int32_t refine = GetItemRefineLevel(item);
  if (refine > 0 && mask > 0) {
    // The caption is written before the level is capped, so a +11 item still reads "+11" although
    // its badge level ends at 9.
    std::snprintf(sprite.caption, sizeof sprite.caption, "+%d", refine);
    RenderCaption(sprite, refine <= 9 ? 0xFFFFFFFF : kHighRefineColor);
    if (refine > 12) refine = 12;
  }
  if ((itemClass == 51 || badge != 0) && badge <= 4) {
    // Above level 9 the variant picks the badge: Look 2, level 11 and variant 3 give badge 7 with
    // level 9.
    if (refine > 9) badge = GetItemRefineVariant(item) + 4, refine = 9;
  } else if (refine > 9) {
    refine = 9;
  }
  if (mask > 0) sprite.levelBadge = static_cast<int16_t>(refine);
  const int32_t code = GetItemRefineCode(item);
  // Order matters: a code from 116 to 125 overrides the badge chosen above, and a mount then
  // clears whatever was chosen.
  if (code >= 116 && code <= 125) badge = code;
  if (IsMount(index)) badge = 0;
  sprite.badgeCode = static_cast<int16_t>(badge);
}

void SGridControlItem::AddToDrawList(UISpriteLayer* layers, float px, float py, int layer, int) {
  if (!HasLook()) return;
  sprite.width = width, sprite.height = height;
  sprite.x = px + x, sprite.y = py + y;
  sprite.linkedLayer = layer;
  if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &sprite, layer);
  const int32_t index = itemData->ItemIndex;
  // The active mark goes one layer higher, so the item's own layer must not be the last.
  if (sprite.textureIndex != kToggleActiveSet || (index != 5103 && index != 5105) ||
      layer >= kDrawLayerCount - 1)
    return;
  overlaySprite = sprite;
  // The copy also took over the sprite's list link, which must be cleared before this record is
  // appended to another layer.
  overlaySprite.next = nullptr;
  overlaySprite.kind = 4;
  overlaySprite.textureIndex = kSkillIconSet;
  overlaySprite.setEntry = SkillOfIcon(index);
  overlaySprite.visible = 1;
  overlaySprite.linkedLayer = layer + 1;
  AppendSpriteToLayer(layers, &overlaySprite, layer + 1);
}

void SGridControlItem::Rescale(float factor) {
  sprite.width *= factor;
  sprite.height *= factor;
}

void FormatStackCount(char* out, int32_t count, int32_t hidden) {
  if (out == nullptr) return;
  if (count < 2 || hidden != 0)
    out[0] = '\0';
  else
    std::snprintf(out, 256, "%2d", count);
}
