#pragma once
// The item grid: a panel of rows x columns cells that holds item controls, each covering
// a block of cells. It keeps the occupancy of its cells, places, finds and removes items,
// draws its free cells and its items, and takes the mouse and the Delete key itself; what
// a click or a drop does depends on its kind (GridKind) and is the grid actions' business.
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/controls/SPanel.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControlItem.h"

class KNFieldScene;

struct CellPosition {
  int32_t column = -1, row = -1;
  bool operator==(const CellPosition&) const = default;
};

class SGridControl : public SPanel {
public:
  // Geometry in reference units; equipSlotBit 0 takes any item, else the one bit of the
  // equipment slot the grid stands for. A grid without cells (or with more than 4096) is
  // logged and hits no cell.
  SGridControl(int32_t textureIndex, int32_t rows, int32_t columns, float x, float y, float width,
               float height, int32_t equipSlotBit);
  ~SGridControl() override;

  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  int OnKeyDownEvent(int key) override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  void Rescale(float factor) override;

  // Marks the item's cells inside the grid (occupied cells are not tested: callers test
  // first) and appends the item, fitted to the grid's scale. Always 1: the table grows.
  int PlaceItem(SGridControlItem* item, int32_t column, int32_t row);
  // As PlaceItem, as a one-cell icon (the skill bars).
  int PlaceItemAsIcon(SGridControlItem* item, int32_t column, int32_t row);
  // Places the item at (0, 0) when its block fits the grid; (-1, -1) and nothing placed
  // otherwise.
  CellPosition PlaceItemAtTopLeft(SGridControlItem* item);
  // The first free block of w x h cells, down each column before the next; (-1, -1) when
  // none.
  CellPosition FindFreeArea(int32_t w, int32_t h) const;
  // Whether the item may be dropped here; may send the move to the second hand slot.
  int CanAccept(SGridControlItem* item, int noSend);
  // Take an item out and hand it to the caller (null when none).
  SGridControlItem* RemoveItemAt(int32_t column, int32_t row);
  SGridControlItem* RemoveItemByOrigin(int32_t column, int32_t row);
  SGridControlItem* HoverItemAt(int32_t column, int32_t row);
  SGridControlItem* GetItemAt(int32_t column, int32_t row);
  SGridControlItem* GetItemByOrigin(int32_t column, int32_t row);
  // Deletes every item, first taking it off the cursor.
  void Clear();

  // What a press, release, drop or right click does on this grid's kind
  // (SGridControlPress.cpp, SGridControlRelease.cpp, SGridControlDrop.cpp,
  // SGridControlRightPress.cpp). Releases and drops answer 1 handled, 0 nothing, 2 go on.
  void OnCellPress(int32_t column, int32_t row);
  int OnCellRelease(int32_t column, int32_t row);
  int OnCursorDrop(int32_t column, int32_t row, uint32_t message, uintptr_t wParam);
  // Finishes the drop kept in pendingColumn, pendingRow, pendingMessage and pendingParam
  // once the typed text it waited for went out: 1 or 2.
  int CommitCursorDrop();
  void MoveCarriedItem(int32_t column, int32_t row);
  int UpdateDropVerdict(int32_t column, int32_t row);
  void OnCellRightPress(int32_t column, int32_t row, bool inside);
  int QuickTransfer(int32_t column, int32_t row);
  void BeginStackSplit(int32_t column, int32_t row);
  int OfferToAuction(int32_t column, int32_t row);
  void QuickEquip(int32_t column, int32_t row);
  // The tooltip of the item under the pointer (SGridControlTooltip.cpp): 0 off the grid
  // while a panel exists and for items it does not describe, 2 with no item or no panel,
  // else 1 with the panel placed beside the pointer.
  int BuildItemTooltip(int32_t column, int32_t row, bool inside);
  // The rows of the dispatched tooltip (help, slot record, contained item or general).
  int FillTooltip(KNFieldScene& scene, SGridControlItem* gridItem, const ItemData& item);
  // The price text of a kind-9 grid's priceValue; false for other kinds.
  bool FormatPrice(std::string& out) const;

  bool IsSingleItem() const { return IsSingleItemGrid(equipSlotBit, gridKind); }
  bool IsOccupied(int32_t column, int32_t row) const;
  // Whether the grid has cells a pointer can hit.
  bool HasCells() const;
  // The cell under (px, py), relative to the parent; false when the grid has no cells.
  bool CellAt(int px, int py, int32_t& column, int32_t& row) const;

  float itemScale = 1.0f;
  int32_t equipSlotBit = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  std::vector<int32_t> occupancy;  // rows x columns, 1 = covered
  std::vector<UISpriteRecord> cellSprites;
  int32_t showCells = 0;
  std::vector<SGridControlItem*> items;  // placement order, owned
  int32_t gridKind = kGridPlain;
  int32_t merchantId = 0;
  uint32_t lastClickTime = 0;
  uint32_t dropVerdict = 0;
  int32_t priceValue = 0;
  int32_t pendingColumn = 0, pendingRow = 0;
  int32_t pendingMessage = 0, pendingParam = 0;

private:
  int Place(SGridControlItem* item, int32_t column, int32_t row);
  void MarkCells(const SGridControlItem* item, int32_t value);
  SGridControlItem* TakeItem(size_t index);
  SGridControlItem* Lookup(int32_t column, int32_t row, bool byOrigin, bool hoverState);
  // The table index of the first item covering the cell; items.size() when none.
  size_t IndexCovering(int32_t column, int32_t row) const;
  void DeleteItem(SGridControlItem* item);
  int AcceptOnHandGrid(SGridControlItem* item, int noSend, int32_t slot, int32_t mask);
  int OnLeftPress(bool inside, int32_t column, int32_t row);
  int OnLeftRelease(bool inside, int32_t column, int32_t row, uintptr_t wParam);
  void DrawCells(UISpriteLayer* layers, float left, float top, int layer);
  void DrawLentMark(UISpriteLayer* layers, SGridControlItem* item, float cellX, float cellY,
                    int layer);
  void DrawCooldown(UISpriteLayer* layers, SGridControlItem* item, float cellX, float cellY,
                    int layer);
};

// The item whose move waits after a drop was accepted (cleared by MoveCarriedItem).
extern SGridControlItem* g_PendingMoveItem;
// The item a message box or the text-input box asks about (a split, a sale, a drop).
extern SGridControlItem* g_PendingGridItem;

// Whether the own character may wear the item in equipment slot `slot` (-1: any slot).
bool PlayerMayEquip(const ItemData* item, int32_t slot);
// The own character's class value for the wearing rules: its face's item number (tens
// digit the class group, units digit the rank). The face's ability 18 is another thing,
// the class code that picks the body's skin.
int32_t PlayerClassValue();
// Empties the cursor when it carries `item` (every item does so as it is deleted).
void ReleaseFromCursor(SControl* item);
