/*
 * Turns one string into a stack of separately rendered lines. SetText drops the old lines, lets
 * WrapText cut the string by measured width and renders each piece into a font and record of its
 * own. Later calls measure, tint or link those same records. The draw layers then refer to memory
 * owned here, so Clear, which also runs on destruction, unlinks each record before freeing it.
 */
#include "game/ui/text/MultiLineText.h"

#include <algorithm>
#include <cstring>

#include "game/ui/controls/SPanel.h"
#include "game/ui/text/TextWrap.h"
#include "game/ui/text/UIText.h"

namespace {

// Without a text renderer (no device yet) a character is taken as 6 pixels wide, the width
// the chat balloon's size rule counts with.
constexpr float kEstimatedCharacterWidth = 6.0f;

float Measure(std::string_view text) {
  const int measured = MeasureTextWidth(text);
  // The estimate counts bytes: 10 bytes give 60 pixels.
  return measured >= 0 ? static_cast<float>(measured) : kEstimatedCharacterWidth * static_cast<float>(text.size());
}

}  // namespace

MultiLineText::~MultiLineText() { Clear(); }

void MultiLineText::Clear() {
  for (auto& line : lines_) unlink_(line->record);
  lines_.clear();
}

void MultiLineText::SetText(std::string_view text, float width, uint32_t color, int slashedZero) {
  Clear();
  for (const std::string& shown : WrapText(text, width, KNFont2::kLineBytes, Measure)) {
    auto line = std::make_unique<TextLine>();
    line->record.Set(1, -1, 0, 0, 0, 0, color);
    line->record.font = &line->font;
    std::memcpy(line->record.caption, shown.data(), std::min(shown.size(), sizeof line->record.caption - 1));
    RenderCaption(line->record, color, slashedZero);
    lines_.push_back(std::move(line));
  }
}

float MultiLineText::Height() const {
  if (lines_.empty()) return 0;
  // Each line but the last is followed by a one-pixel gap: 3 lines of 12 take 3 * 13 - 1 = 38.
  return static_cast<float>(lines_.size()) * (TextLineHeight(lines_[0]->record) + 1) - 1;
}

void MultiLineText::SetColor(uint32_t color, uint32_t shown) {
  for (auto& line : lines_) line->font.Tint(color, shown);
}

void MultiLineText::AddToDrawList(UISpriteLayer* layers, float left, float top, float width, int layer, int kind) {
  float y = top;
  for (auto& line : lines_) {
    UISpriteRecord& record = line->record;
    record.kind = kind;
    record.x = left, record.y = y;
    record.width = width, record.height = TextLineHeight(record);
    record.linkedLayer = layer;
    // A line off the screen is not linked, but y still moves on, so the lines below keep their
    // places.
    if (RectOnScreen(record.x, record.y, width, record.height) && layer < kDrawLayerCount)
      AppendSpriteToLayer(layers, &record, layer);
    y += record.height + 1;
  }
}
