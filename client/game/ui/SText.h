/*
 * Holds the state of a text label and of an edit line built on it. The label's text is set through
 * SetText, while the edit line has a separate editText that GetText does not return.
 */
#pragma once
// Stand-ins for the text label and the edit line.
#include <string>
#include <string_view>

#include "game/ui/SControl.h"

class SText : public SControl {
public:
  SText(int32_t textureIndex, const char* text, uint32_t textColor, float x, float y,
        float width, float height, uint8_t hasBackground, uint32_t backgroundColor,
        int32_t textStyle, int32_t alignment);

  // Shows the text with every '_' as a blank.
  virtual void SetText(std::string_view text, int slashedZero = 0);
  // The pointer leads into text and is valid only until text is next changed or the label is
  // destroyed.
  virtual const char* GetText() const { return text.c_str(); }

  std::string text;
  uint32_t textColor;
  uint8_t hasBackground;
  uint32_t backgroundColor;
  int32_t textStyle, alignment;
};

class SEditableText : public SText {
public:
  SEditableText(int32_t textureIndex, const char* text, int32_t maxLength, int32_t password,
                uint32_t textColor, float x, float y, float width, float height,
                uint8_t hasBackground, uint32_t backgroundColor, int32_t textStyle,
                int32_t alignment);

  int32_t maxLength;
  int32_t password;
  std::string editText;
};
