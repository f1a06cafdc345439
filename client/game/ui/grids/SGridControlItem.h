#pragma once
// One item or skill icon in an item grid: a model or icon picture covering a block of the
// grid's cells, with its stack count or refine caption and its badges, plus the records a
// grid draws over it (the lent-item highlight or the cooldown bar, the cooldown seconds,
// the active mark of a toggle skill).
#include <cstdint>
#include <memory>

#include "game/core/data/ItemData.h"
#include "game/render/KNFont2.h"
#include "game/ui/controls/SPanel.h"

class SGridControl;

// Items above this number are built without a look and draw nothing.
inline constexpr int32_t kLastGridItemIndex = 11600;

class SGridControlItem : public S3DObj {
public:
  // Takes ownership of `data` (may be null); x and y in reference units.
  SGridControlItem(float x, float y, ItemData* data);
  ~SGridControlItem() override;

  void AddToDrawList(UISpriteLayer* layers, float x, float y, int layer, int selected) override;
  void Rescale(float factor) override;
  virtual void SetHoverState(int32_t value) { hoverState = value; }
  virtual int32_t GetHoverState() { return hoverState; }
  virtual SGridControl* GetOwnerGrid() { return ownerGrid; }
  virtual void SetOwnerGrid(SGridControl* grid) { ownerGrid = grid; }
  virtual ItemData* GetItemData() { return itemData.get(); }

  // Whether the item shows something (data present and a known number).
  bool HasLook() const;

  float itemScale = 1.0f;
  int32_t column = 0, row = 0;
  int32_t widthCells = 1, heightCells = 1;
  int32_t hoverState = 0;
  SGridControl* ownerGrid = nullptr;  // not owned
  UISpriteRecord highlightSprite;     // lent-item mark, or the cooldown bar on skill bars
  UISpriteRecord cooldownText;
  UISpriteRecord overlaySprite;  // active mark of the two toggle skills
  KNFont2 countFont;
  std::unique_ptr<ItemData> itemData;
  float cooldownFraction = 1.0f;  // elapsed part of a skill's cooldown
  float cooldownSeconds = 0;

private:
  void BuildSkillIcon(int32_t itemIndex);
  void BuildItemIcon(int32_t itemIndex);
  void BuildCaptionAndBadges(int32_t itemIndex);
};

// Makes the sprite the item's picture from the item-icon set.
void ShowItemIcon(UISpriteRecord& sprite, int32_t itemIndex);

// The stack-count caption: empty when `count` is below 2 or `hidden` is set, else "%2d".
// Nothing for a null text.
void FormatStackCount(char* out, int32_t count, int32_t hidden);
