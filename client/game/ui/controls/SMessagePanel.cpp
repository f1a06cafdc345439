/*
 * Shows a timed notice. SetText stores the text, starts the clock and has Layout size the bar, but
 * it does not make the bar visible; that is left to Show. The draw call checks the clock, so a
 * notice expires only when it is drawn.
 */
#include "game/ui/controls/SMessagePanel.h"

#include <algorithm>
#include <string>

#include "game/core/net/PlaySoundIndex.h"
#include "game/render/RenderDevice.h"
#include "game/ui/UIContext.h"
#include "game/ui/text/UIText.h"

namespace {

constexpr int kNoticeSound = 33;

SPanel* NewCap(float px, float h, int32_t texture) {
  return new SPanel(texture, px, 0, 11, h, 0xAAFFFFFF, 4);
}

}  // namespace

SMessagePanel::SMessagePanel(float px, float py, float w, float h)
    : SPanel(-45, px, py, w, h, 0xAAFFFFFF, 4),
      label(new SText(-2, "Message Panel", 0xFFFFFFFF, 20, 1, w - 52, h - 2, 1, 0, 1, 1)),
      leftCap(NewCap(-11, h, -503)),
      rightCap(NewCap(w, h, -504)),
      showTime(UINow()) {
  sprite.textureIndex = -502;
  controlType = kControlMessagePanel;
  controlID = 5638;
  AddChild(leftCap);
  AddChild(rightCap);
  AddChild(label);
}

void SMessagePanel::SetText(std::string_view text, int32_t ms) {
  duration = ms;
  showTime = UINow();
  label->SetText(std::string(text));
  Layout();
}

void SMessagePanel::Show(int flag, int withSound) {
  visible = flag;
  if (flag == 0) StopDrag();
  if (flag != 0 && withSound == 1) PlaySoundIndex(kNoticeSound);
}

void SMessagePanel::Layout() {
  const float s = g_UIScale;
  const float cap = leftCap != nullptr ? leftCap->width : 11 * s;
  const float inset = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->viewInsetWidth) : 0.0f;
  const float usable = ScreenWidth() - inset;
  const float textWidth = CaptionWidth(label->textLayers[0]);
  // The text needs 26 units on each side, and the caps lie outside the width. At scale 1 on 1024
  // usable pixels with caps of 11, a text of 500 gives width 552 and x 236; one of 1200 is held to
  // 1002, at x 11.
  width = std::min(usable - 2 * cap, std::max(480 * s, textWidth + 52 * s));
  label->x = 26 * s;
  label->width = width - 52 * s;
  if (rightCap != nullptr) rightCap->x = width;
  x = std::max(cap, std::min(usable - cap - width, (usable - width) / 2));
}

void SMessagePanel::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                                  int selected) {
  // Hiding makes no sound despite the 1, since Show plays it only for a nonzero flag.
  if (duration != 0 && UINow() - showTime > static_cast<uint32_t>(duration)) Show(0, 1);
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
}
