// The card panel at the right ("Personagens"): ten cards over the listed characters, scrolled
// to keep the selected one in view, the create and delete buttons under them, and the
// information labels of the selected character.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "game/characters/look/EquipmentRules.h"
#include "game/core/data/GameTables.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/layout/UITextureSets.h"

namespace {

constexpr int kCardTexture = 309;
constexpr int32_t kStretched = 3;  // sprite kind: the picture stretched over the rectangle
constexpr uint32_t kCardEnabledColor = 0xFFE8DCC0, kCardDisabledColor = 0xFF807868;
// Face items from 40 up share one class name and colour, while lower ones use the entry at 121
// plus their class.
constexpr int kClassNameEntry = 121, kSpecialClassEntry = 294, kSpecialFaceFrom = 40;
constexpr uint32_t kSpecialClassColor = 0xFFFF9C50;
constexpr uint32_t kClassColors[4] = {0xFFD8A878, 0xFF88C8E8, 0xFFB0D488, 0xFFF0E088};
constexpr int kAreaEntries[5] = {125, 126, 173, 321, 127};
constexpr int kFaceEffectCode = 28;
// Four names per class (attribute, then the three skill trees), the same the status window
// puts beside those values in the field.
constexpr int kClassAttributeEntry = 242;
// Indexes into infoLabels. kInfoStatus is 8, the first of eight status words, so the last one
// lands on 15, the end of the 16-label array; a new label before it would push the words past that
// end.
enum InfoLabel { kInfoName, kInfoClass, kInfoEffect, kInfoLevel, kInfoGold, kInfoExperience, kInfoExperience2, kInfoArea, kInfoStatus };

SText* Label(const char* text, uint32_t color, float x, float y, float w, float h, int alignment = 0) {
  return new SText(-2, text, color, x, y, w, h, 0, 0, 0, alignment);
}

// A piece of the panel's picture in texture 309, placed at (0, y) and `rows` tall.
SPanel* Piece(int pieceY, int pieceHeight, float y, float rows) {
  // The panel takes the texture set's index negated, and -1 when no set was made.
  const int set = FindOrCreateUITextureSet(kCardTexture, 258, pieceY, 252, pieceHeight);
  return new SPanel(set >= 0 ? -set : -1, 0, y, 252, rows, 0xFFFFFFFF, kStretched);
}

struct CardClass {
  const char* text;
  uint32_t color;
};

// The special test has to come first, because only faces below 40 are turned into a class that
// indexes the name entries and kClassColors. Class 2, for example, gives entry 123 and the third
// colour.
CardClass ClassText(int face) {
  if (face >= kSpecialFaceFrom) return {StrDef(kSpecialClassEntry), kSpecialClassColor};
  const int characterClass = ClassOfFaceItem(face);
  return {StrDef(kClassNameEntry + characterClass), kClassColors[characterClass]};
}

// Zones 0 to 4 have a name in the string table, so zone 3 shows entry 321. From 5 up the position
// itself is shown, as in "[2100, 2050]".
std::string AreaText(int x, int y) {
  const int zone = HomeZoneIndex(x, y);
  if (zone < 5) return StrDef(kAreaEntries[zone]);
  char text[32];
  std::snprintf(text, sizeof text, "[%d, %d]", x, y);
  return text;
}

// Skips a label that was never made, so the callers can fill the whole set without testing each
// pointer.
void SetLabel(SText* label, const char* text) {
  if (label != nullptr) label->SetText(text);
}

}  // namespace

CharacterCard::CharacterCard(float left, float top, float w, float h) : SButton(-1, left, top, w, h, 0xFFFFFFFF, 0, nullptr) {}

// Settles both frames at each draw, before the base class draws the card, so no event handler has
// to keep them in step with the hovered and selected flags. Hover wins when both are set.
void CharacterCard::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selectedFlag) {
  if (hoverFrame != nullptr) hoverFrame->SetVisible(hovered);
  if (selectionFrame != nullptr) selectionFrame->SetVisible(hovered == 0 && selected != 0 ? 1 : 0);
  SButton::AddToDrawList(layers, parentX, parentY, layer, selectedFlag);
}

// Makes the controls and keeps pointers to those that change later. Texts start empty and get
// their content from the RefreshCardList call at the end, which therefore has to follow the
// creation of the cards, buttons and captions.
void KNSelectCharScene::BuildCardPanel() {
  const int cardSet = FindOrCreateFramedUITextureSet(kCardTexture, 36, 105, 93, 20);
  const int32_t cardImage = cardSet >= 0 ? -cardSet : -1;
  const int frameSet = FindOrCreateUITextureSet(kCardTexture, 36, 130, 93, 20);
  const int32_t frameImage = frameSet >= 0 ? -frameSet : -1;
  cardPanel = new SPanel(-1, 704, 18, 252, 562, 0, kStretched);
  ControlContainer->AddControl(cardPanel);
  PlaceScaledPanel(cardPanel);
  // A child added earlier is drawn over the ones added after it: the texts and cards first,
  // the panel's picture last.
  cardPanel->AddChild(Label("Personagens", 0xFFFFE8A0, 0, 13, 252, 16, 1));
  // Cards are 44 tall on a step of 47: the first starts at 46, the tenth at 469 and ends at 513,
  // just above the buttons at 520. More cards, or taller ones, would run into them.
  for (int i = 0; i < kCharacterCards; ++i) {
    auto* card = new CharacterCard(18, 46 + 47.0f * static_cast<float>(i), 216, 44);
    card->SetTextureIndex(cardImage);
    // The ids run on from kIdCardFirst in card order, so a card's position is its id minus 520464.
    // It is a position on the panel, not a roster slot; CardOffset and ListedSlots lead from one
    // to the other.
    card->SetControlID(kIdCardFirst + static_cast<uint32_t>(i));
    card->SetEventListener(ControlContainer);
    card->AddChild(card->texts[0] = Label("", 0xFFFFD860, 9, 2, 198, 14));
    card->AddChild(card->texts[1] = Label("", 0xFFE8DCC0, 9, 15, 66, 14));
    card->AddChild(card->texts[2] = Label("", 0xFFE8DCC0, 75, 15, 132, 14));
    card->AddChild(card->texts[3] = Label("", 0xFFA09888, 9, 28, 198, 16));
    // Both frames use the same picture; hover draws it at half opacity and selection at full.
    card->AddChild(card->hoverFrame = new SPanel(frameImage, 0, 0, 216, 44, 0x80FFFFFF, kStretched));
    card->AddChild(card->selectionFrame = new SPanel(frameImage, 0, 0, 216, 44, 0xFFFFFFFF, kStretched));
    card->hoverFrame->SetVisible(0);
    cardPanel->AddChild(card);
    cards[i] = card;
  }
  // The captions are separate controls lying over the buttons, so disabling a button does not grey
  // its text; RefreshCardList recolours them itself.
  cardPanel->AddChild(cardCreateText = Label("Criar personagem", kCardEnabledColor, 18, 523, 140, 16, 1));
  cardPanel->AddChild(cardDeleteText = Label("Apagar", kCardEnabledColor, 164, 523, 70, 16, 1));
  cardPanel->AddChild(cardCreateButton = new SButton(cardImage, 18, 520, 140, 21, 0xFFFFFFFF, 0, nullptr));
  cardPanel->AddChild(cardDeleteButton = new SButton(cardImage, 164, 520, 70, 21, 0xFFFFFFFF, 0, nullptr));
  cardCreateButton->SetControlID(kIdCardCreate);
  cardDeleteButton->SetControlID(kIdCardDelete);
  cardCreateButton->SetEventListener(ControlContainer);
  cardDeleteButton->SetEventListener(ControlContainer);
  // Three slices of the picture make up the background. Top and bottom keep their own height, and
  // the 64-row middle is stretched to 454: 46 + 454 + 62 gives the panel's 562.
  cardPanel->AddChild(Piece(0, 46, 0, 46));
  cardPanel->AddChild(Piece(46, 64, 46, 454));
  cardPanel->AddChild(Piece(110, 62, 500, 62));
  RefreshCardList();
}

// Keeps the selected character on one of the ten cards, then fills them.
void KNSelectCharScene::RefreshCardList() {
  const int n = ListedCount;
  // The position of the selected slot within the list, or -1 with no selection, in which case the
  // scroll offset is only clamped.
  const int p = SelectedIndex >= 0 ? static_cast<int>(std::find(ListedSlots, ListedSlots + n, SelectedIndex) - ListedSlots) : -1;
  // Cuts the old offset back after the list has shrunk, so the last page stays full: with 12
  // listed, an offset of 5 becomes 2. Ten or fewer need no scrolling and give 0.
  const int e = n > kCharacterCards && CardOffset >= 0 ? std::min(CardOffset, n - kCharacterCards) : 0;
  // Scrolls by the least that brings the selection into view. With offset 2, cards show positions
  // 2 to 11: position 12 moves the offset to 3 and becomes the last card, position 1 moves it to 1
  // and becomes the first.
  CardOffset = p < 0 || (p >= e && p < e + kCharacterCards) ? e : p < e ? p : p - (kCharacterCards - 1);
  for (int k = 0; k < kCharacterCards; ++k) {
    CharacterCard* card = cards[k];
    if (card == nullptr) continue;
    const int listed = CardOffset + k;
    card->SetVisible(listed < n ? 1 : 0);
    // A card past the end of the list is hidden and keeps its old texts, which are rewritten
    // before it is shown again.
    if (listed >= n) continue;
    const int slot = ListedSlots[listed];
    // A slot number counts through all pages, so the quotient picks the page and the remainder the
    // character on it.
    const uint8_t* pg = Pages[slot / kPageCharacters].data();
    const int c = slot % kPageCharacters;
    char text[64];
    std::snprintf(text, sizeof text, "%.16s", page::Name(pg, c).c_str());
    card->texts[0]->SetText(text);
    // Levels are stored from zero, so a stored 0 reads as level 1. The escaped bytes are the UTF-8
    // form of the accented i.
    std::snprintf(text, sizeof text, "N\xC3\xADvel %d", page::Status(pg, c).Level + 1);
    card->texts[1]->SetText(text);
    const CardClass shownClass = ClassText(page::Equipment(pg, c, 0).ItemIndex);
    card->texts[2]->SetText(shownClass.text);
    card->texts[2]->SetTextColor(shownClass.color);
    card->texts[3]->SetText(AreaText(page::MapX(pg, c), page::MapY(pg, c)));
    card->SetSelected(slot == SelectedIndex ? 1 : 0);
  }
  // Creating needs a free slot anywhere in the roster, deleting only a selection; button and
  // caption follow the same condition.
  const bool canCreate = FirstFreeSlot() >= 0, canDelete = SelectedIndex >= 0;
  if (cardCreateButton != nullptr) cardCreateButton->SetEnabled(canCreate ? 1 : 0);
  if (cardDeleteButton != nullptr) cardDeleteButton->SetEnabled(canDelete ? 1 : 0);
  if (cardCreateText != nullptr) cardCreateText->SetTextColor(canCreate ? kCardEnabledColor : kCardDisabledColor);
  if (cardDeleteText != nullptr) cardDeleteText->SetTextColor(canDelete ? kCardEnabledColor : kCardDisabledColor);
}

// Reads the selected character straight from the loaded pages. Without a selection only the mount
// icon is hidden and the labels keep their last text.
void KNSelectCharScene::FillCharacterInfo() {
  if (SelectedIndex < 0) {
    if (mountIcon != nullptr) mountIcon->SetVisible(0);
    return;
  }
  const uint8_t* pg = Pages[SelectedIndex / kPageCharacters].data();
  const int c = SelectedIndex % kPageCharacters;
  const CharacterStatus status = page::Status(pg, c);
  const ItemData face = page::Equipment(pg, c, 0);
  char text[64];
  std::snprintf(text, sizeof text, "%.16s", page::Name(pg, c).c_str());
  SetLabel(infoLabels[kInfoName], text);
  SetLabel(infoLabels[kInfoClass], ClassText(face.ItemIndex).text);
  std::snprintf(text, sizeof text, "%d", face.Effects[1].Value);
  // The second effect of the face item counts only when its code is 28; otherwise the label is
  // blanked so no value of the previous character remains.
  SetLabel(infoLabels[kInfoEffect], face.Effects[1].Code == kFaceEffectCode ? text : "");
  std::snprintf(text, sizeof text, "%d", status.Level + 1);
  SetLabel(infoLabels[kInfoLevel], text);
  std::snprintf(text, sizeof text, "%10d", page::Gold(pg, c));
  SetLabel(infoLabels[kInfoGold], text);
  std::snprintf(text, sizeof text, "%" PRId64, page::Experience(pg, c));
  SetLabel(infoLabels[kInfoExperience], text);
  SetLabel(infoLabels[kInfoExperience2], text);
  SetLabel(infoLabels[kInfoArea], AreaText(page::MapX(pg, c), page::MapY(pg, c)).c_str());
  // The order must match the labels from kInfoStatus on. The last four values stand beside
  // classAttributeCaptions, which are filled in the same order.
  const int values[8] = {status.Value32, status.Value34, status.Value36, status.SizeValue,
                         status.Attributes[0], status.Attributes[1], status.Attributes[2], status.Attributes[3]};
  for (int i = 0; i < 8; ++i) {
    std::snprintf(text, sizeof text, "%d", values[i]);
    SetLabel(infoLabels[kInfoStatus + i], text);
  }
  const int characterClass = ClassOfFaceItem(face.ItemIndex);
  // Each class owns four consecutive entries from 242, so class 2 reads 250 to 253.
  for (int i = 0; i < 4; ++i) SetLabel(classAttributeCaptions[i], StrDef(kClassAttributeEntry + 4 * characterClass + i));
  // The icon shows the mount the character owns; its model may be another item's.
  const int mount = RecordItem(page::Equipment(pg, c, 14));
  // The alias only decides whether this counts as a mount; the icon below is drawn from the
  // unaliased item.
  const bool rides = IsMountItem(MountAlias(mount));
  if (mountIcon == nullptr) return;
  mountIcon->SetVisible(rides ? 1 : 0);
  if (rides) ShowItemIcon(mountIcon->sprite, mount);
}
