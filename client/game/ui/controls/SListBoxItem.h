#pragma once
// The rows of a list box: a text row with a selection highlight, and the board, party and
// server rows that draw their own columns, gauges and badges before the row. A row keeps
// its index in its list in the tree node's Tag.
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

class SListBox;

class SListBoxItem : public SText {
public:
  SListBoxItem(const char* text, uint32_t textColor, float x, float y, float width,
               float height, uint32_t backgroundColor, int32_t textStyle);
  ~SListBoxItem() override;

  // Plain text without background unless keepStyle, the highlight after the text.
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;

  int32_t keepStyle = 0;
  SPanel* highlight;  // owned
  SListBox* owner = nullptr;

protected:
  void DrawRow(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected);
};

class SListBoxBoardItem : public SListBoxItem {
public:
  SListBoxBoardItem(const char* text, const char* column1, const char* column2,
                    const char* column3, const char* column4);
  ~SListBoxBoardItem() override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  void SetPos(float px, float py) override;

  SText* columns[4];
  char idText[256] = "0";
};

class SListBoxPartyItem : public SListBoxItem {
public:
  SListBoxPartyItem(const char* name, uint32_t textColor, float x, float y, float width,
                    float height, int32_t memberId, int32_t secondId, int32_t partyIndex,
                    int32_t hp, int32_t maxHp);
  ~SListBoxPartyItem() override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;

  // Draws the name in `colour` as every text is drawn: dimmed at the brightness in force
  // (the grey of a member gone out of sight), and dimmed again when the texts are rebuilt.
  void SetNameColour(uint32_t colour);

  int32_t memberId, secondId, partyIndex;
  int32_t blinkName = 0;
  // The member's state as the party messages keep it: 1 leaves the map dot alone; a
  // member seen again turns 4 into 2 and 3 into 0.
  int32_t state = 0;
  SText* indexLabel;
  SPanel* icon;
  SProgressBar* hpGauge;

private:
  void BlinkName();
};

class SListBoxServerItem : public SListBoxItem {
public:
  SListBoxServerItem(int32_t gaugeTexture, const char* name, float x, float y, float width,
                     float height, int32_t users, uint8_t badge);
  ~SListBoxServerItem() override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;

  SProgressBar* userGauge;
  SPanel* badgePanel = nullptr;
  int32_t userCount;
  uint8_t hasBadge;
};
