// The tooltip's price rows by the grid's kind: a shop's price in its currency with the
// tax, the value rows of the items shops count in other units, the sale value in a shop's
// inventory, a skill's learning cost and the kind-9 price.
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"

namespace {

// WritePriceRows chooses the closing rows by the grid's kind, using the item's list price or, for
// some kinds, the grid's own text or the skill table. In a shop, WriteShopRows first settles one
// price text by the scene's currency mode, then lets certain items show a value on row 12, and
// finally puts the price text into row 13. The value rows use the list price unless the gold
// branch replaced it through SpecialValue, so that branch has to run before them.
constexpr uint32_t kHidden = 0x00000000, kValueGreen = 0xFF7CFC00, kValueBlue = 0xFF00BFFF;

bool In(int32_t v, int32_t lo, int32_t hi) {
  return v >= lo && v <= hi;
}

struct Span {
  int32_t first, last;
};

bool InAny(int32_t t, std::initializer_list<Span> spans) {
  for (const Span& s : spans)
    if (In(t, s.first, s.last)) return true;
  return false;
}

// The value a shop counts an item in, when it is not the gold price.
int64_t SpecialValue(int32_t t, int64_t price) {
  struct Row {
    Span items;
    int64_t value;
  };
  static constexpr Row kValues[] = {
      {{412, 412}, 25},     {{413, 413}, 30},     {{774, 775}, 200},    {{2390, 2419}, 50},  {{3336, 3336}, 15},
      {{3417, 3417}, 15},   {{3343, 3343}, 150},  {{3344, 3344}, 140},  {{3345, 3345}, 150}, {{3346, 3346}, 160},
      {{3352, 3352}, 50},   {{3353, 3353}, 60},   {{3373, 3373}, 30},   {{3429, 3429}, 20},  {{3900, 3917}, 100},
      {{4019, 4019}, 30},   {{4020, 4020}, 35},   {{4174, 4174}, 4},    {{4362, 4362}, 4},   {{4189, 4189}, 250},
      {{4191, 4192}, 120},  {{4196, 4197}, 120},  {{4194, 4195}, 150},  {{4312, 4313}, 6},   {{4323, 4323}, 2},
      {{4328, 4328}, 2},    {{3407, 3416}, 10},
  };
  for (const Row& row : kValues)
    if (In(t, row.items.first, row.items.last)) return row.value;
  return price;
}

// Items not listed cost 0, and the shop row then prints that 0.
int64_t TokenPrice(int32_t t) {
  switch (t) {
    case 3477: return 10;
    case 3431: return 5;
    case 2397: return 1;
    case 4028: return 100;
    case 4127: return 50;
    default: return 0;
  }
}

bool IsShopListItem(const KNFieldScene& scene, int32_t t) {
  for (const auto& entry : scene.ShopListItems)
    if (static_cast<int32_t>(static_cast<uint16_t>(entry[0] | (entry[1] << 8))) == t) return true;
  return false;
}

void WriteShopRows(TooltipBuild& b) {
  KNFieldScene& scene = b.scene;
  const int32_t t = b.t;
  const int64_t p = ItemPrice(t), amount = FirstPairAmount(b.item);
  int64_t v = p;
  std::string price;
  // The first matching mode wins: currency kinds 2 and 1, then an active shop list, then tokens,
  // and gold with tax when none applies.
  if (scene.ShopCurrencyKind == 2) {
    price = FillFormat(StrDef(487), {p});
  } else if (scene.ShopCurrencyKind == 1) {
    price = FillFormat(StrDef(385), {p});
  } else if (scene.ShopListActive != 0) {
    // An item the active list does not hold gets an empty price.
    price = IsShopListItem(scene, t) ? FillFormat(StrDef(486), {p}) : std::string();
  } else if (scene.ShopTokenMode == 1) {
    price = FillFormat("%s: %d", {ItemName(4906), TokenPrice(t)});
  } else {
    const int32_t rate = g_ObjectManager != nullptr ? g_ObjectManager->TaxRate : 0;
    // The tax is cut to a whole number before it is added: a rate of 7 on a price of 150 adds 10
    // and gives 160.
    price = FillFormat(StrDef(57), {p + static_cast<int64_t>(rate / 100.0 * static_cast<double>(p))}) +
            FillFormat(" (%s:%d%%)", {std::string(StrDef(146)), rate});
    v = SpecialValue(t, p);
  }
  // Row 13 receives the text in a colour with alpha 0, so the value is seen on row 12 only.
  const auto valueRows = [&](const std::string& text, uint32_t colour) {
    b.SetRow(kLastTooltipRow, text, kHidden);
    b.SetRow(kLastTooltipRow - 1, text, colour);
  };
  // The three tests overlap and the last match stays: 4189 is rewritten by the second, 4174 by the
  // third. With an amount the value is multiplied before it is divided: item 3336, counted at 15
  // in a gold shop, with amount 22 shows 330 * 100 / 110 = 300.
  if (t == 774 || t == 775 || t == 777 || t == 3173 || t == 3182 || t == 3314 || t == 3318 || t == 3336 || t == 3343 ||
      t == 3429 || t == 3430 || t == 3438 || t == 3467 || t == 4140 || t == 4144 || t == 4146 || t == 4899 ||
      InAny(t, {{3200, 3209}, {3344, 3357}, {3361, 3366}, {3368, 3376}, {3379, 3381}, {3407, 3417}, {3900, 3917},
                {4051, 4055}, {4128, 4130}, {4150, 4500}}))
    valueRows(FillFormat(StrDef(56), {amount != 0 ? amount * v * 100 / 110 : v}), kValueGreen);
  if (t == 412 || t == 413 || In(t, 2390, 2419) || t == 4019 || t == 4020 || t == 4189)
    valueRows(amount != 0 ? FillFormat(StrDef(56), {amount * v * 100 / 110}) : FillFormat(StrDef(72), {v}), kValueBlue);
  if (t == 4174 || t == 4312 || t == 4313 || t == 4323 || t == 4328 || t == 4362)
    valueRows(FillFormat(StrDef(190), {amount != 0 ? amount * v : v}), kTipYellow);
  // Replaces the text valueRows left on row 13 and passes no colour.
  if (SText* row = b.Row(kLastTooltipRow)) SetTooltipRowText(row, price);
}

}  // namespace

std::string ItemName(int32_t itemIndex) {
  const ItemListEntry* row = FindItemRow(itemIndex);
  // The length is bounded by the field, since a name that fills it has no terminator.
  return row != nullptr ? std::string(row->Name, strnlen(row->Name, sizeof row->Name)) : std::string();
}

int32_t ItemPrice(int32_t itemIndex) {
  const ItemListEntry* row = FindItemRow(itemIndex);
  return row != nullptr ? row->Price : 0;
}

int32_t FirstPairAmount(const ItemData& item) {
  return item.Effects[0].Code == '=' ? item.Effects[0].Value : 0;
}

int32_t SaleValue(int32_t t, int32_t price) {
  if (t == 412) return price;
  if (t == 413) return price >> 3;
  // The limits apply to the quarter, and the whole quarter is then reduced: a price of 20000 gives
  // 5000, 30000 gives 7500 and then 5000, 50000 gives 12500 and then 6250.
  const auto s = static_cast<int32_t>(static_cast<double>(price) * 0.25);
  if (s <= 5000) return s;
  return s <= 10000 ? s * 2 / 3 : s / 2;
}

void WritePriceRows(TooltipBuild& b) {
  const int32_t t = b.t;
  switch (b.grid.gridKind) {
    case kGridShop:
      WriteShopRows(b);
      return;
    case kGridShopInventory: {
      const int32_t p = ItemPrice(t);
      // Items 412 and 413 without a price show entry 340 instead of a sale value of 0.
      const bool free = (t == 412 || t == 413) && p == 0;
      b.SetRow(kLastTooltipRow, free ? std::string(StrDef(340)) : FillFormat(StrDef(58), {SaleValue(t, p)}), kTipWhite);
      return;
    }
    case kGridSkillShop:
      WriteSkillLearningPrice(b);
      return;
    case kGridPrice: {
      std::string price;
      b.grid.FormatPrice(price);
      SetTooltipRowText(b.Row(kLastTooltipRow), price);
      return;
    }
    default:
      // Items 666..671 map to skill records 96..101. For the other items row 13 is emptied, which
      // also removes a help line that reached it.
      if (In(t, 666, 671))
        SetTooltipRowText(b.Row(kLastTooltipRow), FillFormat(StrDef(59), {g_SkillData[static_cast<size_t>(t - 570)].LearnValue}));
      else
        SetTooltipRowText(b.Row(kLastTooltipRow), "");
  }
}
