/*
 * Keeps a value against a maximum and draws it as a fill sprite on top of the panel that frames
 * it. SetValue and SetMax both go through Update, which caps the value and, outside mode 3, turns
 * it into a fill width or height for DrawFill to read. Modes 1 and 2 grow to the right and the
 * default grows up from the bottom. Mode 3 crops a texture-set picture between its margins and
 * works out its width only when drawn.
 */
#include "game/ui/SProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/ui/UIContext.h"

namespace {

constexpr int kSetCount = 640;

void Place(UISpriteRecord& record, float left, float top, float w, float h, int layer) {
  record.x = left, record.y = top, record.width = w, record.height = h;
  record.linkedLayer = layer;
}

}  // namespace

SProgressBar::SProgressBar(int32_t textureIndex, int32_t v, int32_t m, float px, float py,
                           float w, float h, uint32_t fill, uint32_t frame, int32_t drawMode)
    : SPanel(textureIndex, px, py, w, h, frame, 4), mode(drawMode), value(v), maximum(m) {
  sprite.setEntry = 1;
  fillSprite.Set(4, textureIndex, x, y, 0, height, ApplyBrightness(fill));
  controlType = kControlProgressBar;
  Update();
}

bool SProgressBar::NamesSet() const {
  const int t = fillSprite.textureIndex;
  return std::abs(t) < kSetCount && t != -1 && t != -2;
}

void SProgressBar::Update() {
  // The cap comes before the maximum is raised to 1: with a maximum of 0 a value of 5 first drops
  // to 0, so the bar shows empty and the divisions below have a divisor of at least 1.
  value = std::min(value, maximum);
  if (maximum <= 0) maximum = 1;
  const float v = static_cast<float>(value), m = static_cast<float>(maximum);
  if (mode == 1 || mode == 2)
    fillWidth = v * width / m;
  else if (mode != 3)
    fillHeight = v * height / m;
}

void SProgressBar::SetValue(int32_t v) {
  if (v == value) return;
  value = std::max(v, 0);
  Update();
}

void SProgressBar::SetMax(int32_t m) {
  if (m == maximum) return;
  maximum = m;
  Update();
}

void SProgressBar::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                                 int selected) {
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
  DrawFill(layers, parentX + x, parentY + y, layer);
}

void SProgressBar::DrawFill(UISpriteLayer* layers, float left, float top, int layer) {
  switch (mode) {
    case 1:
    case 2:
      if (mode == 2 && NamesSet()) crop.width = std::trunc(fillWidth / g_UIScaleX);
      Place(fillSprite, left + 2, top + 2, fillWidth, height - 4, layer);
      break;
    case 3: {
      const float w = entryW;
      int m = 0;
      if (w > 0 && value > 0 && maximum > 0) {
        const float shown = static_cast<float>(std::min(value, maximum)) / static_cast<float>(maximum);
        // With w 100, margin 10 and a value of 50 out of 200 this is 80 * 0.25 + 10 + 0.5, cut to
        // 30. The clamp keeps at least 1 for a value above 0.
        m = static_cast<int>((w - 2 * margin) * shown + margin + 0.5f);
        m = std::clamp(m, 1, static_cast<int>(w));
      }
      if (m == 0 || !NamesSet()) return;
      crop.width = static_cast<float>(m);
      Place(fillSprite, left, top, static_cast<float>(m) * width / w, height, layer);
      break;
    }
    default:
      if (NamesSet()) {
        crop.height = std::trunc(fillHeight / g_UIScaleY);
        // The crop skips the empty upper part, so the picture stays still while the fill rises:
        // height 40 with a fill of 10 at scale 1 starts 30 below entryY.
        crop.y = std::trunc((height - fillHeight) / g_UIScaleY + entryY);
      }
      Place(fillSprite, left, top + height - fillHeight, width, fillHeight, layer);
      break;
  }
  if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &fillSprite, layer);
}

// A null bar or an index outside 0 to 639 changes nothing. The set index is stored negated, and
// the frame sprite is blanked so that the fill alone shows.
void UseTextureSet(SProgressBar* bar, int32_t setIndex, float width, float margin) {
  if (bar == nullptr || setIndex < 0 || setIndex >= kSetCount) return;
  bar->mode = 3;
  bar->margin = margin;
  bar->fillSprite.textureIndex = -setIndex;
  bar->fillSprite.setEntry = 0;
  bar->fillSprite.color = 0xFFFFFFFF;
  bar->entryW = width;
  bar->crop = SetEntryRect{bar->entryX, bar->entryY, width, bar->entryH};
  bar->sprite.textureIndex = -2;
  bar->sprite.color = 0;
  bar->Update();
}
