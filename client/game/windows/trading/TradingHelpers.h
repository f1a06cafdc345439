#pragma once
// What the auction window, its dialog and the platinum exchange share: gold amounts shown
// and typed the same way, the server's result codes as texts, refusals in the notice bar,
// captioned buttons, the window placement and the digits-only number box.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/ui/controls/SEditableText.h"

class IEventListener;
class SButton;
class SControl;
class SControlContainer;
class SPanel;
class SText;

// The most a player may type or trade at once, in gold.
inline constexpr int64_t kMaxGoldAmount = 2000000000;

// "1.234.567"; a negative value gets a minus sign before its magnitude.
void FormatGold(char (&out)[32], int64_t value);
// Digits with ".", "," and blanks skipped; -1 for null, no digit, any other character or a
// value above kMaxGoldAmount.
int32_t ParseGoldAmount(const char* text);
// 4 % and 2.5 % of the total, each rounded up on its own; 0 for a total of 0 or less.
int64_t AuctionFee(int64_t total);
// "< 1m", "%dd %dh", "%dh %dm" or "%dm".
void FormatTimeLeft(int32_t minutes, char* out, size_t size);
// The text of an auction result code (0..14, anything else the general failure).
const char* AuctionResultText(int32_t code);
// The text in the current scene's notice bar for 3000 ms, with its sound.
void ShowWindowNotice(const char* text);
// A button on the framed set with its caption in an SText over it (returned through
// captionOut, null without a caption); both are added to the parent.
SButton* AddCaptionedButton(IEventListener* listener, float x, SControl* parent, int32_t textureSet, float y,
                            float w, float h, const char* caption, uint32_t controlId, SText** captionOut);

// The top-level window's place in the free area: centred across, two fifths down.
void PlaceTradingWindow(SControl* window);
// A hidden-to-be window of the given size, draggable by its title band, on the windows'
// draw layer, added to the container.
SPanel* AddTradingWindow(SControlContainer* container, float w, float h);
// A label of text style 1 without background that takes no mouse.
SText* AddLabel(SControl* parent, float x, float y, float w, float h, uint32_t colour, int32_t alignment,
                const char* text = "");
// The 17 x 17 close button.
SButton* AddCloseButton(IEventListener* listener, SControl* parent, int32_t textureSet, float x, float y, uint32_t id);
class NumberEdit;
// A number box of at most 10 characters, 104 x 16.
NumberEdit* AddNumberBox(SControl* parent, IEventListener* listener, uint32_t id, float x, float y);
// The UI texture-set argument of a control for a set number: -set, or no texture (-2).
int32_t SetTextureArgument(int set);

// A box that takes digits and the control keys Backspace, Tab, Enter and Esc while it has
// the focus; every other character is swallowed. After a key other than Enter and Tab it
// tells its owner through onEdited.
class NumberEdit : public SEditableText {
public:
  using SEditableText::SEditableText;
  int OnCharEvent(int character, intptr_t lParam) override;
  std::function<void()> onEdited;
};
