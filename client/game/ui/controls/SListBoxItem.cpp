/*
 * Builds list rows and draws them from the selected flag their list passes in. A row creates its
 * highlight, columns, labels and gauges in its constructor and never adds them to the control
 * tree, so the row itself must hand them a parent position when drawing and delete them in its
 * destructor. The drawing overrides put out their extra parts first and end in DrawRow, which sets
 * the style and highlight afresh at each draw.
 */
#include "game/ui/controls/SListBoxItem.h"

#include <cctype>
#include <cstring>
#include <string>

#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SListBox.h"

namespace {

constexpr int32_t kHighlightSet = 566;

// The party list shows a name only up to a "^" standing as a character of its own.
std::string PartyName(const char* name) {
  std::string text = name != nullptr ? name : "";
  for (size_t i = 0; i < text.size(); ++i) {
    // A byte from 0x80 up leads a two-byte character, so its second byte is skipped: that byte can
    // equal '^' (0x5E) without being one. "Ann^2" gives "Ann", while the pair 0x81 0x5E is kept
    // whole.
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      ++i;
      continue;
    }
    if (text[i] == '^') return text.substr(0, i);
  }
  return text;
}

// Null outside the field scene, where only the leading-digit test decides a board row's colour.
// The pointer leads into the scene's own string, so it must not outlive the scene.
const std::string* BoardHeader() {
  auto* field = dynamic_cast<KNFieldScene*>(g_CurrentScene);
  return field != nullptr ? &field->boardHeaderText : nullptr;
}

}  // namespace

SListBoxItem::SListBoxItem(const char* text, uint32_t textColor, float px, float py, float w,
                           float h, uint32_t backgroundColor, int32_t style)
    : SText(-1, text, textColor, px, py, w, h, 0, backgroundColor, style, 0),
      highlight(new SPanel(kHighlightSet, px - 2, py, w, h, 0xFFFFFFFF, 4)) {
  controlType = kControlListBoxItem;
  highlight->sprite.setEntry = 0;
}

SListBoxItem::~SListBoxItem() { delete highlight; }

void SListBoxItem::DrawRow(UISpriteLayer* layers, float parentX, float parentY, int layer,
                           int selected) {
  // A text style given to the constructor lasts past the first draw only if keepStyle is set. In
  // that case the highlight's entry is left alone too, and selection no longer switches it between
  // 0 and 2.
  if (keepStyle == 0) {
    hasBackground = 0;
    textStyle = 0;
    highlight->sprite.setEntry = selected == 1 ? 0 : 2;
  }
  SText::AddToDrawList(layers, parentX, parentY, layer, selected);
  // The list sets owner when the row is added, and a resized list is followed here at the next
  // draw. A row without an owner keeps the width it was built with.
  if (owner != nullptr) highlight->width = owner->width;
  // Recomputed at each draw so the highlight follows the row. At scale 1 a row of height 12 gets a
  // highlight 10.2 high, leaving 0.9 free above and below.
  highlight->y = y + 0.9f * g_UIScale;
  highlight->height = height - 1.8f * g_UIScale;
  highlight->AddToDrawList(layers, parentX, parentY, layer, selected);
}

void SListBoxItem::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                                 int selected) {
  DrawRow(layers, parentX, parentY, layer, selected);
}

SListBoxBoardItem::SListBoxBoardItem(const char* text, const char* c1, const char* c2,
                                     const char* c3, const char* c4)
    : SListBoxItem(text, 0xFFFFFFFF, 0, 0, 500, 12, 0x77777777, 1) {
  const std::string shown = text != nullptr ? text : "";
  const std::string* header = BoardHeader();
  // White is for the header row and for rows that start with a digit; other rows, empty ones
  // included unless the header is empty too, turn green. The cast matters because isdigit is
  // undefined for negative char values.
  const bool plain = (header != nullptr && shown == *header) ||
                     (!shown.empty() && std::isdigit(static_cast<unsigned char>(shown[0])));
  const uint32_t color = plain ? 0xFFFFFFFF : 0xFFAAFFAA;
  static const float kColumns[4][2] = {{44, 260}, {305, 79}, {385, 34}, {420, 80}};
  const char* texts[4] = {c1, c2, c3, c4};
  for (int i = 0; i < 4; ++i)
    columns[i] = new SText(-2, texts[i], color, kColumns[i][0], 0, kColumns[i][1], 16, 1,
                           0x5588FFFF, 1, 1);
}

SListBoxBoardItem::~SListBoxBoardItem() {
  for (SText* column : columns) delete column;
}

void SListBoxBoardItem::SetPos(float px, float py) {
  SControl::SetPos(px, py);
  static const float kColumnX[4] = {44, 305, 385, 420};
  // The row's own position goes into the columns here, which is why AddToDrawList draws them from
  // the parent's origin without adding x and y. The offsets must match those in the constructor.
  for (int i = 0; i < 4; ++i) columns[i]->SetPos((px + kColumnX[i]) * g_UIScale, py);
}

void SListBoxBoardItem::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY,
                                      int layer, int selected) {
  for (SText* column : columns) column->AddToDrawList(layers, parentX, parentY, layer, 0);
  DrawRow(layers, parentX, parentY, layer, selected);
}

SListBoxPartyItem::SListBoxPartyItem(const char* name, uint32_t textColor, float px, float py,
                                     float w, float h, int32_t member, int32_t second,
                                     int32_t index, int32_t hp, int32_t maxHp)
    : SListBoxItem(PartyName(name).c_str(), textColor, px, py, w, h, 0x77777777, 1),
      memberId(member),
      secondId(second),
      partyIndex(index),
      indexLabel(new SText(-1, std::to_string(index + 1).c_str(), 0xFFFFFFAA, 74, 3, 8, 12, 0,
                           0x77777777, 1, 0)),
      icon(new SPanel(-1, 66, 0, 16, 16, 0, 4)),
      hpGauge(new SProgressBar(7, hp, maxHp, 0, 15, 110, 8, 0xFFFFFFFF, 0xFFFFFFFF, 1)) {}

SListBoxPartyItem::~SListBoxPartyItem() {
  delete indexLabel;
  delete icon;
  delete hpGauge;
}

// The text is drawn in its font's colour, so the colour goes to both.
void SListBoxPartyItem::SetNameColour(uint32_t colour) {
  textLayers[0].color = colour;
  fonts[0].Tint(colour, DimTextColour(colour));
}

// The blink's white and red are drawn exactly, whatever the brightness option.
void SListBoxPartyItem::BlinkName() {
  // One cycle takes 1000 ms: a clock of 1250 leaves 250 and gives white, 1700 leaves 700 and gives
  // red.
  const uint32_t colour = UINow() % 1000 < 500 ? 0xFFFFFFFF : 0xFFFF0000;
  textLayers[0].color = colour;
  fonts[0].Tint(colour, colour);
}

void SListBoxPartyItem::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY,
                                      int layer, int selected) {
  indexLabel->AddToDrawList(layers, parentX + x, parentY + y, layer, 0);
  hpGauge->AddToDrawList(layers, parentX + x, parentY + y, layer, 0);
  if (blinkName == 1) {
    BlinkName();
    // Only the name and highlight shift while blinking; the index label and gauge above are
    // already drawn at their usual place.
    DrawRow(layers, parentX - 4, parentY - 1, layer, selected);
    return;
  }
  DrawRow(layers, parentX, parentY, layer, selected);
}

SListBoxServerItem::SListBoxServerItem(int32_t gaugeTexture, const char* name, float px,
                                       float py, float w, float h, int32_t users, uint8_t badge)
    : SListBoxItem(name, 0xFFFFFFFF, px, py, w, h, 0x77777777, 1),
      userCount(users),
      hasBadge(badge) {
  if (badge == 1) badgePanel = new SPanel(151, 128, 0, 16, 16, 0xFFFFFFFF, 4);
  uint32_t fill = 0xFFFFFFFF, frame = 0xFFFFFFFF;
  if (gaugeTexture == -1) fill = 0xFFFF0000, frame = 0xFF222222;
  if (gaugeTexture <= -2) fill = 0xFF00FF99, frame = 0xFF222222;
  // The user count stands where the party row passes hp, and 600 where it passes maxHp. A negative
  // count still builds the gauge, so the destructor needs no special case.
  userGauge = new SProgressBar(gaugeTexture, users, 600, w - 58, 6, 20, 6, fill, frame, 1);
}

SListBoxServerItem::~SListBoxServerItem() {
  delete badgePanel;
  delete userGauge;
}

void SListBoxServerItem::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY,
                                       int layer, int selected) {
  if (badgePanel != nullptr) badgePanel->AddToDrawList(layers, parentX + x, parentY + y, layer, 0);
  if (userCount >= 0) userGauge->AddToDrawList(layers, parentX + x, parentY + y, layer, 0);  // no count: no bar
  DrawRow(layers, parentX, parentY, layer, selected);
}
