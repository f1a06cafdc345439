#pragma once
// One rendered text of up to 82 bytes. SetText rasterises it line by line into the text
// renderer's shared pixel buffer and turns the pixels into the object's own alpha texture
// (white glyphs whose alpha is the rendered intensity); Render draws the lines as quads
// tinted with the text colour, optionally over a one-pixel drop shadow. A text set again with
// the same lines keeps its texture as it is; a text that goes leaves its texture to the
// text-texture pool for the next ones. Every text is linked
// into g_Font2List so that all of them can be set again when the text metrics change.
#include <cstdint>

#include "game/render/TextTexturePool.h"

class IDirect3DTexture9;
class RenderDevice;

// The text metrics, set by the display-mode logic from the UI scale: font height H, small
// font height (set by the text renderer), atlas width W and atlas height A. Line i of a
// text occupies rows (H + 1) i .. (H + 1) i + H of its atlas.
extern int32_t g_TextFontHeight;
extern int32_t g_TextSmallFontHeight;
extern int32_t g_TextAtlasWidth;
extern int32_t g_TextAtlasHeight;

class KNFont2 {
public:
  static constexpr int kMaxTextBytes = 82;     // longer texts are cut
  static constexpr int kRefusedTextBytes = 120;  // texts this long are refused
  static constexpr int kLineBytes = 42;        // the first line's share of a long text

  KNFont2();
  virtual ~KNFont2();
  KNFont2(const KNFont2&) = delete;
  KNFont2& operator=(const KNFont2&) = delete;

  // 1 when the texture was filled; 0 on failure or for a text of 120 bytes or more.
  int SetText(const char* newText, uint32_t colour, int slashedZeroes);
  int GetTextWidth();
  // 0 when nothing could be drawn.
  int Render(int x, int y, int shadow);
  void SetSmallFont();
  // A colour given after SetText (a tint), drawn as `shown` (`colour` dimmed by the caller) until
  // the text is set again (new metrics, a lost texture, the small font), which dims `colour`
  // anew at the brightness of that time.
  void Tint(uint32_t colour, uint32_t shown);
  // Releases every listed text's texture and sets each non-empty text again.
  static void RebuildAll();

  uint32_t shadowColour = 0xFF000000;
  uint32_t textColour = 0xFFFFFFFF;    // after brightness dimming
  int32_t layout = 0;                  // 1: lines stacked; else side by side on one row
  float scale = 1.0f;                  // drawing scale of the side-by-side layout
  int32_t lineCount = 0;
  char text[256] = {};
  char lines[3][44] = {};
  int16_t lineWidths[3] = {};
  IDirect3DTexture9* texture = nullptr;  // W x A, A4R4G4B4, managed pool
  int32_t fixedX = -1, fixedY = -1;      // used by Render in place of its arguments
  KNFont2* next = nullptr;
  KNFont2* previous = nullptr;
  uint32_t requestedColour = 0xFFFFFFFF;
  int32_t slashedZeroes = 0;
  bool smallFont = false;
  TextTextureKey textureKey;  // what the texture holds

private:
  TextTextureKey CurrentKey() const;
  bool TakeKeptTexture(const TextTextureKey& key);
  void RasteriseLines(RenderDevice& device);
  int MakeTexture();
  void FillTexture();
  void SetTextAgain();
};

extern KNFont2* g_Font2List;

// The colour a text is drawn in at the current brightness option.
uint32_t DimTextColour(uint32_t colour);
// Forgets the text-texture template check (the device's final clean-up).
void FreeTextTextureTemplate();
