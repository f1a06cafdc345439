/*
 * Keeps the items of a cell grid and the bookkeeping around them: which cells are covered, which
 * item lies where and how large it is drawn. The flat occupancy table (index row * columns +
 * column) and the item list must agree, so placing goes through Place and removal through
 * TakeItem, which change both together. Placing does not test for room, so a search such as
 * FindFreeArea has to come first. CanAccept judges a drop and, on the hand grid, may send a move
 * request itself. An item belongs to the grid until a Remove call hands it out; Clear deletes
 * those still listed.
 */
#include "game/ui/grids/SGridControl.h"

#include <algorithm>

#include "game/core/Log.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/render/MeshManager.h"
#include "game/render/mesh/KNMesh.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/layout/UILayout.h"

namespace {

constexpr int32_t kCellTexture = -489;
constexpr int64_t kMostCells = 4096;
constexpr uint32_t kModelTimeToLive = 180000;
constexpr float kModelFit = 0.3f;
constexpr uint32_t kHandGridId = 65556;
constexpr int32_t kSecondHandSlot = 6;
constexpr int32_t kSecondHandBit = 1 << kSecondHandSlot;

// The far edges are exclusive: an item at column 2 that is 2 cells wide covers columns 2 and 3,
// not 4.
bool Covers(const SGridControlItem* item, int32_t column, int32_t row) {
  return column >= item->column && column < item->column + item->widthCells && row >= item->row &&
         row < item->row + item->heightCells;
}

}  // namespace

// The cursor holds a plain pointer, which would dangle if a carried item were deleted without
// this. A cursor carrying something else is left alone.
void ReleaseFromCursor(SControl* item) {
  if (g_SCursor != nullptr && g_SCursor->carried == item) g_SCursor->TakeCarried();
}

SGridControl::SGridControl(int32_t textureIndex, int32_t rowCount, int32_t columnCount, float px,
                           float py, float w, float h, int32_t slotBit)
    : SPanel(textureIndex, px, py, w, h, 0xFFFFFFFF, 4), equipSlotBit(slotBit) {
  // A damaged layout record may ask for no cells or for millions of them.
  const bool usable =
      rowCount > 0 && columnCount > 0 && static_cast<int64_t>(rowCount) * columnCount <= kMostCells;
  // Both counts fall to 0 together, so the loop below never divides by zero. The product is taken
  // in 64 bits because a damaged 100000 x 100000 would overflow 32 bits and could slip under the
  // limit.
  rows = usable ? rowCount : 0;
  columns = usable ? columnCount : 0;
  const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  occupancy.assign(cells, 0);
  cellSprites.resize(cells);
  for (size_t i = 0; i < cells; ++i) {
    cellSprites[i].Set(4, kCellTexture, 0, 0, width / static_cast<float>(columns),
                       height / static_cast<float>(rows), 0xFFFFFFFF);
    cellSprites[i].setEntry = static_cast<int32_t>(i);
  }
  if (!HasCells())
    LogPrintf(
        "SGridControl: grade de %d x %d celulas em %.0fx%.0f pixels sem celulas para o mouse\r\n",
        rowCount, columnCount, static_cast<double>(width), static_cast<double>(height));
}

// The draw layers are given the addresses of the cell sprites, so each one is unlinked before the
// vector frees them.
SGridControl::~SGridControl() {
  Clear();
  for (UISpriteRecord& cell : cellSprites) UnlinkFromCurrentLayers(cell);
}

// A cell must be at least one whole pixel each way, since CellAt divides by the truncated size: 10
// pixels over 20 columns give 0.5, cut to 0, and count as no cells. The row and column tests come
// first to keep the divisions valid.
bool SGridControl::HasCells() const {
  return rows > 0 && columns > 0 && static_cast<int>(width / static_cast<float>(columns)) > 0 &&
         static_cast<int>(height / static_cast<float>(rows)) > 0;
}

// Uses whole-pixel cells and does not clamp, so true does not mean the cell is inside the grid.
// With 100 pixels over 3 columns a cell is 33 wide, and an offset of 99 gives column 3, one past
// the last. Callers must check the range before indexing.
bool SGridControl::CellAt(int px, int py, int32_t& column, int32_t& row) const {
  if (!HasCells()) return false;
  const int cellWidth = static_cast<int>(width / static_cast<float>(columns));
  const int cellHeight = static_cast<int>(height / static_cast<float>(rows));
  column = static_cast<int32_t>((static_cast<float>(px) - x) / static_cast<float>(cellWidth));
  row = static_cast<int32_t>((static_cast<float>(py) - y) / static_cast<float>(cellHeight));
  return true;
}

bool SGridControl::IsOccupied(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
  return occupancy[static_cast<size_t>(row * columns + column)] != 0;
}

// Cells outside the grid are skipped, so a block that overhangs marks just its inner part. The
// value is a flag, not a count: if two items overlapped, removing one would also free the cells
// they share.
void SGridControl::MarkCells(const SGridControlItem* item, int32_t value) {
  for (int32_t r = item->row; r < item->row + item->heightCells; ++r)
    for (int32_t c = item->column; c < item->column + item->widthCells; ++c)
      if (r >= 0 && c >= 0 && r < rows && c < columns)
        occupancy[static_cast<size_t>(r * columns + c)] = value;
}

int SGridControl::Place(SGridControlItem* item, int32_t column, int32_t row) {
  item->SetOwnerGrid(this);
  // MarkCells reads the position from the item, so it has to be set first.
  item->column = column, item->row = row;
  MarkCells(item, 1);
  items.push_back(item);
  KNMesh* mesh = g_MeshManager != nullptr
                     ? g_MeshManager->GetMesh(static_cast<uint32_t>(item->sprite.meshIndex), 0,
                                              kModelTimeToLive)
                     : nullptr;
  // The model may have a radius of 0.3 per cell of height, and is only ever shrunk to it: a radius
  // of 1.2 on an item 2 cells high has a fit of 0.6 and gets scale 0.5.
  const float fit = kModelFit * static_cast<float>(item->heightCells);
  if (mesh != nullptr && mesh->radius > fit) item->sprite.scale = fit / mesh->radius;
  // The item remembers the scale it was last fitted to, so only the ratio is applied. Going from a
  // grid of 1.0 to one of 0.5 gives 0.5, and going back gives 2; placing it again at the same
  // scale changes nothing.
  if (item->itemScale != itemScale) {
    const float f = itemScale / item->itemScale;
    RescaleControl(item, f);
    item->sprite.scale *= f;
    item->itemScale = itemScale;
  }
  return 1;
}

int SGridControl::PlaceItem(SGridControlItem* item, int32_t column, int32_t row) {
  return Place(item, column, row);
}

int SGridControl::PlaceItemAsIcon(SGridControlItem* item, int32_t column, int32_t row) {
  Place(item, column, row);
  // Set after Place, which may rescale the item and would otherwise alter the icon size.
  item->width = 23 * g_UIScaleX;
  item->height = 24 * g_UIScaleY;
  return 1;
}

CellPosition SGridControl::PlaceItemAtTopLeft(SGridControlItem* item) {
  if (item->widthCells > columns || item->heightCells > rows) return {};
  Place(item, 0, 0);
  return {0, 0};
}

// The loop bounds keep the whole block inside the grid, which matters because IsOccupied reports
// cells outside as free. In 3 rows, a block 2 high is tried at rows 0 and 1 only.
CellPosition SGridControl::FindFreeArea(int32_t w, int32_t h) const {
  if (occupancy.empty() || w > columns || h > rows) return {};
  for (int32_t c = 0; c <= columns - w; ++c)
    for (int32_t r = 0; r <= rows - h; ++r) {
      bool free = true;
      for (int32_t dr = 0; dr < h && free; ++dr)
        for (int32_t dc = 0; dc < w && free; ++dc) free = !IsOccupied(c + dc, r + dr);
      if (free) return {c, r};
    }
  return {};
}

// A grid without a slot bit takes any item that has data and is not a skill icon; whether its
// cells are free is not tested here.
int SGridControl::CanAccept(SGridControlItem* item, int noSend) {
  const ItemData* data = item->GetItemData();
  if (data == nullptr || IsSkillIcon(data->ItemIndex)) return 0;
  if (equipSlotBit == 0) return 1;
  const int32_t slot = EquipSlotBitToIndex(equipSlotBit);
  const int32_t mask = GetItemAbility(data, 17);
  // The mask has one bit per equipment slot: 64 is slot 6 alone, 192 is slots 6 and 7.
  if (controlID == kHandGridId && (mask == 64 || mask == 192))
    return AcceptOnHandGrid(item, noSend, slot, mask);
  return PlayerMayEquip(data, slot) ? 1 : 0;
}

// A one-hand or either-hand item dropped on the first hand goes to the second hand when
// that is free: the move is asked for here and the drop itself is refused.
int SGridControl::AcceptOnHandGrid(SGridControlItem* item, int noSend, int32_t slot, int32_t) {
  const CharacterRecord* me = OwnCharacterRecord();
  const ItemData* data = item->GetItemData();
  SGridControl* from = item->GetOwnerGrid();
  if (me != nullptr && me->Equipment[kSecondHandSlot].ItemIndex != 0) {
    // With the second hand filled the usual wearing rule decides, except that the item already
    // worn there may not be dropped on this grid.
    if (from != nullptr && from->equipSlotBit == kSecondHandBit) return 0;
    return PlayerMayEquip(data, slot) ? 1 : 0;
  }
  // UpdateDropVerdict passes noSend 1 while an item is dragged, so hovering sends nothing; the
  // drop itself passes 0.
  if (PlayerMayEquip(data, kSecondHandSlot) && noSend == 0) {
    PacketItemMove move;
    move.DestKind = 0;
    move.DestSlot = kSecondHandSlot;
    if (from != nullptr) {
      move.SrcKind = static_cast<uint8_t>(DropKind(from->equipSlotBit, from->gridKind));
      // An equipment source is named by its slot index, any other by its cell in rows of five: row
      // 2, column 3 is slot 13.
      move.SrcSlot =
          static_cast<uint8_t>(from->equipSlotBit != 0 ? EquipSlotBitToIndex(from->equipSlotBit)
                                                       : item->row * 5 + item->column);
    }
    move.NpcId = g_StorageNpcId;
    SendItemRequestDedup(move);
  }
  // Refused even when the request went out, so that OnCursorDrop does not go on to dispatch a
  // second move.
  return 0;
}

// The index must be valid. Cells are freed while the item still holds its position, and ownership
// passes to the caller; the item's owner grid is not reset here.
SGridControlItem* SGridControl::TakeItem(size_t index) {
  SGridControlItem* item = items[index];
  MarkCells(item, 0);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  return item;
}

size_t SGridControl::IndexCovering(int32_t column, int32_t row) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (Covers(items[i], column, row)) return i;
  return items.size();
}

SGridControlItem* SGridControl::RemoveItemAt(int32_t column, int32_t row) {
  const size_t index = IndexCovering(column, row);
  return index < items.size() ? TakeItem(index) : nullptr;
}

SGridControlItem* SGridControl::RemoveItemByOrigin(int32_t column, int32_t row) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->column == column && items[i]->row == row) return TakeItem(i);
  return nullptr;
}

// The lookups: on a single-item grid its one item, marked; otherwise every item is marked
// by whether it matches the cell and the (last) match is returned.
SGridControlItem* SGridControl::Lookup(int32_t column, int32_t row, bool byOrigin,
                                       bool hoverState) {
  // Even the Get lookups write to the items: asking for a cell moves the hovered mark to its item
  // and clears it on the others.
  auto mark = [hoverState](SGridControlItem* item, int32_t value) {
    if (hoverState)
      item->SetHoverState(value);
    else
      item->hovered = value;
  };
  if (IsSingleItem()) {
    if (items.empty()) return nullptr;
    mark(items[0], 1);
    return items[0];
  }
  SGridControlItem* found = nullptr;
  for (SGridControlItem* item : items) {
    const bool match =
        byOrigin ? item->column == column && item->row == row : Covers(item, column, row);
    mark(item, match ? 1 : 0);
    if (match) found = item;
  }
  return found;
}

SGridControlItem* SGridControl::HoverItemAt(int32_t column, int32_t row) {
  return Lookup(column, row, false, true);
}

SGridControlItem* SGridControl::GetItemAt(int32_t column, int32_t row) {
  return Lookup(column, row, false, false);
}

SGridControlItem* SGridControl::GetItemByOrigin(int32_t column, int32_t row) {
  return Lookup(column, row, true, false);
}

void SGridControl::DeleteItem(SGridControlItem* item) { delete item; }

void SGridControl::Clear() {
  std::fill(occupancy.begin(), occupancy.end(), 0);
  for (SGridControlItem* item : items) DeleteItem(item);
  items.clear();
}

// DrawCells steps by the sprites' own size while items are placed by grid width / columns, so the
// sprites must be scaled too or the two would drift apart.
void SGridControl::Rescale(float factor) {
  for (UISpriteRecord& cell : cellSprites) cell.width *= factor, cell.height *= factor;
  for (SGridControlItem* item : items) RescaleControlTree(item, factor);
}
