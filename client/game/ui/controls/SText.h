#pragma once
// The label: one line of text in up to four text layers, aligned in its rectangle, with an
// optional background and drop shadow, and an optional digit grouping that shows large
// numbers with thousands commas, each group in its own colour. Its first text layer can be
// made multi-line: the text then wraps at the label's width.
#include <memory>
#include <string>
#include <string_view>

#include "game/render/KNFont2.h"
#include "game/ui/SControl.h"

class MultiLineText;

class SText : public SControl {
public:
  SText(int32_t textureIndex, const char* text, uint32_t textColor, float x, float y,
        float width, float height, uint8_t hasBackground, uint32_t backgroundColor,
        int32_t textStyle, int32_t alignment);
  ~SText() override;

  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  // Shows the text with every '_' as a blank; null or " " clears the label.
  virtual void SetText(const char* text, int slashedZero = 0);
  void SetText(const std::string& text, int slashedZero = 0) { SetText(text.c_str(), slashedZero); }
  // Stores the colour (after the brightness rule) without rendering again.
  virtual void SetTextColor(uint32_t color);
  virtual const char* GetText() const { return textLayers[0].caption; }
  virtual void SetTextStyle(int32_t style);
  uint32_t TextColor() const { return textLayers[0].color; }
  // Makes the first text layer multi-line; set the size before the text, which wraps at it.
  void SetMultiLine();
  const MultiLineText* Lines() const { return multiLine_.get(); }

  KNFont2 fonts[4];
  UISpriteRecord textLayers[4];
  int32_t alignment;
  int32_t textStyle = 0;
  uint8_t hasBackground;
  uint8_t digitGrouping = 0;  // 0 none, 1 commas, 2 commas and a colour per group
  UISpriteRecord background;

protected:
  // Sets layer 0's caption and renders it, with the group layers under digitGrouping 2.
  void ShowCaption(std::string_view shown, int slashedZero);
  void ShowCaption(std::string_view shown, int slashedZero, uint32_t color);
  // The width layer 0's text has in the box, from where the alignment starts it.
  float TextRoom() const;

private:
  void SplitGroups(int slashedZero);
  float TextLeft(float left) const;
  std::unique_ptr<MultiLineText> multiLine_;
};

// "12345678" -> "12,345,678"; blanks of a digits-and-blanks text move to the front; any
// other text, and one of value 0, stays as it is.
std::string GroupDigits(std::string_view text);
