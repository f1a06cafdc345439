// The auction's view of the item table: search keys in UTF-8 and Windows-1252, the item
// kinds of the type filter, the name and attribute lines, and the catalogue's filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/core/data/GameTables.h"
#include "../TestItems.h"
#include "game/windows/trading/AuctionCatalogue.h"

namespace {

// The fixture only lends its tests the Item helper that fills the item table. The search key test
// below needs no items and is a plain TEST.
class AuctionCatalogue : public ::testing::Test, protected TestItems {};

TEST(AuctionSearchKey, FoldsAccentsInBothEncodingsAndDropsTheRest) {
  const std::pair<const char*, const char*> cases[] = {
      {"Poção de Vida!", "pocaodevida"},               // UTF-8
      {"Po\xE7\xE3o de Vida!", "pocaodevida"},         // Windows-1252
      {"pocao_de_vida", "pocaodevida"},
      {"ÀÉÎÕÜ çñýÿ ªº Ø", "aeiou cnyy ao o"},
      {"\xC0\xC9\xCE\xD5\xDC", "aeiou"},
      {"Espada +7 (Rara)", "espada7rara"},
      {"é!", "e"},
      {"\x80\x9F\xA9\xD7", ""},                        // €, Ÿ, ©, × have no letter
      {"\xC3", "a"},                                   // a lead byte alone is the 1252 letter Ã
      {"", ""},
  };
  for (const auto& [text, key] : cases) {
    // Blanks in the wanted keys only group the letters for the reader. A real key has none, so
    // "aeiou cnyy ao o" is compared as "aeioucnyyaoo".
    std::string want = key;
    want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
    EXPECT_EQ(NormalizeSearchKey(text), want) << text;
  }
  EXPECT_EQ(NormalizeSearchKey(nullptr), "");
}

TEST_F(AuctionCatalogue, CategoriesFollowThePositionMaskThenTheKind) {
  Item(10, "Espada", 64);
  Item(11, "Arco", 192);
  Item(12, "Elmo", 8);
  // 0x4100 is 0x4000 plus 0x100, and 0x100 alone is the mask of "Anel" in category 3. The result 4
  // therefore shows that the higher bit is looked at first.
  Item(13, "Cavalo", 0x4100);
  Item(14, "Anel", 256);
  Item(15, "Estranho", 1);
  // With a zero mask, the value of effect 38 decides: 187 gives 6 and 3 gives 5. The pair sits in
  // slot 2 here and in slot 0 below, so the slot does not matter. Without the pair the item falls
  // to 7.
  Item(16, "Pedra", 0).Effects[2] = {38, 187};
  Item(17, "Pocao", 0).Effects[0] = {38, 3};
  Item(18, "Lixo", 0);
  const std::pair<int32_t, int32_t> cases[] = {
      {10, 1}, {11, 1}, {12, 2}, {13, 4}, {14, 3}, {15, 7}, {16, 6}, {17, 5}, {18, 7}, {0, 7}, {6500, 7}, {-3, 7},
  };
  for (const auto& [index, category] : cases) EXPECT_EQ(AuctionItemCategory(index), category) << index;
}

TEST_F(AuctionCatalogue, TheNameShowsBlanksAndRefineAndTheAttributesTheirLabels) {
  Item(20, "Espada_Longa", 64);
  char name[128], attributes[160];
  ItemData item;
  item.ItemIndex = 20;
  item.Effects[0] = {41, 5};
  // An effect without a label is left out together with its separator, so the two labelled ones
  // are joined by a single comma.
  item.Effects[1] = {99, 3};  // no label
  item.Effects[2] = {73, 12};
  DescribeItem(item, name, attributes);
  EXPECT_STREQ(name, "Espada Longa");
  EXPECT_STREQ(attributes, "Precisão +5, Dano +12");
  item.Effects[1] = {74, 0};  // a zero value is not listed
  DescribeItem(item, name, attributes);
  EXPECT_STREQ(attributes, "Precisão +5, Dano +12");
  // The buffers still hold the texts of the call before, so the empty strings show that an item
  // without a name clears both.
  item.ItemIndex = 0;
  DescribeItem(item, name, attributes);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(attributes, "");
  item.ItemIndex = 6500;
  DescribeItem(item, name, attributes);
  EXPECT_STREQ(name, "");
}

TEST_F(AuctionCatalogue, TheCatalogueSkipsUntradeableAndPlaceholderItemsAndFilters) {
  // The value is a bit mask: 2 is 1 << 1, so the item passes class bit 1 and is dropped for class
  // bit 0.
  Item(30, "Espada Curta", 64).Effects[0] = {18, 2};  // class 1 only
  Item(31, "Espada de Treino", 64).Effects[0] = {200, 1};  // bound
  // These three are dropped for their names alone, since mask and effects are those of an ordinary
  // weapon.
  Item(32, "not_used_3", 64);
  Item(33, "ITEM_33", 64);
  Item(34, "Used", 64);
  // These two have an ordinary name and no effect, so only their index can keep them out.
  Item(446, "Espada Presa", 64);
  Item(528, "Espada Presa", 64);
  Item(35, "Escudo", 2);
  Item(36, "Poção", 0).Effects[0] = {38, 1};
  const auto list = [](int32_t type, int32_t classBit, const char* search) {
    return BuildCatalogueList({type, classBit, NormalizeSearchKey(search)});
  };
  EXPECT_EQ(list(0, -1, ""), (std::vector<int32_t>{30, 35, 36}));
  EXPECT_EQ(list(1, -1, ""), (std::vector<int32_t>{30}));
  EXPECT_EQ(list(0, 1, ""), (std::vector<int32_t>{30, 35})) << "no class mask: every class; not equipment: none";
  EXPECT_EQ(list(0, 0, ""), (std::vector<int32_t>{35}));
  EXPECT_EQ(list(0, -1, "POCAO"), (std::vector<int32_t>{36}));
  // Items 31, 446 and 528 match "esp" as well, so the single result shows that a search does not
  // bring back what the trade rules drop.
  EXPECT_EQ(list(0, -1, "esp"), (std::vector<int32_t>{30}));
}

}  // namespace
