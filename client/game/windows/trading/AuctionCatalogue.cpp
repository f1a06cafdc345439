/*
 * Turns rows of the item table into what the auction shows and filters by. It keeps no state: rows
 * are looked up by index through FindItemRow, and a missing row gives an empty description or the
 * category for others. BuildCatalogueList ties the rest together, passing each index through the
 * trade, placeholder, category, class and name tests in turn. The name test folds only the row's
 * name, so the filter's key must already have gone through NormalizeSearchKey.
 */
#include "game/windows/trading/AuctionCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/windows/TextHelpers.h"

const char* const kAuctionTypeNames[kAuctionTypeCount] = {"Todos",    "Armas",       "Armaduras", "Acessórios",
                                                          "Montarias", "Consumíveis", "Refinação", "Outros"};
const char* const kAuctionClassNames[5] = {"Todas", "Steelwarden", "Aelith", "BeastMaster", "Huntress"};

namespace {

constexpr int kLabelCount = 24;
struct AttributeLabel {
  // Rows with fewer than three codes are filled up with 0, which is why LabelOf must not match
  // code 0.
  uint8_t codes[3];
  const char* label;
};
// Codes that share a label are not added up: an item carrying both 2 and 67 lists "Dano" twice.
constexpr AttributeLabel kLabels[kLabelCount] = {
    {{2, 67, 73}, "Dano"},       {{3, 53, 72}, "Defesa"},     {{4}, "HP"},           {{5}, "MP"},
    {{7}, "FOR"},                {{8}, "INT"},                {{9}, "DES"},          {{10}, "CON"},
    {{26}, "Vel. ataque"},       {{29}, "Vel. movimento"},    {{40}, "Esquiva"},     {{41}, "Precisão"},
    {{42, 71}, "Crítico"},       {{44}, "Economia de MP"},    {{45, 69}, "HP%"},     {{46, 70}, "MP%"},
    {{47}, "Regen. HP"},         {{48}, "Regen. MP"},         {{49}, "Resist. 1"},   {{50}, "Resist. 2"},
    {{51}, "Resist. 3"},         {{52}, "Resist. 4"},         {{54}, "Resist. todas"}, {{60, 68}, "Mágico"},
};
constexpr uint8_t kSpecialCode = 74;

// Null for a code without a label; DescribeItem leaves such effects out of the line.
const char* LabelOf(uint8_t code) {
  if (code == kSpecialCode) return "Especiais";
  for (const AttributeLabel& l : kLabels)
    if (code != 0 && std::find(std::begin(l.codes), std::end(l.codes), code) != std::end(l.codes)) return l.label;
  return nullptr;
}

// The base letter of an accented Latin-1 character, or 0 when it has none.
char FoldLatin1(unsigned c) {
  // Both cases fold to the lower-case letter, so the caller needs no case step afterwards. The
  // ordinal signs 0xAA and 0xBA count as a and o.
  if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5) || c == 0xAA) return 'a';
  if (c == 0xBA || (c >= 0xD2 && c <= 0xD6) || c == 0xD8 || (c >= 0xF2 && c <= 0xF6) || c == 0xF8) return 'o';
  if (c == 0xC7 || c == 0xE7) return 'c';
  if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) return 'e';
  if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return 'i';
  if (c == 0xD1 || c == 0xF1) return 'n';
  if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return 'u';
  if (c == 0xDD || c == 0xFD || c == 0xFF) return 'y';
  return 0;
}

// The first pair with the code wins, and 0 can mean either a missing code or a stored 0.
int32_t FirstEffectValue(const ItemListEntry& row, int16_t code) {
  for (const ItemTableEffect& e : row.Effects)
    if (e.Code == code) return e.Value;
  return 0;
}


// The table name, bounded by its field.
std::string_view RowName(const ItemListEntry& row) { return {row.Name, strnlen(row.Name, sizeof row.Name)}; }

bool IsPlaceholderName(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  // "USED" must be the whole name, while the other two match as prefixes: "Item_12" is a
  // placeholder, "Used Sword" is not.
  return upper == "USED" || upper.rfind("NOT_USED", 0) == 0 || upper.rfind("ITEM_", 0) == 0;
}

bool FitsClass(const ItemListEntry& row, int32_t classBit) {
  // A row with no position bits fits no class, so any class filter drops categories 5 and 6
  // entirely.
  if ((row.PositionMask & 0xFFFF) == 0) return false;
  // One bit per class, with 0 meaning every class: a mask of 5 fits class bits 0 and 2 only.
  int32_t mask = FirstEffectValue(row, 18) & 0xF;
  if (mask == 0) mask = 0xF;
  return (mask >> classBit & 1) != 0;
}

}  // namespace

std::string NormalizeSearchKey(const char* text) {
  std::string key;
  if (text == nullptr) return key;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    unsigned c = *p;
    // Accepts UTF-8 and single-byte text alike. "ç" as C3 A7 becomes 3 << 6 | 0x27 = 0xE7, the
    // same value a lone Windows-1252 byte has. Looking at p[1] stays in bounds because the text
    // ends in a zero byte.
    if ((c == 0xC2 || c == 0xC3) && p[1] >= 0x80 && p[1] <= 0xBF) {
      c = (c & 0x1F) << 6 | (p[1] & 0x3F);
      ++p;
    }
    if (c < 128) {
      const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      if ((lower >= 'a' && lower <= 'z') || IsAsciiDigit(lower)) key += lower;
    } else if (const char base = FoldLatin1(c)) {
      key += base;
    }
  }
  return key;
}

int32_t AuctionItemCategory(int32_t index) {
  const ItemListEntry* row = FindItemRow(index);
  if (row == nullptr) return 7;
  const uint32_t m = row->PositionMask & 0xFFFF;
  const int32_t t = FirstEffectValue(*row, 38);
  // The order of these tests matters: 192 contains bit 128 yet is a weapon, and 0x4000 must be
  // tested before the m >= 256 line, which would call it an accessory. Small combinations such as
  // 6 fall through to 7.
  if (m == 64 || m == 192) return 1;
  if (m == 2 || m == 4 || m == 8 || m == 16 || m == 32 || m == 128) return 2;
  if ((m & 0x4000) != 0) return 4;
  if (m >= 256) return 3;
  if (m != 0) return 7;
  // Reached only by rows without position bits; for these the value of effect 38 decides.
  static constexpr int32_t kRefining[] = {4, 5, 7, 9, 187, 235, 236, 237, 238, 242};
  if (std::find(std::begin(kRefining), std::end(kRefining), t) != std::end(kRefining)) return 6;
  return t > 0 ? 5 : 7;
}

void DescribeItem(const ItemData& item, char (&name)[128], char (&attributes)[160]) {
  name[0] = attributes[0] = '\0';
  const ItemListEntry* row = FindItemRow(item.ItemIndex);
  if (row == nullptr) return;
  std::string shown(RowName(*row));
  std::replace(shown.begin(), shown.end(), '_', ' ');
  const int32_t refine = GetItemRefineLevel(&item);
  // The name is cut to 95 bytes so that the refine suffix still fits in the 128-byte buffer.
  if (refine > 0) std::snprintf(name, sizeof name, "%.95s +%d", shown.c_str(), refine);
  else std::snprintf(name, sizeof name, "%.95s", shown.c_str());
  size_t used = 0;
  for (const ItemEffect& effect : item.Effects) {
    const char* label = LabelOf(effect.Code);
    if (label == nullptr || effect.Value == 0) continue;
    const int wrote = std::snprintf(attributes + used, sizeof attributes - used, "%s%s +%d", used > 0 ? ", " : "", label,
                                    effect.Value);
    // snprintf returns the length it wanted, not what it wrote. With 150 bytes used, an entry of
    // 15 would reach 165, so the text is cut back to 150 and no half entry remains.
    if (wrote < 0 || used + static_cast<size_t>(wrote) >= sizeof attributes) {
      attributes[used] = '\0';  // an entry that does not fit ends the list
      break;
    }
    used += static_cast<size_t>(wrote);
  }
}

bool IsUntradeableItem(int32_t index) {
  static constexpr int32_t kFixed[] = {446, 508, 509, 522, 747, 3993, 3994};
  return (index >= 526 && index <= 531) || std::find(std::begin(kFixed), std::end(kFixed), index) != std::end(kFixed);
}

std::vector<int32_t> BuildCatalogueList(const CatalogueFilter& filter) {
  std::vector<int32_t> list;
  for (int32_t index = 1; index < kItemCount; ++index) {
    const ItemListEntry* row = FindItemRow(index);
    if (row == nullptr || row->Name[0] == '\0' || IsUntradeableItem(index)) continue;
    bool bound = false;
    // Looks at every pair, unlike FirstEffectValue, so a non-zero 200 behind a zero one still
    // excludes the item.
    for (const ItemTableEffect& e : row->Effects) bound = bound || (e.Code == 200 && e.Value != 0);
    if (bound || IsPlaceholderName(RowName(*row))) continue;
    if (filter.type != 0 && AuctionItemCategory(index) != filter.type) continue;
    if (filter.classBit >= 0 && !FitsClass(*row, filter.classBit)) continue;
    // A match anywhere in the name counts. Underscores vanish in the folding, so the key "devida"
    // finds "Poção_de_Vida".
    if (!filter.key.empty() && NormalizeSearchKey(std::string(RowName(*row)).c_str()).find(filter.key) == std::string::npos)
      continue;
    list.push_back(index);
  }
  return list;
}
