/*
 * Fills the label and the edit line with their starting text, showing each '_' as a blank. A start
 * of one blank means no text. The edit line hands its base a null text and keeps its own start in
 * editText, so the label part stays empty.
 */
#include "game/ui/SText.h"

#include <algorithm>

SText::SText(int32_t, const char* initial, uint32_t color, float px, float py, float w, float h,
             uint8_t background, uint32_t backgroundColour, int32_t style, int32_t align)
    : SControl(px, py, w, h),
      textColor(color),
      hasBackground(background),
      backgroundColor(backgroundColour),
      textStyle(style),
      alignment(align) {
  controlType = kControlText;
  if (initial != nullptr && std::string_view(initial) != " ") SetText(initial);
}

void SText::SetText(std::string_view shown, int) {
  text.assign(shown);
  std::replace(text.begin(), text.end(), '_', ' ');
}

SEditableText::SEditableText(int32_t textureIndex, const char* initial, int32_t maximum,
                             int32_t isPassword, uint32_t color, float px, float py, float w,
                             float h, uint8_t background, uint32_t backgroundColour,
                             int32_t style, int32_t align)
    : SText(textureIndex, nullptr, color, px, py, w, h, background, backgroundColour, style,
            align),
      maxLength(maximum),
      password(isPassword) {
  controlType = kControlEditableText;
  std::string start = initial != nullptr ? initial : "";
  std::replace(start.begin(), start.end(), '_', ' ');
  // The test follows the replacement, so "_" counts as empty here too. A negative maxLength is
  // taken as 0, and "ab_cd" with a maxLength of 3 becomes "ab ".
  if (start != " ") editText = start.substr(0, static_cast<size_t>(std::max(0, maxLength)));
}
