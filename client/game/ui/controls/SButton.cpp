/*
 * Turns mouse messages into button state, and that state into a texture-set entry and colour.
 * OnMouseEvent refreshes the hover first, then Press or the release branch changes the pressed
 * flag and Update picks the look. Press reports the click to the listener and afterwards checks
 * whether the button can still be reached by the mouse. Drawing goes through the panel and adds
 * the caption tip on a layer of its own.
 */
#include "game/ui/controls/SButton.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/KNScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/text/UIText.h"

namespace {

constexpr int kClickSound = 53;
constexpr uint32_t kClickInterval = 100;
constexpr uint32_t kHighlightedButton = 4628;
constexpr int kTipLayer = 28;

std::string ShownCaption(const char* text) {
  std::string copy(text, std::min<size_t>(std::strlen(text), 255));
  std::replace(copy.begin(), copy.end(), '_', ' ');
  return copy;
}

// A longer text is cut to leave room for the closing zero, which is always written.
void CopyCaption(UISpriteRecord& record, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), sizeof record.caption - 1);
  std::memcpy(record.caption, text.data(), n);
  record.caption[n] = '\0';
}

}  // namespace

SButton::SButton(int32_t textureIndex, float px, float py, float w, float h, uint32_t color,
                 int32_t sound, const char* text)
    : SPanel(textureIndex, px, py, w, h, color, 4), normalColor(color), clickSound(sound) {
  controlType = kControlButton;
  const std::string caption = text != nullptr ? ShownCaption(text) : std::string(" ");
  // A null text became a single blank above, so such a button gets neither a caption nor a tip.
  if (caption != " ") {
    if (TextOnly()) {
      captionFont = std::make_unique<KNFont2>();
      sprite.font = captionFont.get();
      CopyCaption(sprite, caption);
      RenderCaption(sprite, 0xFFFFFFFF);
    }
    SetTipText(caption.c_str());
  }
  Update();
}

void SButton::SetTipText(const char* text) {
  // An existing tip only changes its text and keeps the width it was created with; a new one is 8
  // wide per byte and starts hidden.
  if (captionTip != nullptr) {
    captionTip->SetText(text);
    return;
  }
  captionTip = new SText(-1, text, 0xFFFFFFFF, width - 10, 0, static_cast<float>(std::strlen(text)) * 8, 16, 0,
                         0xFF333333, 1, 0);
  captionTip->SetVisible(0);
}

SButton::~SButton() { delete captionTip; }

void SButton::SetCaption(const char* text) {
  const char* caption = text != nullptr ? text : "";
  if (captionTip != nullptr) captionTip->SetText(caption);
  CopyCaption(sprite, caption);
  // A text-only button created without a caption has no font yet. It is made before rendering, and
  // Update then switches the plate to the colour used with a font.
  if (TextOnly() && captionFont == nullptr) {
    captionFont = std::make_unique<KNFont2>();
    sprite.font = captionFont.get();
    Update();
  }
  if (captionFont != nullptr) RenderCaption(sprite, 0xFFFFFFFF);
}

// The first state that applies wins: disabled, selected, hovered, normal. The colour is written
// only when greyed or normal, so a selected or hovered button keeps the colour it had.
void SButton::Update() {
  if (enabled == 0) {
    sprite.setEntry = 4;
    if (greyWhenDisabled != 0) sprite.color = 0xFF7F7F7F;
  } else if (selected == 1) {
    sprite.setEntry = 3;
  } else if (hovered != 0) {
    sprite.setEntry = pressed != 0 ? 2 : 1;
  } else {
    sprite.setEntry = 0;
    sprite.color = captionFont != nullptr ? 0x01010101 : normalColor;
  }
}

void SButton::ShowCaptionTip(bool over) {
  if (captionTip == nullptr) return;
  if (captionFont != nullptr) captionFont->shadowColour = 0xFF000000;
  if (over) {
    if (captionTip->visible == 0) captionTip->SetVisible(1);
    if (sprite.textureIndex >= -2 && sprite.textureIndex <= 2) sprite.kind = 6;
  } else {
    captionTip->SetVisible(0);
    sprite.kind = 4;
  }
}

int SButton::Press() {
  if (visible == 0) return 1;
  if (hovered == 0) {
    Update();
    return 0;
  }
  pressed = 1;
  focused = 1;
  Update();
  const uint32_t now = UINow();
  // The unsigned difference stays right when the clock wraps. After a click at 1000 one at 1100 is
  // dropped and one at 1101 is reported.
  if (g_LeftPressStarted != 0 && enabled != 0 && listener != nullptr &&
      now - lastClickTime > kClickInterval) {
    if (clickSound == 1) PlaySoundIndex(kClickSound);
    lastClickTime = now;
    // The listener must not delete the button, because LetGoOutOfReach still uses it after the
    // call. The time is stored first, so a press arriving during the call is already held back.
    listener->OnControlEvent(controlID, kButtonClicked);
    LetGoOutOfReach();
  }
  return 1;
}

// A click that hides the button's panel or puts a modal box over it leaves the button where
// no release or move comes to end its press and hover: it lets go of the pointer now, or it
// would show its pressed look (the plate without its rim) when it is next drawn, until the
// pointer moves over it again.
void SButton::LetGoOutOfReach() {
  SControlContainer* container = CurrentContainer();
  if (container == nullptr || !container->CutOffFromMouse(this)) return;
  pressed = 0;
  hovered = 0;
  ShowCaptionTip(false);
  Update();
}

int SButton::OnMouseEvent(uint32_t message, uintptr_t, int px, int py) {
  if (acceptsMouse == 0) return 0;
  HoverTest(px, py);
  ShowCaptionTip(hovered != 0);
  switch (message) {
    case 512:
      if (reportsMoves != 0 && listener != nullptr)
        listener->OnControlEvent(controlID, kButtonMouseMoved);
      Update();
      return 0;
    case 513:
      return Press();
    case 514:
      if (visible == 0) return 1;
      // A release returns 1 only if the press began on this button and the pointer is still over
      // it.
      if (pressed != 0) {
        pressed = 0;
        Update();
        if (hovered != 0) return 1;
        return 0;
      }
      Update();
      return 0;
    default:
      return 0;
  }
}

void SButton::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                            int selectedRow) {
  if (controlID == kHighlightedButton) sprite.color = 0xAA000077;
  if (blink != 0) {
    // The look changes every 750 ms and repeats after six steps: entries 0, 2, 1, 2, 1, 2. It is
    // set on each draw and so overrides the entry chosen by Update.
    const uint32_t q = UINow() / 750;
    sprite.setEntry = q % 2 == 1 ? 2 : (q % 3 != 0 ? 1 : 0);
  }
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selectedRow);
  // Text-only buttons, with index -1 or -2, draw their caption themselves and are left out here.
  if (captionTip != nullptr && captionTip->visible != 0 &&
      (sprite.textureIndex > 0 || sprite.textureIndex < -3))
    DrawCaptionTip(layers, parentX + x, parentY + y);
}

void SButton::DrawCaptionTip(UISpriteLayer* layers, float left, float top) {
  const float screen = ScreenWidth();
  // On an 800 wide screen, a button at 700 with a tip at x 90 and width 80 would reach 870. Left
  // becomes 540, so the tip ends at 710, its own x away from the edge.
  if (captionTip->x + left + captionTip->width > screen)
    left = screen - 2 * captionTip->x - captionTip->width;
  captionTip->AddToDrawList(layers, left, top, kTipLayer, 0);
}
