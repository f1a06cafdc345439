#pragma once
// The push button: its texture-set entry shows its state (normal, hover, pressed, selected,
// disabled); an optional caption tip shows while hovered, and a text-only button draws its
// caption over a plain rectangle. A click is reported at most once per 100 ms.
#include <memory>

#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

class SButton : public SPanel {
public:
  SButton(int32_t textureIndex, float x, float y, float width, float height,
          uint32_t normalColor, int32_t clickSound, const char* caption);
  ~SButton() override;

  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void Update() override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  virtual void SetCaption(const char* text);
  virtual void SetSelected(int flag) { selected = flag; }
  // Selects or clears the button and shows it at once: its look otherwise follows at the
  // pointer's next pass over the HUD, which may be long in coming when a key or the game
  // switched it.
  void ShowSelected(int flag) {
    SetSelected(flag);
    Update();
  }
  // The hover tip's text; a button without a tip gets one.
  void SetTipText(const char* text);

  int32_t reportsMoves = 0;
  int32_t selected = 0;
  uint8_t blink = 0;
  SText* captionTip = nullptr;  // owned
  int32_t pressed = 0;
  int32_t greyWhenDisabled = 0;
  uint32_t normalColor;
  int32_t clickSound;
  uint32_t lastClickTime = 0;
  std::unique_ptr<KNFont2> captionFont;  // text-only buttons

private:
  bool TextOnly() const { return sprite.textureIndex == -1 || sprite.textureIndex == -2; }
  void ShowCaptionTip(bool hovered);
  int Press();
  void LetGoOutOfReach();
  void DrawCaptionTip(UISpriteLayer* layers, float left, float top);
};

// A bare control without behaviour: it hears nothing and draws nothing.
class SButtonBox : public SControl {
public:
  using SControl::SControl;
  void SetEventListener(IEventListener*) override {}
  void AddToDrawList(UISpriteLayer*, float, float, int, int) override {}
};
