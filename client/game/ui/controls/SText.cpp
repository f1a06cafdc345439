/*
 * Turns a string into rendered text layers and places them in the label's rectangle. SetText
 * cleans the string and may group its digits, then ShowCaption stores it in layer 0 and renders
 * it, either as one line, as wrapped lines, or split by colour over four layers. AddToDrawList
 * only positions what was rendered before, so text, width and multi-line mode matter at the time
 * the text is set. The layers' records and fonts live inside the label, which unlinks the records
 * when destroyed.
 */
#include "game/ui/controls/SText.h"

#include <algorithm>
#include <cstring>

#include "game/ui/UIContext.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/text/MultiLineText.h"
#include "game/ui/text/UIText.h"

namespace {

// SetCaption puts the terminator after at most this many bytes, so a record's caption needs room
// for 256.
constexpr size_t kCaptionLimit = 255;
// A multi-line layer's lines keep 8 pixels free on the left (as alignment 0 places a
// line) and 4 on the right.
constexpr float kMultiLineMargins = 12;
constexpr uint32_t kGroupColors[4] = {0xFFDDFFDD, 0xFF88FF88, 0xFFFFFF66, 0xFFFFFFFF};

// The text as a label shows it: '_' as a blank, at most 255 bytes.
std::string Shown(const char* text) {
  std::string copy(text, std::min(std::strlen(text), kCaptionLimit));
  std::replace(copy.begin(), copy.end(), '_', ' ');
  return copy;
}

void SetCaption(UISpriteRecord& record, std::string_view text) {
  const size_t n = std::min(text.size(), kCaptionLimit);
  std::memcpy(record.caption, text.data(), n);
  record.caption[n] = '\0';
}

}  // namespace

std::string GroupDigits(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789 ") != std::string_view::npos)
    return std::string(text);
  const size_t first = text.find_first_not_of(' ');
  const size_t digitsEnd = first == std::string_view::npos ? first : text.find(' ', first);
  const std::string_view leading = first == std::string_view::npos
                                       ? std::string_view{}
                                       : text.substr(first, digitsEnd - first);
  // The first run of digits decides: if it is missing or all zeros, the text is returned
  // unchanged, so "0 500" stays as it is.
  if (leading.find_first_not_of('0') == std::string_view::npos) return std::string(text);
  std::string digits, grouped;
  for (char c : text)
    if (c != ' ') digits += c;
  // The blanks are counted and put in front: " 12 345" becomes "  12,345".
  grouped.assign(text.size() - digits.size(), ' ');
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of 3: for 1234567 before the digits at
    // index 1 (6 left) and 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped.substr(0, kCaptionLimit);
}

SText::SText(int32_t textureIndex, const char* text, uint32_t textColor, float px, float py,
             float w, float h, uint8_t withBackground, uint32_t backgroundColor, int32_t style,
             int32_t align)
    : SControl(px, py, w, h), alignment(align), hasBackground(withBackground) {
  for (int i = 0; i < 4; ++i) {
    textLayers[i].Set(0, textureIndex, 0, 0, 0, 0, textColor);
    textLayers[i].font = &fonts[i];
  }
  background.Set(4, textureIndex, 0, 0, 0, 0, backgroundColor);
  controlType = kControlText;
  // The style sets the kind and textures before any text is rendered. Virtual calls made in a
  // constructor run this class's versions, even for a derived label.
  SetTextStyle(style);
  if (text != nullptr && text[0] != '\0' && std::strcmp(text, " ") != 0) SetText(text);
}

SText::~SText() {
  UnlinkFromCurrentLayers(background);
  for (UISpriteRecord& record : textLayers) UnlinkFromCurrentLayers(record);
}

void SText::SetText(const char* text, int slashedZero) {
  const std::string copy = text != nullptr ? Shown(text) : std::string();
  // A lone "_" has become a blank by now, so it clears the label as well.
  if (text == nullptr || copy == " ") {
    ShowCaption("", slashedZero);
    return;
  }
  // Rendering is skipped for text already shown, so setting the same text after a size change does
  // not wrap it anew. Under digit grouping the caption differs from the input, so it is not
  // compared.
  if (copy == GetText() && digitGrouping == 0) return;
  ShowCaption(digitGrouping != 0 ? GroupDigits(copy) : copy, slashedZero);
}

void SText::ShowCaption(std::string_view shown, int slashedZero) {
  ShowCaption(shown, slashedZero, textLayers[0].color);
}

void SText::SetMultiLine() {
  // The new object holds no lines until ShowCaption fills it. Call this before the text is set,
  // since SetText skips a caption that is already there.
  if (multiLine_ == nullptr) multiLine_ = std::make_unique<MultiLineText>(&SControl::UnlinkFromCurrentLayers);
}

void SText::ShowCaption(std::string_view shown, int slashedZero, uint32_t color) {
  // Layer 0 gets the caption in multi-line mode too, because GetText reads it from there.
  SetCaption(textLayers[0], shown);
  if (multiLine_ != nullptr) {
    multiLine_->SetText(GetText(), width - kMultiLineMargins * g_UIScaleX, color, slashedZero);
    return;
  }
  RenderCaption(textLayers[0], color, slashedZero);
  if (digitGrouping == 2) SplitGroups(slashedZero);
}

// Gives each layer a string of full length with blanks in place of the other groups. "1,234,567"
// puts "1" in layer 0, ",234" in layer 1 and ",567" in layer 2, and leaves layer 3 blank; from the
// third comma on, everything goes to layer 3. Afterwards GetText returns only layer 0's share.
void SText::SplitGroups(int slashedZero) {
  const std::string result = GetText();
  std::string captions[4];
  int commas = 0;
  for (char c : result) {
    if (c == ',') ++commas;
    const int owner = std::min(commas, 3);
    for (int i = 0; i < 4; ++i) captions[i] += i == owner ? c : ' ';
  }
  for (int i = 0; i < 4; ++i) {
    SetCaption(textLayers[i], captions[i]);
    RenderCaption(textLayers[i], kGroupColors[i], slashedZero);
  }
}

void SText::SetTextColor(uint32_t color) {
  textLayers[0].color = ApplyBrightness(color);
  // Only layer 0's font is tinted, so the group layers keep the colours SplitGroups gave them.
  fonts[0].Tint(color, textLayers[0].color);
  if (multiLine_ != nullptr) multiLine_->SetColor(color, textLayers[0].color);
}

void SText::SetTextStyle(int32_t style) {
  textStyle = style;
  // Any other style is stored but leaves the records as they were.
  if (style < 0 || style > 2) return;
  for (UISpriteRecord& record : textLayers) record.kind = style == 0 ? 0 : 1;
  if (style != 2) return;
  for (int i = 1; i < 4; ++i) textLayers[i].textureIndex = -2;
  background.textureIndex = -2;
}

float SText::TextLeft(float left) const {
  switch (alignment) {
    case 1:
      return left + (width - CaptionWidth(textLayers[0])) / 2;
    case 2:
      // The width is reckoned as 8 units per byte plus a margin of 8, not measured: 4 bytes in a
      // label 200 wide at scale 1 start at 160. Alignment 5 uses the measured width.
      return left + width -
             (static_cast<float>(std::strlen(textLayers[0].caption)) * 8 + 8) * g_UIScaleX;
    case 3:
      return left + 2 * g_UIScaleX;
    case 4:
      return left + 8 * g_UIScaleX + 104;
    case 5:
      return left + width - CaptionWidth(textLayers[0]);
    default:
      return left + 8 * g_UIScaleX;
  }
}

float SText::TextRoom() const {
  switch (alignment) {
    case 1:
    case 5:
      return width;
    case 2:  // right-aligned, 8 units in from the right edge
      return width - 8 * g_UIScaleX;
    default:  // a margin on the left, which TextLeft adds
      // A left edge of 0 makes TextLeft return the bare margin: alignment 4 at scale 1 with width
      // 200 leaves 200 - 112 = 88.
      return width - TextLeft(0);
  }
}

void SText::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int) {
  // textStyle is a public field, so a value written to it directly takes effect at the next draw.
  SetTextStyle(textStyle);
  const float left = parentX + x, top = parentY + y;
  if (hasBackground == 1) {
    background.x = left, background.y = top;
    background.width = width, background.height = height;
    background.linkedLayer = layer;
    // With a background, a label off the screen stops here and its text is not appended either.
    if (!RectOnScreen(left, top, width, height)) return;
    if (layer < kDrawLayerCount) AppendSpriteToLayer(layers, &background, layer);
  }
  if (multiLine_ != nullptr) {
    multiLine_->AddToDrawList(layers, TextLeft(left), top + (height - multiLine_->Height()) / 2, width, layer,
                              textLayers[0].kind);
    return;
  }
  float lefts[4];
  lefts[0] = TextLeft(left);
  // With a common start, the blanks from SplitGroups hold the places of the other groups.
  std::fill(lefts + 1, lefts + 4, lefts[0]);
  if (digitGrouping == 2 && alignment == 1) {
    const float w1 = CaptionWidth(textLayers[1]), w2 = CaptionWidth(textLayers[2]),
                w3 = CaptionWidth(textLayers[3]);
    lefts[0] = left + (width - (w1 + w2 + w3)) / 2;
    // Each layer starts half the previous group's width further on, in whole pixels. With width
    // 200 and w1, w2, w3 of 40, 30, 30 the offsets are 50, 70, 85 and 100.
    lefts[1] = lefts[0] + static_cast<float>(static_cast<int>(w1 / 2));
    lefts[2] = lefts[1] + static_cast<float>(static_cast<int>(w2 / 2));
    lefts[3] = lefts[2] + static_cast<float>(static_cast<int>(w3 / 2));
  }
  const float textTop = top + (height - TextLineHeight(textLayers[0])) / 2;
  const int count = digitGrouping == 2 ? 4 : 1;
  const float groupTop = top + (height - static_cast<float>(g_TextFontHeight)) / 2;
  for (int i = 0; i < count; ++i) {
    UISpriteRecord& record = textLayers[i];
    record.x = lefts[i], record.y = i == 0 ? textTop : groupTop;
    record.width = width, record.height = height;
    record.linkedLayer = layer;
    if (RectOnScreen(record.x, record.y, width, height) && layer < kDrawLayerCount)
      AppendSpriteToLayer(layers, &record, layer);
  }
}
