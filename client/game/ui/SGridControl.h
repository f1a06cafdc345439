/*
 * Holds the shape of an item grid, its row and column counts and an equipment slot bit, on a white
 * panel.
 */
#pragma once
// Stand-in for the item grid.
#include "game/ui/SPanel.h"

class SGridControl : public SPanel {
public:
  SGridControl(int32_t textureIndex, int32_t rowCount, int32_t columnCount, float px, float py,
               float w, float h, int32_t slotBit)
      : SPanel(textureIndex, px, py, w, h, 0xFFFFFFFF, 4),
        rows(rowCount),
        columns(columnCount),
        equipSlotBit(slotBit) {}

  int32_t rows, columns, equipSlotBit;
};
