#pragma once
// The item and skill tooltip an item grid shows for the item under the pointer: a title
// and fourteen rows of the field scene (rows 12 and 13 double as the price lines), built
// from the item's definition and pairs, the help texts, the player's record and the grid's
// kind. SGridControl::BuildItemTooltip is the entry; these are its parts.
#include <cstdint>
#include <string>

class KNFieldScene;
class SGridControl;
class SGridControlItem;
class SPanel;
class SText;
struct ItemData;

inline constexpr uint32_t kTipWhite = 0xFFFFFFFF, kTipPaleYellow = 0xFFFFFFAA, kTipLilac = 0xFFAAAAFF,
                          kTipRed = 0xFFFF0000, kTipYellow = 0xFFFFFF00, kTipGreen = 0xFF88FF88,
                          kTipLightGreen = 0xFFAAFFAA, kTipBlue = 0xFF88AAFF, kTipPink = 0xFFFFBBFF,
                          kTipOrange = 0xFFCC9900;
inline constexpr int kLastTooltipRow = 13;

// The grid item whose tooltip was built last (cleared when that item goes).
extern SGridControlItem* g_TooltipItem;

// Row 0..13 of the scene's tooltip; null otherwise or without a scene.
SText* GetTooltipRow(KNFieldScene* scene, int index);
// "label : value" in green or white, or a note in orange (at most 127 characters); a null
// row is left alone.
void SetTooltipRowGreen(SText* row, const char* label, const char* value);
void SetTooltipRowWhite(SText* row, const char* label, const char* value);
void SetTooltipRowOrange(SText* row, const char* text);
// Row text (and colour) with grouping off; nothing for a null row.
void SetTooltipRow(SText* row, const std::string& text, uint32_t colour);
void SetTooltipRowText(SText* row, const std::string& text);

// The panel's height fitted to its last row with text (row 0 when all are empty).
void RefitTooltipPanel(KNFieldScene* scene);
// Lays the rows that hold a text one under another in the rows' places, top down, and the
// empty ones after them: a shop's price, always the last row, would otherwise sit under a
// column of empty rows, and the refitted panel with it.
void StackTooltipRows(KNFieldScene* scene);
// Where a panel of w x h goes for a cursor at (cx, cy) on a W x H screen: flush with the
// right edge when half of it would cross it, above the cursor in the lower half.
struct TooltipSpot {
  float x, y;
};
TooltipSpot TooltipPosition(float cx, float cy, float w, float h, float screenWidth, float screenHeight);
// Moves the panel to its spot beside the cursor.
void PlaceTooltip(SPanel& panel);

// The title's percentage per refine level 1..8; 0 for every other level.
int32_t RefineBonusPercent(int32_t level);
// The price text of a kind-9 cell: thousands of millions, tens of thousands and units,
// each with its string-table word, and the currency.
std::string FormatPriceText(int32_t value);
// The slot record's stage count: the largest k of 1..4 whose mask (0x1, 0x11, 0x111,
// 0x1111) is wholly set in `mask`, 0 when none is.
int32_t SlotRecordStageCount(uint16_t mask);
// Fills title and rows 0..9 from slot record 0..11 of the object manager; other slots do
// nothing.
void ShowSlotRecordTooltip(int slot);

// The steps of one tooltip, sharing its state.
struct TooltipBuild {
  KNFieldScene& scene;
  SGridControl& grid;
  const ItemData& item;
  int32_t t;      // the item number
  uint32_t now;   // server time
  int n = 0;      // the next row
  uint16_t written = 0;  // the rows this tooltip wrote, by bit

  // Row `index` (null outside 0..13), counted as written by this tooltip.
  SText* Row(int index);
  // Writes row `index` when it is 0..13.
  void SetRow(int index, const std::string& text, uint32_t colour);
  // Writes the next row (when it is still 0..13) and moves on.
  void AddRow(const std::string& text, uint32_t colour);
  // Writes the row where it lands only while rows 0..12 are left (row 13 is the price's).
  bool HasAbilityRoom() const { return n < kLastTooltipRow; }
};

// The general tooltip (title, header, ability, badge, help and price rows): 1, or 0 for
// items it does not describe.
int BuildGeneralTooltip(TooltipBuild& build, SGridControlItem* gridItem);
// The skill icons whose tooltip describes a skill: the grids' skill icons and 5106, the
// second icon of skill 104.
bool IsTooltipSkill(int32_t itemIndex);
// The rows of a skill icon; true for the six skills with their own rows, which take no
// further rows before the price.
bool AddSkillRows(TooltipBuild& build);
// Row 13 (and 12) by the grid's kind.
void WritePriceRows(TooltipBuild& build);
// The skill-learning window's price row and the skill's description.
void WriteSkillLearningPrice(TooltipBuild& build);
// The sale value of an item of list price `price` in a shop's inventory.
int32_t SaleValue(int32_t itemIndex, int32_t price);
// The item's name from its list row; empty without a row (numbers outside 1..6499).
std::string ItemName(int32_t itemIndex);
// The item's list price; 0 without a row.
int32_t ItemPrice(int32_t itemIndex);
// The class names of the bits 0..3 of a class mask, one after the other.
std::string ClassNames(int32_t mask);
// The value of the item's '=' pair when it is the first pair; 0 without one.
int32_t FirstPairAmount(const ItemData& item);
