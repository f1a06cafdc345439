/*
 * Turns gold amounts, remaining minutes and result codes into display text, reads typed amounts
 * back, and builds the small controls the trading windows are made of. The builders allocate a
 * control, link it to its parent and return the pointer so that the window can update it later;
 * clickable ones also get an id and a listener. The number box filters characters before its base
 * class sees them and then calls its owner, which can read the text back with ParseGoldAmount. No
 * state is kept between calls apart from that callback.
 */
#include "game/windows/trading/TradingHelpers.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"
#include "game/windows/TimedNotice.h"

namespace {

constexpr int32_t kNoticeMs = 3000;
constexpr uint32_t kCaptionColour = 0xFFE8DCC0, kWhite = 0xFFFFFFFF;
constexpr int32_t kWindowLayer = 26;

}  // namespace

// ParseGoldAmount skips the dots written here, so amounts from 0 to kMaxGoldAmount survive the
// round trip; a negative one does not, because the minus sign is refused there.
void FormatGold(char (&out)[32], int64_t value) {
  // The magnitude as unsigned, so that the most negative value has one too.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // The largest magnitude has 19 digits. With six dots, a sign and the terminator that makes 27
  // characters, so out has room as well.
  char digits[24];
  const int count = std::snprintf(digits, sizeof digits, "%" PRIu64, magnitude);
  size_t at = 0;
  if (value < 0) out[at++] = '-';
  for (int i = 0; i < count; ++i) {
    // A dot goes in wherever the digits still to come are a multiple of three: for 1234567 before
    // i = 1 (six left) and i = 4 (three left).
    if (i > 0 && (count - i) % 3 == 0) out[at++] = '.';
    out[at++] = digits[i];
  }
  out[at] = '\0';
}

// Separators are skipped wherever they stand, so "1.2" reads as 12 and not as a fraction. Text
// made of separators alone gives -1, while "0" gives 0.
int32_t ParseGoldAmount(const char* text) {
  if (text == nullptr) return -1;
  int64_t value = 0;
  bool digit = false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '.' || *c == ',' || *c == ' ') continue;
    if (*c < '0' || *c > '9') return -1;
    value = value * 10 + (*c - '0');
    // Tested after each digit, so value never gets beyond about 20 billion before the return and
    // cannot overflow. The limit also fits the int32_t result.
    if (value > kMaxGoldAmount) return -1;
    digit = true;
  }
  return digit ? static_cast<int32_t>(value) : -1;
}

// Because the parts are rounded separately, small totals pay at least 2: a total of 1 costs 1 + 1.
// For 1001 it is 41 + 26 = 67.
int64_t AuctionFee(int64_t total) {
  if (total <= 0) return 0;
  // 4 % and 2.5 % rounded up, as 1/25 and 1/40: no product, so any total has its fee.
  const auto up = [total](int64_t divisor) { return total / divisor + (total % divisor != 0 ? 1 : 0); };
  return up(25) + up(40);
}

// The largest unit is tested first and the remainder below the second unit is dropped: 1530
// minutes give "1d 1h", without the last 30 minutes.
void FormatTimeLeft(int32_t minutes, char* out, size_t size) {
  if (minutes < 1) std::snprintf(out, size, "< 1m");
  else if (minutes >= 1440) std::snprintf(out, size, "%dd %dh", minutes / 1440, minutes / 60 % 24);
  else if (minutes >= 60) std::snprintf(out, size, "%dh %dm", minutes / 60, minutes % 60);
  else std::snprintf(out, size, "%dm", minutes);
}

const char* AuctionResultText(int32_t code) {
  // The position is the code, so 3 is "Gold insuficiente."; a text inserted in the middle would
  // shift the meaning of the codes after it.
  static constexpr const char* kTexts[] = {
      "Pronto.",
      "Leilão indisponível no momento. Nada foi alterado.",
      "Quantidade ou preço inválido.",
      "Gold insuficiente.",
      "Este item não é negociável.",
      "Esta ordem não está mais disponível.",
      "O preço desta ordem mudou.",
      "Esta ordem não é sua.",
      "Você já tem o máximo de ordens abertas.",
      "Sem espaço no inventário ou gold acima do limite.",
      "Aguarde a operação anterior terminar.",
      "Feche a troca para usar o leilão.",
      "Você não pode comprar a sua própria ordem.",
      "Não há nada para retirar.",
      "Fale com o Leiloeiro em Velmora para usar o leilão.",
  };
  if (code < 0 || code >= static_cast<int32_t>(std::size(kTexts))) return "Não foi possível concluir a operação.";
  return kTexts[code];
}

void ShowWindowNotice(const char* text) { ShowTimedNotice(text, kNoticeMs); }

// The caption is a label that takes no mouse, so a click on the text reaches the button beneath.
// Note the argument order: x stands before the parent, y after the texture set.
SButton* AddCaptionedButton(IEventListener* listener, float x, SControl* parent, int32_t textureSet, float y,
                            float w, float h, const char* caption, uint32_t controlId, SText** captionOut) {
  SText* label = nullptr;
  if (caption != nullptr) {
    // Linked before the button, so drawn over it.
    label = AddLabel(parent, x, y + 2, w, h - 2, kCaptionColour, 1, caption);
  }
  // Written without a caption too, so the caller never keeps a stale pointer.
  if (captionOut != nullptr) *captionOut = label;
  auto* button = new SButton(SetTextureArgument(textureSet), x, y, w, h, kWhite, 1, nullptr);
  button->greyWhenDisabled = 1;
  button->SetControlID(controlId);
  button->SetEventListener(listener);
  parent->AddChild(button);
  return button;
}

void PlaceTradingWindow(SControl* window) {
  // The render device reserves no margins here: the free area is the whole back buffer.
  const float freeWidth = ScreenWidth(), freeHeight = ScreenHeight();
  // On a 1024 x 768 screen a 492 x 420 window lands at (266, 139.2). The clamp keeps the top left
  // corner visible when the window is larger than the screen.
  window->SetPos(std::max(0.0f, (freeWidth - window->width) * 0.5f), std::max(0.0f, (freeHeight - window->height) * 0.4f));
}

// A missing set (-1) has to become -2 here; passed on unchanged it would mean set 1.
int32_t SetTextureArgument(int set) { return set > 0 ? -set : -2; }

SPanel* AddTradingWindow(SControlContainer* container, float w, float h) {
  auto* window = new SPanel(-2, 0, 0, w, h, 0, 0);
  window->draggable = 1;
  window->fixedPlacement = 1;
  window->drawLayer = kWindowLayer;
  container->AddControl(window);
  return window;
}

SText* AddLabel(SControl* parent, float x, float y, float w, float h, uint32_t colour, int32_t alignment, const char* text) {
  auto* label = new SText(-2, text, colour, x, y, w, h, 0, 0, 1, alignment);
  label->acceptsMouse = 0;
  parent->AddChild(label);
  return label;
}

SButton* AddCloseButton(IEventListener* listener, SControl* parent, int32_t textureSet, float x, float y, uint32_t id) {
  auto* close = new SButton(SetTextureArgument(textureSet), x, y, 17, 17, kWhite, 1, nullptr);
  close->SetControlID(id);
  close->SetEventListener(listener);
  parent->AddChild(close);
  return close;
}

NumberEdit* AddNumberBox(SControl* parent, IEventListener* listener, uint32_t id, float x, float y) {
  // Ten characters are just enough for kMaxGoldAmount. Larger ten-digit entries can still be typed
  // and are refused by ParseGoldAmount.
  auto* box = new NumberEdit(-2, "", 10, 0, kCaptionColour, x, y, 104, 16, 0, 0, 1, 0);
  box->SetControlID(id);
  box->SetEventListener(listener);
  parent->AddChild(box);
  return box;
}

int NumberEdit::OnCharEvent(int character, intptr_t lParam) {
  if (focused == 0) return 0;
  const bool control = character == 8 || character == 9 || character == 13 || character == 27;
  if (!control && (character < '0' || character > '9')) return 1;
  // The base class edits the text first, so onEdited already sees the new content.
  const int handled = SEditableText::OnCharEvent(character, lParam);
  if (character != 13 && character != 9 && onEdited) onEdited();
  return handled;
}
