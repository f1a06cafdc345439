#pragma once
// The single-line input: a bounded edit buffer, password display, a blinking caret, and
// the keys it reports to its listener. In the field scene it also switches the chat
// channel from the prefixes typed at the start of the line. A line too long to show whole
// shows its end, as much of it as fits, with the caret after it.
#include <string>

#include "game/ui/controls/SText.h"

class SEditableText : public SText {
public:
  SEditableText(int32_t textureIndex, const char* text, int32_t maxLength, int32_t password,
                uint32_t textColor, float x, float y, float width, float height,
                uint8_t hasBackground, uint32_t backgroundColor, int32_t textStyle,
                int32_t alignment);

  // A press inside takes the focus.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  int OnKeyDownEvent(int key) override;
  int OnKeyUpEvent(int key) override;
  int OnCharEvent(int character, intptr_t lParam) override;
  // Shows the buffer (or one bullet per byte for a password) in white: the whole of it while
  // it fits the box with the caret after it, else its last letters that do.
  void Update() override;
  // Adds or removes the caret while focused, then draws as a label.
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  virtual const char* GetEditText() const { return editText; }
  virtual void SetEditText(const char* text);

  char editText[256] = {};
  uint32_t maxLength;
  int32_t password;

private:
  size_t Limit() const;
  std::string shownText_;  // the caption without the caret
  float fittedRoom_;       // the room shownText_ was fitted to
  int Report(int code);
  void Backspace();
  void Append(char c);
};
