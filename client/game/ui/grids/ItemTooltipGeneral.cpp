// The general item tooltip: the title by the item's kind and refine, the header rows of
// dated and timed items, the two passes over the ability rows, the refine and badge rows
// and the item's help lines; the price rows and skill rows follow in their own files.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"

namespace {

// BuildGeneralTooltip drives one tooltip: it reads the item's facts once, writes the title, then
// lets the header, ability, tail and price steps write rows through one shared TooltipBuild. Its n
// is the next free row and its written bits tell which rows to blank at the end. AddHeaderRows
// decides whether the ability passes run at all; skill icons go through AddSkillRows instead. The
// class labels live in a file-level array, so they must be set before an ability row asks for
// them. Price rows come last and may replace a help line that reached row 12 or 13.
constexpr int kAbilityCodeCount = kAbilityRowCodeCount;
// String-table entries of the row labels, in the order of the codes; 0 for the two labels
// written out below.
constexpr int kAbilityRowLabels[kAbilityCodeCount] = {
    73, 74, 75, 76, 77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  174, 90, 91, 92, 93, 94, 95, 96, 97,
    98, 99, 140, 100, 101, 102, 103, 104, 105, 128, 129, 130, 80, 79, 104, 79, 162, 163, 164, 165, 166, 169, 171, 0, 0};
// A position in the label table, not an ability code: positions 23..26 hold entries 95..98, the
// ones g_ClassLabelEntries stands in for.
constexpr int kFirstClassLabel = 23;  // codes 11..14 take the class labels
constexpr int kDefaultClassLabels[4] = {95, 96, 97, 98};

// The class labels of codes 11..14 keep the entries the last tooltip gave them.
int g_ClassLabelEntries[4] = {95, 96, 97, 98};

constexpr uint16_t kChatType = 0x334;
constexpr int kChatRecordSize = 128;
constexpr uint32_t kClockRequestGapMs = 1000;

bool In(int32_t v, int32_t lo, int32_t hi) {
  return v >= lo && v <= hi;
}

std::string Entry(int n) {
  return StrDef(n);
}

// k is a position in kAbilityRowCodes. Positions 49 and 50 hold 0 in the table, so they must be
// answered before the lookup at the end.
std::string Label(int k) {
  if (k == 49) return "Roubo de vida";
  if (k == 50) return "Vampirismo";
  if (k >= kFirstClassLabel && k < kFirstClassLabel + 4) return Entry(g_ClassLabelEntries[k - kFirstClassLabel]);
  return Entry(kAbilityRowLabels[k]);
}

// The value of the item's last pair with the code; 0 without one.
int32_t LastPairValue(const ItemData& item, uint8_t code) {
  int32_t value = 0;
  for (const ItemEffect& pair : item.Effects)
    if (pair.Code == code) value = pair.Value;
  return value;
}

// A value of 0, which LastPairValue also gives for a missing pair, yields an empty string. The
// caller's format still prints the spaces around it.
std::string EntryOrEmpty(int entry, int32_t value) {
  return value != 0 ? FillFormat(StrDef(entry), {value}) : std::string();
}

// The values most steps need: r is the refine level, a17 is ability 17, by which the row rules
// tell item kinds apart, and letter is ability 87 plus 64.
struct ItemFacts {
  int32_t r, a17, letter;
  std::string name;
};

std::string Lettered(const std::string& text, int32_t letter) {
  return FillFormat("%s [%c]", {text, letter});
}

// The first matching case wins, so the order of the tests is part of the rule: special items, then
// items without a refine effect, then refined ones, then plain ones.
std::pair<std::string, uint32_t> TitleOf(const TooltipBuild& b, const ItemFacts& f) {
  const ItemData* item = &b.item;
  const int32_t t = b.t;
  const uint32_t nameColour = GetItemNameColor(item);
  // Ability 87 at 0 gives 64, which means no letter; 1 gives 65, printed as [A].
  const bool lettered = f.letter > 64;
  if (GetItemAbility(item, 56) != 0 || GetItemAbility(item, 57) != 0)
    return {f.r > 0 && f.a17 > 0 ? FillFormat("%s +%d", {f.name, f.r}) : f.name, nameColour};
  if (In(t, 400, 409) || t == 411 || In(t, 428, 435) || In(t, 680, 691)) return {f.name, kTipLilac};
  if (t == 412 || t == 413 || t == 419 || t == 420 || t == 4141 || (f.r > 0 && f.a17 == 0)) return {f.name, kTipPaleYellow};
  // Tested before the refined title, so an item that matches here shows no level even when r is
  // above 0.
  if (!ItemHasRefineEffect(item) && f.a17 != 0 && f.a17 != 0x4000) {
    const std::string text = FillFormat(StrDef(48), {f.name});
    return {lettered ? Lettered(text, f.letter) : text, nameColour};
  }
  if (f.r > 0) {
    // RefineBonusPercent is 0 outside levels 1..8, so from level 9 on the title falls back to the
    // form without a percentage, such as "name +9".
    const int32_t pct = RefineBonusPercent(f.r) * GetItemRefineTier(item);
    std::string text;
    if (lettered)
      text = pct > 0 ? FillFormat("%s + %d (+%d%%) [%c]", {f.name, f.r, pct, f.letter}) : FillFormat("%s +%d [%c]", {f.name, f.r, f.letter});
    else
      text = pct > 0 ? FillFormat("%s +%d (+%d%%)", {f.name, f.r, pct}) : FillFormat("%s +%d", {f.name, f.r});
    // Replaces the text built above, its letter and percentage included, with the level and the
    // value of the second pair.
    if (In(t, 2390, 2419)) text = FillFormat("%s +%d (%d)", {f.name, f.r, item->Effects[1].Value});
    return {text, nameColour};
  }
  const bool anyEffect = std::any_of(std::begin(item->Effects), std::end(item->Effects),
                                     [](const ItemEffect& e) { return e.Code != 0 && e.Code != ';'; });
  if (anyEffect) {
    if (lettered) return {Lettered(f.name, f.letter), nameColour};
    // The third pair's value picks a second item name for entry 483: 10 gives the name of item
    // 4189. Lettered items have already returned and do not get it.
    if (In(t, 2360, 2389) && item->Effects[2].Value >= 10)
      return {FillFormat(StrDef(483), {f.name, ItemName(4179 + item->Effects[2].Value)}), nameColour};
    return {f.name, nameColour};
  }
  const uint32_t colour = t == 753 || t == 769 || t == 1726 ? kTipPaleYellow : nameColour;
  return {lettered ? Lettered(f.name, f.letter) : f.name, colour};
}

// The lowest set bit of 0..3 decides: mask 6 stops at bit 1 and gives entries 106, 110, 111, 112.
// A mask with none of these bits changes nothing, so the previous tooltip's labels stay.
void SetClassLabels(int32_t mask) {
  static constexpr int kByBit[4][3] = {{107, 108, 109}, {110, 111, 112}, {113, 114, 115}, {133, 134, 135}};
  for (int bit = 0; bit < 4; ++bit) {
    if ((mask & (1 << bit)) == 0) continue;
    g_ClassLabelEntries[0] = 106;
    for (int i = 0; i < 3; ++i) g_ClassLabelEntries[1 + i] = kByBit[bit][i];
    break;
  }
  // 255 also matches bit 0 in the loop, so the defaults have to be written after it.
  if (mask == 255) std::copy(std::begin(kDefaultClassLabels), std::end(kDefaultClassLabels), g_ClassLabelEntries);
}

// The dated header on row 0: year, day and date of the item's 'm', 'n' and 'j' pairs.
void AddDatedHeader(TooltipBuild& b) {
  const int32_t j = LastPairValue(b.item, 'j'), m = LastPairValue(b.item, 'm'), d = LastPairValue(b.item, 'n');
  // The 'm' value counts years from 2000, so 9 gives 2009; 0 leaves the year out.
  const std::string y = m != 0 ? FillFormat(StrDef(297), {2000 + m}) : std::string();
  b.SetRow(0, FillFormat("%s %s %s %s 0%s", {Entry(299), y, EntryOrEmpty(296, d), EntryOrEmpty(291, j),
                                                FillFormat(StrDef(298), {0})}),
           kTipPaleYellow);
  b.scene.ClockShownTime = b.now;
  b.n = 1;
}

// Asks the server for its game clock: at most once a second, however often the pointer
// moves over a timed item (the rows count on from the last answer meanwhile).
void RequestGameClock(KNFieldScene& scene, uint32_t now) {
  // A ClockRequestTime of 0 means nothing was asked yet. The difference is unsigned, so it stays
  // right when the millisecond clock wraps past its maximum.
  if (scene.ClockRequestTime != 0 && now - scene.ClockRequestTime < kClockRequestGapMs) return;
  scene.ClockRequestTime = now;
  uint8_t record[kChatRecordSize] = {};
  // Type and object id are written low byte first, at +4 and +6.
  record[4] = kChatType & 0xFF, record[5] = kChatType >> 8;
  const auto own = static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0);
  record[6] = own & 0xFF, record[7] = own >> 8;
  // Only the three letters are copied; the zeroed record supplies the terminator.
  std::memcpy(record + 12, "nig", 3);
  SendPacketThrottled(record, kChatRecordSize);
}

void AddTimedRows(TooltipBuild& b) {
  KNFieldScene& scene = b.scene;
  // In the first minute of server time, with no base set, no request goes out and row 0 stays
  // empty. The tail still starts at row 1.
  if (scene.ClockBaseTime == 0 && b.now <= 60000) {
    b.n = 1;
    return;
  }
  RequestGameClock(scene, b.now);
  // Without a base the count starts now from 0:00:00, so that the sum below has a starting point.
  if (scene.ClockBaseTime == 0) {
    scene.ClockBaseTime = b.now;
    scene.ClockHour = scene.ClockMinute = scene.ClockSecond = 0;
  }
  // The second of the day: a base of 14:10:05 with 7 seconds elapsed gives 51012.
  const uint32_t s = (b.now - scene.ClockBaseTime) / 1000 + (scene.ClockMinute + scene.ClockHour * 60u) * 60u + scene.ClockSecond;
  // e is the second of the next event and p the period in minutes. Most listed items run on 20
  // minutes: the first pair at the period's end, the second 5 minutes later, the third 10 minutes
  // later. Items 3328 and 3329 take the default, every half hour.
  uint32_t e = 0, p = 20;
  switch (b.t) {
    case 3324: case 3390: e = (s / 1200 + 1) * 1200; break;
    case 3325: case 3391: e = (s / 1200) * 1200 + 1500; break;
    case 3326: case 3392: e = (s / 1200) * 1200 + 1800; break;
    default: e = (s / 1800 + 1) * 1800, p = 30; break;
  }
  // The remainder by p brings the shifted events back into one period: item 3325 at s = 100 has e
  // = 1500, so 1400 seconds are left, and 23 minutes become 3, shown as "03 : 20".
  const uint32_t left = e - s, mm = (left / 60) % p;
  // The top four minute values, 16..19 of a 20-minute period, fall just after an event. They show
  // "0 : 0" with entry 280 in place of a countdown.
  if (mm < p - 4) {
    b.SetRow(0, FillFormat("%02d : %02d", {static_cast<int64_t>(mm), static_cast<int64_t>(left % 60)}), kTipLightGreen);
    b.SetRow(1, Entry(281), kTipLightGreen);
    scene.ClockShownTime = b.now;
    b.n = 2;
  } else {
    b.SetRow(0, "0 : 0", kTipPaleYellow);
    b.SetRow(1, Entry(280), kTipWhite);
    // Row 2 stays empty here, so the tail begins one row lower than under a running countdown.
    b.n = 3;
  }
}

bool IsTimedItem(int32_t t) {
  return t == 3324 || t == 3325 || t == 3326 || t == 3328 || t == 3329 || t == 3390 || t == 3391 || t == 3392;
}

// The mount grades' caps of items 2330..2335; 100 for every other item.
int32_t GradeCap(int32_t t) {
  // Each item step adds 10: 2330 gives 25, 2331 gives 35 and 2335 gives 75.
  return In(t, 2330, 2335) ? 25 + 10 * (t - 2330) : 100;
}

// classAllowed colours the first two rows, equipOk only the row of code 40. Without an own
// character record both are false and those rows turn red.
struct PassState {
  const ItemFacts& facts;
  bool classAllowed;
  bool equipOk;
};

// Writes at most one row for the value GetItemListAbility reports; the second pass adds the rows
// for effects and totals. The early returns are ordered, special codes before the plain "label :
// value" at the end.
void AddFirstPassRow(TooltipBuild& b, const PassState& st, int k) {
  const ItemData* item = &b.item;
  const int c = kAbilityRowCodes[k];
  const int32_t v = GetItemListAbility(item, c), t = b.t, a17 = st.facts.a17;
  const std::string label = Label(k);
  const uint32_t requirementColour = st.classAllowed ? kTipWhite : kTipRed;
  // Has to precede the zero test, because for items 2330..2389 a value of 0 still earns the row
  // with entry 168.
  if (c == 80 && v <= 0 && In(t, 2330, 2389)) return b.AddRow(FillFormat("%s", {Entry(168)}), kTipWhite);
  if (v == 0) return;
  if (k == 0) {
    const ItemListEntry* row = FindItemRow(t);
    // The class row is left out for a mask of 255, for ability 112 at 1 with a list class above
    // 40, and for items 4190..4200.
    const bool hidden = v == 255 || (GetItemAbility(item, 112) == 1 && row != nullptr && row->Class > 40) || In(t, 4190, 4200);
    if (!hidden) b.AddRow(FillFormat("%s : ", {label}) + ClassNames(v), requirementColour);
    return;
  }
  if (k == 1) {
    const int32_t weapon = GetItemAbility(item, 21);
    // The tens of ability 21 pick the percentage for the second number: 0 gives 130, 6 gives 150,
    // the others 100. With v = 50 and ability 21 at 2 that is 130 * 50 / 100 + 1 = 66.
    if (a17 == 192 && weapon % 10 > 1) {
      const int64_t g = weapon / 10 == 0 ? 130 : weapon / 10 == 6 ? 150 : 100;
      return b.AddRow(FillFormat("%s : %d ", {label, v}) + FillFormat(StrDef(56), {g * v / 100 + 1}), requirementColour);
    }
    return b.AddRow(FillFormat("%s : %d", {label, v}), requirementColour);
  }
  // These codes are left to the second pass, which can show two values for them.
  if ((c == 2 && a17 == 32) || c == 42 || c == 53 || c == 67 || c == 68) return;
  if (c == 26 || c == 45 || c == 46 || c == 60 || c == 150 || c == 154) return b.AddRow(FillFormat("%s : %d%%", {label, v}), kTipWhite);
  if (c == 64 || c == 65 || c == 66) return b.AddRow(label, kTipYellow);
  if (c == 81) {
    if (In(t, 2360, 2389) || In(t, 2960, 2999)) return b.AddRow(FillFormat("%s : %u", {Entry(167), v}), kTipWhite);
    return b.AddRow(FillFormat("%s : %u/%d", {label, v, GradeCap(t)}), kTipWhite);
  }
  // The limit grows with ability 81: item 2330 with ability 81 at 5 shows a limit of 30.
  if (c == 83) return b.AddRow(FillFormat("%s : %d/%d", {label, v, GetItemAbility(item, 81) + GradeCap(t)}), kTipWhite);
  if (c == 80 && v < 0) return b.AddRow(FillFormat("%s", {Entry(168)}), kTipWhite);
  // The value is in tenths of a percent: 125 prints as 12.5%.
  if (c == 40) return b.AddRow(FillFormat("%s : %d.%d%%", {label, v / 10, v % 10}), st.equipOk ? kTipWhite : kTipRed);
  if (c == 84 && In(t, 2300, 2329) && v < 1) return b.AddRow(FillFormat("%s", {Entry(170)}), kTipWhite);
  b.AddRow(FillFormat("%s : %d", {label, v}), kTipWhite);
}

// S is the item's own sum and P the total. Equal values print once, different ones as "S (P)", for
// example "25 (30)". The row depends on P alone: with P at 0 nothing is written, whatever S is.
void AddSecondPassRow(TooltipBuild& b, const PassState& st, int k) {
  const ItemData* item = &b.item;
  const int c = kAbilityRowCodes[k];
  // Codes 45 and 46 read their values under 69 and 70, but the label, the percent form and the
  // colour still follow c.
  const int L = c == 45 ? 69 : c == 46 ? 70 : c;
  const int32_t a17 = st.facts.a17;
  const bool base = c == 42 || c == 53 || (L == 2 && a17 == 32);
  const int32_t P = base ? GetItemAbility(item, L) : GetItemEffectTotal(item, L);
  const int32_t S = base ? GetItemBaseAbility(item, L) : SumItemEffect(item, L);
  if (P == 0) return;
  // Code 73 gets no row when a17 is 32, and code 67 gets one only when a17 is 64 or 192.
  if ((c == 73 && a17 == 32) || (c == 67 && a17 != 64 && a17 != 192)) return;
  const std::string label = Label(k);
  std::string text;
  if (c == 42)
    text = S == P ? FillFormat("%s : %d.%d%%", {label, P / 10, P % 10})
                  : FillFormat("%s : %d.%d%% (%d.%d%%)", {label, S / 10, S % 10, P / 10, P % 10});
  else if (c == 26 || c == 45 || c == 46 || c == 60 || c == 68 || c == 150 || c == 154)
    text = S == P ? FillFormat("%s : %d%%", {label, P}) : FillFormat("%s : %d%% (%d%%)", {label, S, P});
  else
    text = S == P ? FillFormat("%s : %d", {label, P}) : FillFormat("%s : %d (%d)", {label, S, P});
  b.AddRow(text, GetAbilityTextColor(static_cast<uint32_t>(a17), c, S));
}

// One fixed bonus row from level 9 on, chosen by a17; for 64 and 192 the list row's class decides
// between the percentage and the flat number. Other kinds get none.
void AddRefineRow(TooltipBuild& b, const ItemFacts& f) {
  if (!b.HasAbilityRoom() || f.r <= 8) return;
  const ItemListEntry* row = FindItemRow(b.t);
  const int32_t classWord = row != nullptr ? row->Class : 0;
  std::string text;
  if (f.a17 == 4 || f.a17 == 8 || f.a17 == 128) text = FillFormat("%s : 25", {Entry(80)});
  else if (f.a17 == 16) text = FillFormat("%s : 1", {Entry(151)});
  else if (f.a17 == 64 || f.a17 == 192)
    text = classWord == 47 || classWord == 44 ? FillFormat("%s : 8%%", {Entry(104)}) : FillFormat("%s : 40", {Entry(79)});
  else return;
  b.AddRow(text, kTipBlue);
}

void AddAbilityRows(TooltipBuild& b, const ItemFacts& f) {
  const CharacterRecord* me = OwnCharacterRecord();
  uint8_t flags[6] = {};
  bool equipOk = false;
  if (me != nullptr) {
    const int32_t classValue = PlayerClassValue();
    CheckItemRequirements(flags, &b.item, &me->Status.Level, classValue, classValue);
    equipOk = PlayerMayEquip(&b.item, -1);
  }
  const PassState st{f, flags[0] != 0, equipOk};
  // Both passes stop once n reaches 13, so a long item loses its last abilities rather than the
  // price row.
  for (int k = 0; k < kAbilityCodeCount && b.HasAbilityRoom(); ++k) {
    const int c = kAbilityRowCodes[k];
    // Codes 22..25 are skipped in this pass only and get their rows from the second; 47 and 48 are
    // skipped in both.
    if ((c >= 22 && c <= 25) || c == 47 || c == 48) continue;
    AddFirstPassRow(b, st, k);
  }
  for (int k = 0; k < kAbilityCodeCount && b.HasAbilityRoom(); ++k) {
    const int c = kAbilityRowCodes[k];
    if (c == 47 || c == 48) continue;
    AddSecondPassRow(b, st, k);
  }
  AddRefineRow(b, f);
}

// The header rows; false when the ability rows are skipped (the tail follows at once).
bool AddHeaderRows(TooltipBuild& b, const ItemFacts& f) {
  const int32_t t = b.t;
  b.n = 0;
  if (IsTimedItem(t)) return AddTimedRows(b), false;
  if (In(t, 3000, 3015) || In(t, 3050, 3099)) {
    AddDatedHeader(b);
    // A single row for ability 2 takes the place of both ability passes; an a17 of 32 leaves even
    // that out.
    if (f.a17 != 32) b.AddRow(FillFormat("%s : %d", {Label(6), GetItemListAbility(&b.item, 2)}), kTipWhite);
    return false;
  }
  if (In(t, 3900, 3979)) {
    const int32_t j = LastPairValue(b.item, 'j'), k = LastPairValue(b.item, 'k'), l = LastPairValue(b.item, 'l');
    b.SetRow(0, FillFormat("%s %s %s %s", {EntryOrEmpty(291, j), EntryOrEmpty(292, k), EntryOrEmpty(293, l),
                                             FillFormat(StrDef(298), {0})}),
             kTipPaleYellow);
    b.n = 1;
    return false;
  }
  if (In(t, 4106, 4109)) return false;
  // These items get the dated header and still go on to the ability rows, which then start at row
  // 1.
  if (In(t, 3980, 3992) || In(t, 3995, 3999) || In(t, 4150, 4189) || In(t, 4300, 4420)) AddDatedHeader(b);
  return true;
}

void AddGradeRows(TooltipBuild& b) {
  // The value is split into tens and units for the entry: 25 fills it with 2 and 5.
  for (int code : {56, 57}) {
    const int32_t v = GetItemAbility(&b.item, code);
    if (v > 0) b.AddRow(FillFormat(StrDef(code == 56 ? 439 : 440), {v / 10, v % 10}), kTipYellow);
  }
}

bool IsBadgeKind(int32_t b) {
  return In(b, 5, 10) || In(b, 20, 22) || In(b, 24, 26);
}

void AddBadgeRows(TooltipBuild& b, const ItemFacts& f) {
  const ItemListEntry* row = FindItemRow(b.t);
  const int32_t badge = row != nullptr ? row->Look : 0, r = f.r;
  // An item that is no badge gets a row only from refine level 10 on.
  if (!IsBadgeKind(badge) && r <= 9) return;
  const auto pair = [](int entry, int64_t value) { return FillFormat("%s : %d", {Entry(entry), value}); };
  std::string text;
  if (r < 10) {
    if (badge == 5) text = FillFormat(StrDef(195), {8});
    else if (badge == 6) text = pair(196, 40);
    else if (badge == 7) text = FillFormat(StrDef(197), {2});
    else if (badge == 8) text = pair(198, 40);
  } else {
    // The double remainder keeps u in 0..3 for values below 230 too: 229 gives -1, then 3. x
    // counts levels above 9. A badge of look 6 at level 12 with refine value 231 has u = 1 and
    // shows 2 * 3 * 40 = 240.
    const int32_t u = ((GetItemRefineValue(&b.item) - 230) % 4 + 4) % 4, x = std::max(0, r - 9);
    const int64_t factor = In(badge, 5, 8) ? 2 : 1;
    if (u == 0) text = FillFormat(StrDef(195), {factor * 8});
    else if (u == 1) text = pair(196, factor * x * 40);
    else if (u == 2) text = FillFormat(StrDef(197), {factor * 2});
    else text = pair(198, factor * x * 40);
  }
  const int64_t base = badge < 20 ? 10 : badge <= 22 ? 15 : badge <= 25 ? 30 : 40;
  // Each level below 9 adds a tenth of the base, rounded down, and from 9 on the base is doubled:
  // base 15 gives 19 at level 3 and 30 at level 9.
  const int64_t w = base + (r < 9 ? r * base / 10 : base);
  // For these looks the text from w replaces the one chosen by u above, at level 10 and higher
  // too.
  if (badge == 9 || badge == 20 || badge == 24) text = pair(196, w);
  else if (badge == 10 || badge == 21) text = pair(198, w);
  else if (badge == 22 || badge == 25 || badge == 26) {
    b.AddRow(pair(196, w), kTipBlue);
    text = pair(198, w);
  }
  if (!text.empty()) b.AddRow(text, kTipBlue);
}

// Compares without the top byte, so a table colour matches whatever its alpha; colours not listed
// are made opaque.
uint32_t HelpRowColour(uint32_t colour) {
  switch (colour & 0xFFFFFF) {
    case 0xCC9900: case 0xC7B377: return kTipOrange;
    case 0x9B9B9B: return 0xFF9B9B9B;
    case 0xFFFFFF: return kTipWhite;
    default: return 0xFF000000 | colour;
  }
}

void AddHelpLines(TooltipBuild& b) {
  // The range test keeps the g_ItemHelp index below inside 1..kItemCount - 1.
  if (!In(b.t, 1, kItemCount - 1) || In(b.t, 5104, 5106)) return;
  if (IsTooltipSkill(b.t) && (SkillOfIcon(b.t) == 103 || SkillOfIcon(b.t) == 104)) return;
  const ItemHelpEntry& help = std::as_const(g_ItemHelp)[static_cast<size_t>(b.t)];
  bool any = help.Colors[0] != 0;
  for (const auto& line : help.Texts) any = any || line[0] != '\0';
  if (!any) return;
  for (int i = 0; i < kHelpLines; ++i) {
    // The length is bounded because a text that fills its field has no terminator. Empty lines
    // take no row.
    const std::string line(help.Texts[i], strnlen(help.Texts[i], kHelpTextSize));
    if (!line.empty()) b.AddRow(line, HelpRowColour(help.Colors[i]));
  }
}

void AddTail(TooltipBuild& b, const ItemFacts& f) {
  AddGradeRows(b);
  AddBadgeRows(b, f);
  AddHelpLines(b);
}

}  // namespace

std::string ClassNames(int32_t mask) {
  std::string names;
  // Names are joined without a separator: mask 5 gives entry 121 followed at once by entry 123.
  for (int bit = 0; bit < 4; ++bit)
    if ((mask & (1 << bit)) != 0) names += Entry(121 + bit);
  return names;
}

int BuildGeneralTooltip(TooltipBuild& b, SGridControlItem* gridItem) {
  KNFieldScene& scene = b.scene;
  g_FieldHoverItemIndex = static_cast<int16_t>(b.t);
  g_TooltipItem = gridItem;
  const ItemFacts f{GetItemRefineLevel(&b.item), GetItemAbility(&b.item, 17), GetItemAbility(&b.item, 87) + 64, ItemName(b.t)};
  if (scene.TooltipTitle != nullptr) {
    auto [title, colour] = TitleOf(b, f);
    if (IsTooltipSkill(b.t)) colour = kTipLilac;
    SetTooltipRow(scene.TooltipTitle, title, colour);
  }
  SetClassLabels(GetItemAbility(&b.item, 18));
  // Rows are cleared only where this tooltip leaves them empty: a row written again with
  // the text it shows keeps its rendered text, as it does while the pointer moves over
  // the same item.
  const auto clearUnwritten = [&] {
    for (int i = 0; i < KNFieldScene::kTooltipRows; ++i)
      if ((b.written & 1u << i) == 0) SetTooltipRowText(scene.TooltipRows[i], "");
  };
  // The title is already written at this point; these items keep it and get all their rows
  // blanked.
  if (b.t >= 10000 || (b.t == 4147 && b.grid.gridKind == kGridShop)) {
    clearUnwritten();
    return 0;
  }
  if (IsTooltipSkill(b.t)) {
    if (!AddSkillRows(b)) AddTail(b, f);
  } else {
    if (AddHeaderRows(b, f)) AddAbilityRows(b, f);
    AddTail(b, f);
  }
  if (scene.TooltipRows[kLastTooltipRow] != nullptr) WritePriceRows(b);
  // Must follow the price step, whose rows would otherwise be blanked as unwritten.
  clearUnwritten();
  return 1;
}
