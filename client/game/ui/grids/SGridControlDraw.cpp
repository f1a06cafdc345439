// Drawing an item grid: its panel, its free cells, its items, the mark of lent items and,
// on the skill bars, the cooldown bar with the seconds left.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/ui/grids/SGridControl.h"
#include "game/ui/text/UIText.h"

namespace {

// The mark has the same red as the item colour it stands for, with alpha 0x33 instead of 0xFF.
constexpr uint32_t kLentColor = 0xFFFF0000, kLentMarkColor = 0x33FF0000;
constexpr uint32_t kCooldownBarColor = 0xAA000000;
constexpr float kItemBox = 35 * 1.20625f;
constexpr float kIconBox = 24;
constexpr float kThinnestBar = 2;

// The layer is handed the record's address, so the record must outlive its place in the list. A
// layer past the last is noted in the record but nothing is appended.
void Append(UISpriteLayer* layers, UISpriteRecord& record, int layer) {
  record.linkedLayer = layer;
  if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &record, layer);
}

}  // namespace

void SGridControl::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                                 int selected) {
  const float left = parentX + x, top = parentY + y;
  sprite.x = left, sprite.y = top;
  // A negative texture index leaves out only the panel itself; cells and items are still drawn.
  if (sprite.textureIndex >= 0) SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
  if (showCells == 1) DrawCells(layers, left, top, layer);
  for (SGridControlItem* item : items) {
    // Derived from the grid's width on each draw: at left 100, column 2 of 5 in a width of 175
    // starts at 170.
    const float cellX =
        left + static_cast<float>(item->column) * width / static_cast<float>(columns);
    const float cellY = top + static_cast<float>(item->row) * height / static_cast<float>(rows);
    item->AddToDrawList(layers, cellX, cellY, layer, 0);
    // The cooldown bar and the lent mark both use the item's one highlightSprite, so an item may
    // get only one of them.
    if (gridKind == kGridSkillBar)
      DrawCooldown(layers, item, cellX, cellY, layer);
    else if (item->sprite.color == kLentColor)
      DrawLentMark(layers, item, cellX, cellY, layer);
  }
}

void SGridControl::DrawCells(UISpriteLayer* layers, float left, float top, int layer) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      if (IsOccupied(c, r)) continue;
      UISpriteRecord& cell = cellSprites[static_cast<size_t>(r * columns + c)];
      cell.x = left + static_cast<float>(c) * cell.width;
      cell.y = top + static_cast<float>(r) * cell.height;
      Append(layers, cell, layer);
    }
}

void SGridControl::DrawLentMark(UISpriteLayer* layers, SGridControlItem* item, float cellX,
                                float cellY, int layer) {
  UISpriteRecord& mark = item->highlightSprite;
  mark.x = cellX, mark.y = cellY;
  mark.width = static_cast<float>(item->widthCells) * kItemBox * g_UIScaleX * itemScale;
  mark.height = static_cast<float>(item->heightCells) * kItemBox * g_UIScaleX * itemScale;
  mark.color = kLentMarkColor;
  Append(layers, mark, layer);
}

// The bar and the seconds are independent: the fraction drives one, the remaining time the other,
// and either may appear alone.
void SGridControl::DrawCooldown(UISpriteLayer* layers, SGridControlItem* item, float cellX,
                                float cellY, int layer) {
  const float boxWidth = static_cast<float>(item->widthCells) * kIconBox * g_UIScaleX;
  const float boxHeight = static_cast<float>(item->heightCells) * kIconBox * g_UIScaleY;
  const float f = item->cooldownFraction;
  if (f > 0 && f < 1) {
    UISpriteRecord& bar = item->highlightSprite;
    bar.x = cellX, bar.y = cellY;
    // The bar starts at the left edge and shrinks as the fraction grows: a 24 pixel box at 0.25
    // gives 18. At 0.95 it would be 1.2, which is raised to 2 to stay visible.
    bar.width = boxWidth * (1 - f);
    if (bar.width > 0.01f && bar.width < kThinnestBar) bar.width = kThinnestBar;
    bar.height = boxHeight;
    bar.color = kCooldownBarColor;
    Append(layers, bar, layer);
  }
  if (item->cooldownSeconds <= 0) return;
  UISpriteRecord& text = item->cooldownText;
  char seconds[32];
  // Rounded up to a tenth, so 3.21 shows as 3.3 and time still left never shows as 0.0.
  std::snprintf(seconds, sizeof seconds, "%.1f",
                static_cast<double>(std::ceil(item->cooldownSeconds * 10) / 10));
  // The caption is rendered again only when its text changes, not on every draw.
  if (std::strcmp(seconds, text.caption) != 0) {
    std::snprintf(text.caption, sizeof text.caption, "%s", seconds);
    RenderCaption(text, 0xFFFFFFFF);
  }
  text.kind = 1;
  // Measured after any new rendering, because the centring below needs the size of the current
  // caption.
  text.width = CaptionWidth(text);
  text.height = TextLineHeight(text);
  text.x = cellX + (boxWidth - text.width) / 2;
  text.y = cellY + (boxHeight - text.height) / 2;
  // The text goes one layer above the bar; on the last layer it shares the bar's, since Append
  // would drop it otherwise.
  Append(layers, text, layer + 1 < kDrawLayerCount ? layer + 1 : layer);
}
