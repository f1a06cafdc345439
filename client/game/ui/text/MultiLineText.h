#pragma once
// The multi-line text layer of a label: its text broken into lines that fit the label's
// width, each line rendered as a text of its own and drawn one under the other. The
// renderer's single text holds a line and a half at most, so a long text (a chat balloon's
// 255 characters) needs a text a line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/render/KNFont2.h"
#include "game/ui/layout/UISpriteRecord.h"

class MultiLineText {
public:
  // `unlink` takes a record out of the draw layers it is linked into (the label's own rule).
  explicit MultiLineText(void (*unlink)(UISpriteRecord&)) : unlink_(unlink) {}
  ~MultiLineText();
  MultiLineText(const MultiLineText&) = delete;
  MultiLineText& operator=(const MultiLineText&) = delete;

  // Breaks the text into lines of at most `width` pixels and renders each, every line of
  // it: a label's text is at most 255 bytes, and a line holds one character at least.
  void SetText(std::string_view text, float width, uint32_t color, int slashedZero);
  size_t LineCount() const { return lines_.size(); }
  std::string Line(size_t i) const { return lines_[i]->record.caption; }
  // The height the lines take, one line's height apart.
  float Height() const;
  // Every line's tint, as the label's SetTextColor gives it: `color`, drawn dimmed as `shown`.
  void SetColor(uint32_t color, uint32_t shown);
  // Links the lines into the draw layer, the first one's top-left at (left, top), in the
  // label's text kind.
  void AddToDrawList(UISpriteLayer* layers, float left, float top, float width, int layer, int kind);

private:
  struct TextLine {
    KNFont2 font;
    UISpriteRecord record;
  };
  void Clear();
  void (*unlink_)(UISpriteRecord&);
  std::vector<std::unique_ptr<TextLine>> lines_;
};
