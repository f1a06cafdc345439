#pragma once
// A floating text: a scene-tree node that shows a short text over the 3-D view for a while
// and then removes itself. Kind 0 is plain text drawn through its KNFont2; kinds 1 to 8 are
// a row of glyph pictures (digits, signs, a few word pictures) cut from one UI texture set
// per kind. A text either drifts in one of nine directions, or (the damage kinds) runs a
// pop-up animation of scale pulse, rise, sway and fade, optionally pinned to a world point.
// Times are milliseconds of the server clock.
#include <cstdint>

#include "game/core/scene/TreeNode.h"
#include "game/render/KNFont2.h"

// The screen pixel of a world point under the render device's current view and projection;
// false (outputs untouched) without a device or when the point is outside the depth range.
bool WorldToScreen(const float point[3], float* x, float* y);

class KNFont3 : public TreeNode {
public:
  static constexpr int kMaxGlyphs = 11;

  struct GlyphRecord {
    int32_t x = 0;       // pixels from the left end of the row
    int32_t y = 0;
    int32_t entry = -1;  // entry of the glyph set; -1 leaves a gap
  };

  KNFont3(const char* text, int32_t x, int32_t y, uint32_t colour, float scale, int32_t delay,
          int16_t direction, uint32_t duration, int32_t lowered, int32_t kind);
  ~KNFont3() override = default;

  int FrameMove(uint32_t time) override;
  int Render() override;
  // Pins an animated text to a world point (right after construction).
  void SetWorldAnchor(const float point[3]);
  // One step of the pop-up animation.
  void AnimateDamageText(uint32_t now);

  int32_t glyphCount = 0;
  GlyphRecord glyphs[kMaxGlyphs];
  int32_t kind = 0;
  int32_t glyphSet = -1;
  int16_t direction = 0;
  int32_t x = 0, y = 0;
  int32_t baseX = 0, baseY = 0;
  uint32_t startTime = 0;
  uint32_t duration = 0;
  float fade = 0.0f;
  float glyphScale = 0.7f;
  KNFont2 font;
  int32_t started = 0;
  int32_t lowered = 0;
  int32_t speed = 0;
  float currentScale = 0.0f;
  uint32_t tint = 0xFFFFFFFF;
  uint8_t animated = 0;
  uint8_t big = 0;
  int32_t side = 1;
  float baseScale = 1.0f;
  uint8_t anchored = 0;
  float anchorPoint[3] = {};
  float anchorScreenX = 0.0f, anchorScreenY = 0.0f;

private:
  void LayOutGlyphs(const char* text);
  void Drift(uint32_t now);
  void DrawGlyphs(float dx, float dy);
};

// Counts the animated texts made so far: even gives the next one side +1, odd -1.
extern int32_t g_FloatingTextSideCounter;
