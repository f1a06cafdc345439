#pragma once
// The pictures the trading windows are cut from, made as a window is built: the framed
// button set, the close button, the item cell, the number-box back, the small panel's three
// pieces and the window box texture. Each is -1 (no picture) when its texture is missing.
#include <cstdint>

class SControl;

struct TradingSkin {
  int32_t button = -1;    // the framed set of UI texture 309
  int32_t close = -1;     // five states of UI texture 238
  int32_t cell = -1;      // UI texture 238 (631, 209, 37, 37)
  int32_t box = -1;       // UI texture 309 (110, 51, 114, 17): search and number boxes
  int32_t panelTop = -1, panelMiddle = -1, panelBottom = -1;  // UI texture 309, 252 wide
  int32_t commonBox = -1;  // the UI texture "UI\CommonBox.rnt" itself
};

// All -1 without a texture manager.
TradingSkin MakeTradingSkin();

// A picture piece of UI texture set `set` that takes no mouse; nothing without a set.
void AddSkinPiece(SControl* parent, int32_t set, float x, float y, float w, float h);
// A piece cut from "UI\CommonBox.rnt" at (sx, sy, sw, sh), drawn at (x, y, w, h).
void AddBoxPiece(SControl* parent, const TradingSkin& skin, int sx, int sy, int sw, int sh, float x, float y, float w, float h);
// The small panel's three pieces over a panel `height` tall (the middle one stretched).
void AddPanelPieces(SControl* parent, const TradingSkin& skin, float height);
