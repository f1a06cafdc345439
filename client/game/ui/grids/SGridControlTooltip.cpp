// The tooltip's entry and the small tooltips: placement, the row helpers, the help records
// of mixing and missions, the slot records and the contained item, and the kind-9 price.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/text/UIText.h"

// Builds the tooltip for the cell under the cursor, starting at BuildItemTooltip, which hides the
// panel, lets FillTooltip choose the content and then stacks, measures and places the result. The
// content is a help record, a slot record, a contained item or the general tooltip. The row texts
// live in the scene and outlast each build, so a builder must overwrite or clear what it does not
// use. g_TooltipItem and g_FieldHoverItemIndex record what was shown by the help and slot-record
// branches.
SGridControlItem* g_TooltipItem = nullptr;

namespace {

constexpr int32_t kMixHelpFirst = 10000, kSceneHelpFirst = 11500, kSceneHelpEnd = 11600;
constexpr int32_t kSceneHelpTitleFrom = 11550, kSceneHelpTitleEntry = 434;
constexpr int32_t kSlotRecordItem = 3443, kContainerItem = 3444;
constexpr uint16_t kSlotRecordRequest = 0x2CD;
constexpr int kSlotRecords = 12;
// Blanks are not an empty text: StackTooltipRows and RefitTooltipPanel count such a row as
// written, so it keeps its place and the panel its height.
constexpr const char* kBlankRow = "                                 ";  // 33 blanks
constexpr const char* kSceneBlankRow = "                            ";  // 28 blanks

// Null when the current scene is not a field scene, which the callers use as their test.
KNFieldScene* FieldScene() {
  return dynamic_cast<KNFieldScene*>(g_CurrentScene);
}

// A help line's colour word, sign-extended (0x8000..0xFFFF reach 0xFFFF8000..0xFFFFFFFF).
uint32_t HelpLineColour(uint16_t word) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word)));
}

// A fixed-size text that fills its array has no terminator; the bound keeps the read inside it.
std::string Bounded(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

// The help and slot-record tooltips fill only some rows: the others must not keep the
// previous item's texts.
void ClearRows(KNFieldScene& scene) {
  for (SText* row : scene.TooltipRows) SetTooltipRowText(row, "");
}

void ShowHelpRecord(KNFieldScene& scene, const MixHelpRecord& record, int32_t t, bool sceneHelp) {
  ClearRows(scene);
  std::string title = Bounded(record.Name, sizeof record.Name);
  if (sceneHelp && t >= kSceneHelpTitleFrom) title = StrDef(kSceneHelpTitleEntry);
  SetTooltipRow(scene.TooltipTitle, title, kTipLilac);
  for (int i = 0; i < 2; ++i) SetTooltipRow(scene.TooltipRows[i], kBlankRow, kTipWhite);
  // A zero first code means the record has no lines, so just the title and two blank rows remain.
  if (record.LineCodes[0] == 0) return;
  // Mixing help starts under the two blank rows; mission help starts at row 0 and writes over
  // them.
  const int first = sceneHelp ? 0 : 2;
  for (int i = 0; i < kHelpLines; ++i) {
    // GetTooltipRow gives null past the last row, so surplus lines are dropped.
    SText* row = GetTooltipRow(&scene, first + i);
    const std::string line = Bounded(record.Lines[i], sizeof record.Lines[i]);
    const uint32_t colour = HelpLineColour(record.LineCodes[i]);
    if (row == nullptr) continue;
    if (!sceneHelp) SetTooltipRowText(row, kBlankRow);
    if (!line.empty()) SetTooltipRow(row, line, colour);
    else if (sceneHelp) SetTooltipRowText(row, kSceneBlankRow);
  }
}

// The mission window keeps the help records of items 11500..11599.
MixHelpRecord SceneHelpRecord(const KNFieldScene& scene, int32_t index) {
  MixHelpRecord record;
  // The copy below takes raw bytes, so the record's layout must keep exactly the stored size.
  static_assert(sizeof record == kMissionRecordSize);
  // The index is not checked here; FillTooltip passes the item number less 11500, which is 0 to
  // 99.
  std::memcpy(&record, scene.mission.missions[static_cast<size_t>(index)].data(), sizeof record);
  return record;
}

// Joins two effect values into one number, high part first: 15 and 170 give 4010. For item 3443 it
// is the key of a slot record, for item 3444 the number of the contained item.
int32_t SlotRecordKey(const ItemData& item) {
  return item.Effects[0].Value * 256 + item.Effects[1].Value;
}

// Runs after the other rows are written, since on a price grid its text replaces the last row. The
// row's colour stays as it was.
void ShowPriceOfGrid(KNFieldScene& scene, SGridControl& grid) {
  std::string price;
  if (grid.FormatPrice(price)) SetTooltipRowText(scene.TooltipRows[kLastTooltipRow], price);
}

int ShowSlotRecordOrAsk(KNFieldScene& scene, SGridControl& grid, SGridControlItem* gridItem, const ItemData& item) {
  const int32_t key = SlotRecordKey(item);
  ClearRows(scene);
  SetTooltipRow(scene.TooltipTitle, ItemName(kSlotRecordItem), kTipPaleYellow);
  int slot = -1;
  // Looks for the key in the records already received; the key is the little-endian number at byte
  // 12 of a record.
  if (g_ObjectManager != nullptr)
    for (int i = 0; i < kSlotRecords && slot < 0; ++i)
      if (ReadI32(g_ObjectManager->slotRecords[i] + 12) == key) slot = i;
  if (slot >= 0) {
    ShowSlotRecordTooltip(slot);
  } else {
    // With no record yet the tooltip shows its title alone and asks for the record. The throttled
    // send matters because hovering can build the tooltip again and again.
    uint8_t request[16] = {};
    WriteU16(request + 4, kSlotRecordRequest);
    if (scene.Player != nullptr) WriteU16(request + 6, static_cast<uint16_t>(scene.Player->Id));
    WriteU32(request + 12, static_cast<uint32_t>(key));
    SendPacketThrottled(request, sizeof request);
  }
  g_FieldHoverItemIndex = item.ItemIndex;
  g_TooltipItem = gridItem;
  ShowPriceOfGrid(scene, grid);
  return 1;
}

std::string TaxSuffix(int32_t rate) {
  return FillFormat(" (%s:%d%%)", {std::string(StrDef(146)), rate});
}

int32_t TaxRate() {
  return g_ObjectManager != nullptr ? g_ObjectManager->TaxRate : 0;
}

int ShowContainedItem(KNFieldScene& scene, SGridControl& grid, int32_t contained) {
  SetTooltipRow(scene.TooltipTitle, ItemName(kContainerItem), kTipPaleYellow);
  SetTooltipRow(scene.TooltipRows[0], ItemName(contained), kTipPink);
  // ClearRows is not used on this path, so the rows left by the previous item are emptied here.
  for (int i = 1; i < KNFieldScene::kTooltipRows; ++i) SetTooltipRow(scene.TooltipRows[i], "", kTipPink);
  // 64 bits leave room for the tax added to a large price.
  const int64_t p = ItemPrice(contained);
  std::string text;
  // These items show a fixed 1 percent and are tested before the shop's currency. The division
  // drops the remainder: a price of 1050 becomes 1060.
  if (contained == 4010 || contained == 4011 || (contained >= 4026 && contained <= 4029)) {
    text = FillFormat(StrDef(57), {p / 100 + p}) + TaxSuffix(1);
  } else if (scene.ShopCurrencyKind == 2) {
    text = FillFormat(StrDef(487), {p});
  } else if (scene.ShopCurrencyKind == 1) {
    text = FillFormat(StrDef(385), {p});
  } else {
    const int32_t rate = TaxRate();
    // The tax is cut to a whole number before it is added: rate 5 on 2000 gives 2100.
    text = FillFormat(StrDef(57), {p + static_cast<int64_t>(rate / 100.0 * static_cast<double>(p))}) + TaxSuffix(rate);
  }
  SetTooltipRow(scene.TooltipRows[kLastTooltipRow], text, kTipWhite);
  ShowPriceOfGrid(scene, grid);
  return 1;
}

}  // namespace

SText* GetTooltipRow(KNFieldScene* scene, int index) {
  if (scene == nullptr || index < 0 || index >= KNFieldScene::kTooltipRows) return nullptr;
  return scene->TooltipRows[index];
}

void SetTooltipRowText(SText* row, const std::string& text) {
  if (row == nullptr) return;
  // Rows are reused between tooltips, so a grouping left by an earlier one is switched off before
  // the new text is set.
  row->digitGrouping = 0;
  row->SetText(text.c_str(), 0);
}

void SetTooltipRow(SText* row, const std::string& text, uint32_t colour) {
  SetTooltipRowText(row, text);
  if (row != nullptr) row->SetTextColor(colour);
}

void SetTooltipRowGreen(SText* row, const char* label, const char* value) {
  SetTooltipRow(row, std::string(label) + " : " + value, kTipGreen);
}

void SetTooltipRowWhite(SText* row, const char* label, const char* value) {
  SetTooltipRow(row, std::string(label) + " : " + value, kTipWhite);
}

void SetTooltipRowOrange(SText* row, const char* text) {
  // The text is cut at 127 characters.
  SetTooltipRow(row, std::string(text, strnlen(text, 127)), kTipOrange);
}

SText* TooltipBuild::Row(int index) {
  SText* row = GetTooltipRow(&scene, index);
  // Marks the row as written, one bit per row: row 3 sets 0x8. A row that does not exist leaves no
  // mark.
  if (row != nullptr) written = static_cast<uint16_t>(written | 1u << index);
  return row;
}

void TooltipBuild::SetRow(int index, const std::string& text, uint32_t colour) {
  SetTooltipRow(Row(index), text, colour);
}

void TooltipBuild::AddRow(const std::string& text, uint32_t colour) {
  SetRow(n, text, colour);
  // Counts on even when the row was missing, so rows added past the end are lost without harm.
  ++n;
}

void RefitTooltipPanel(KNFieldScene* scene) {
  if (scene == nullptr || scene->TooltipPanel == nullptr) return;
  // Row 0 is the fallback when no row has a text, so the panel still gets a height.
  SText* last = scene->TooltipRows[0];
  for (int i = KNFieldScene::kTooltipRows - 1; i >= 0; --i)
    if (SText* row = scene->TooltipRows[i]; row != nullptr && row->GetText()[0] != '\0') {
      last = row;
      break;
    }
  if (last == nullptr) return;
  // Uses the row's present position, so the rows must have been stacked before.
  scene->TooltipPanel->height = last->y + TextLineHeight(last->textLayers[0]) + 25;
}

void StackTooltipRows(KNFieldScene* scene) {
  if (scene == nullptr) return;
  // The places, whatever the interface's scale made of them; the rows with a text take the
  // first ones in row order.
  std::vector<float> places;
  for (const SText* row : scene->TooltipRows)
    if (row != nullptr) places.push_back(row->y);
  std::sort(places.begin(), places.end());
  size_t next = 0;
  // Two passes, first the rows with a text and then the empty ones. With places 10, 20, 30 and an
  // empty middle row, the first row gets 10, the third 20 and the empty one 30. There is one place
  // per existing row, so next stays in range.
  for (const bool written : {true, false})
    for (SText* row : scene->TooltipRows)
      if (row != nullptr && (row->GetText()[0] != '\0') == written) row->SetPos(row->x, places[next++]);
}

TooltipSpot TooltipPosition(float cx, float cy, float w, float h, float screenWidth, float screenHeight) {
  // Centred on the cursor unless that reaches the right edge: cursor 950, width 200 and screen
  // 1000 give 800.
  const float x = cx + w / 2 >= screenWidth ? screenWidth - w : cx - w / 2;
  const auto halfHeight = static_cast<float>(static_cast<uint32_t>(screenHeight) / 2);
  // From 30 above the middle of the screen downwards the tooltip stands over the cursor, otherwise
  // under it. On a height of 600 the switch comes at 270.
  const float y = cy >= halfHeight - 30 ? cy - h - 10 * g_UIScaleY : cy + 30 * g_UIScaleY;
  return {x, y};
}

int32_t RefineBonusPercent(int32_t level) {
  // The value of the one level asked for, not a sum: level 3 gives 4.
  static constexpr int32_t kPercent[8] = {5, 5, 4, 4, 3, 3, 2, 1};
  return level >= 1 && level <= 8 ? kPercent[level - 1] : 0;
}

int32_t SlotRecordStageCount(uint16_t mask) {
  // Each stage contains the bits of the stages before it, so a gap stops the count: 0x0111 gives
  // 3, but 0x1101 gives 1.
  static constexpr uint16_t kStages[4] = {0x1, 0x11, 0x111, 0x1111};
  int32_t count = 0;
  for (int k = 0; k < 4; ++k)
    if ((mask & kStages[k]) == kStages[k]) count = k + 1;
  return count;
}

void ShowSlotRecordTooltip(int slot) {
  KNFieldScene* scene = FieldScene();
  if (scene == nullptr || g_ObjectManager == nullptr || slot < 0 || slot >= kSlotRecords) return;
  const uint8_t* r = g_ObjectManager->slotRecords[slot];
  SetTooltipRow(scene->TooltipTitle, ItemName(kSlotRecordItem), kTipPaleYellow);
  // The last digit selects the form. 23 gives first 2 and one name, StrDef(123); 27 gives first 1
  // and q 2, shown as StrDef(122) with StrDef(123) in brackets.
  const int16_t v = ReadI16(r + 16);
  const int q = v / 10, m = v % 10;
  const int first = m < 6 ? q : m - 6;
  std::string row0 = FillFormat("%s : %s", {std::string(StrDef(73)), std::string(StrDef(121 + first))});
  if (m > 5) row0 = FillFormat("%s : %s[%s]", {std::string(StrDef(73)), std::string(StrDef(121 + first)), std::string(StrDef(121 + q))});
  SetTooltipRow(scene->TooltipRows[0], row0, 0xFFAAFFFF);
  SetTooltipRow(scene->TooltipRows[1], FillFormat("%s : %d", {std::string(StrDef(167)), ReadI16(r + 18) + 1}), kTipWhite);
  for (int i = 0; i < 4; ++i)
    SetTooltipRow(scene->TooltipRows[2 + i], FillFormat("%s : %d", {std::string(StrDef(100 + i)), ReadI16(r + 20 + 2 * i)}), kTipWhite);
  for (int line = 0; line < 3; ++line) {
    std::string text;
    for (int j = 0; j < 3; ++j) {
      // Nine 16-bit skill numbers in three lines of three, from byte 36 to byte 52.
      const int16_t skill = ReadI16(r + 36 + 6 * line + 2 * j);
      if (skill >= 1 && skill <= 109) text += ItemName(5000 + skill);
      // Added for a missing skill too, so a line without skills is three blanks and still keeps
      // its row.
      text += ' ';
    }
    SetTooltipRow(scene->TooltipRows[6 + line], text, kTipPink);
  }
  SetTooltipRow(scene->TooltipRows[9], FillFormat("%s : %d", {std::string(StrDef(358)), SlotRecordStageCount(ReadU16(r + 54))}), kTipWhite);
}

void PlaceTooltip(SPanel& panel) {
  const float cx = g_SCursor != nullptr ? g_SCursor->x : 0, cy = g_SCursor != nullptr ? g_SCursor->y : 0;
  // Depends on the panel's current size, so it has to be called again after the height changes.
  const TooltipSpot spot = TooltipPosition(cx, cy, panel.width, panel.height, ScreenWidth(), ScreenHeight());
  panel.SetPos(spot.x, spot.y);
}

std::string FormatPriceText(int32_t v) {
  // Splits the price into groups of four digits: 123456789 gives a 6789, b 2345 and c 1.
  const int32_t a = v % 10000, b = (v / 10000) % 10000, c = v / 100000000;
  const std::string A = std::to_string(a), B = FillFormat(StrDef(283), {b}), C = FillFormat(StrDef(282), {c});
  const std::string U = StrDef(284);
  // One bit for each part above zero, so zero parts are left out: 50000 has b alone and takes form
  // 2. Zero and negative prices reach the default and give an empty text.
  const int form = (a > 0 ? 4 : 0) | (b > 0 ? 2 : 0) | (c > 0 ? 1 : 0);
  switch (form) {
    case 1: return C + " " + U;
    case 2: return B + " " + U;
    case 3: return C + " " + B + " " + U;
    case 4: return A + " " + U;
    case 5: return C + " " + A + " " + U + " ";
    case 6: return B + " " + A + U;
    case 7: return C + " " + B + " " + A + " " + U;
    default: return "";
  }
}

bool SGridControl::FormatPrice(std::string& out) const {
  if (gridKind != kGridPrice) return false;
  out = FormatPriceText(priceValue);
  return true;
}

// Returns 0 when the pointer is outside the cells, 2 when there is no item or no panel, 1 for
// items 4998 and 4999, whose panel stays hidden, and otherwise the result of FillTooltip.
int SGridControl::BuildItemTooltip(int32_t column, int32_t row, bool inside) {
  dropVerdict = 0;
  KNFieldScene* scene = FieldScene();
  SPanel* panel = scene != nullptr ? scene->TooltipPanel : nullptr;
  if (!inside && panel != nullptr) return 0;
  SGridControlItem* gridItem = GetItemAt(column, row);
  const ItemData* item = gridItem != nullptr ? gridItem->GetItemData() : nullptr;
  if (item == nullptr || panel == nullptr) return 2;
  panel->SetMarker(0);
  panel->SetVisible(0);
  // Setting a row's text does not change its colour, so the red that WriteSkillLearningPrice may
  // have left must be undone first.
  if (SText* priceRow = scene->TooltipRows[kLastTooltipRow]) priceRow->SetTextColor(kTipWhite);
  const int32_t t = item->ItemIndex;
  if (t == 4998 || t == 4999) return 1;

  PlaceTooltip(*panel);
  panel->SetVisible(1);
  g_TooltipKeepAlive = 1;
  const int result = FillTooltip(*scene, gridItem, *item);
  // The panel was refitted to the last item's rows before these were written; fitted to
  // its own rows it is placed again, so that it never cuts its last row off.
  StackTooltipRows(scene);
  // Must follow the stacking, because it measures to the lowest row with a text; the placing after
  // it needs the new height.
  RefitTooltipPanel(scene);
  PlaceTooltip(*panel);
  return result;
}

int SGridControl::FillTooltip(KNFieldScene& scene, SGridControlItem* gridItem, const ItemData& item) {
  const int32_t t = item.ItemIndex;
  if ((t >= kMixHelpFirst && t < kSceneHelpFirst) || (t >= kSceneHelpFirst && t < kSceneHelpEnd)) {
    const bool sceneHelp = t >= kSceneHelpFirst;
    // Mixing records are indexed by the item number itself, mission records from 0: item 11550
    // reads record 50.
    ShowHelpRecord(scene, sceneHelp ? SceneHelpRecord(scene, t - kSceneHelpFirst) : std::as_const(g_MixHelp)[static_cast<size_t>(t)], t, sceneHelp);
    g_TooltipItem = gridItem;
    g_FieldHoverItemIndex = static_cast<int16_t>(t);
    return 1;
  }
  if (t == kSlotRecordItem && item.Effects[0].Code == ';') return ShowSlotRecordOrAsk(scene, *this, gridItem, item);
  // A zero key names no contained item, so such an item gets the general tooltip.
  if (t == kContainerItem && SlotRecordKey(item) != 0) return ShowContainedItem(scene, *this, SlotRecordKey(item));
  TooltipBuild build{scene, *this, item, t, UINow()};
  return BuildGeneralTooltip(build, gridItem);
}
