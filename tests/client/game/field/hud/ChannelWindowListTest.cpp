// The text-input box's amount reading and the channel window's rows, without a scene: the
// server table, the group names and the status documents are set per case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/core/data/GameTables.h"
#include "game/field/hud/ChannelWindowList.h"
#include "game/field/items/TypedAmount.h"

namespace {

TEST(TypedAmount, DigitsUpTo2147483647AreAnAmountAndEverythingElseIsRefused) {
  struct Case {
    const char* typed;
    bool number, fits;
    int32_t value;
    const char* rewritten;
  };
  const Case cases[] = {
      {"0", true, true, 0, "0"},
      {"1500", true, true, 1500, "1500"},
      {"2147483647", true, true, 2147483647, "2147483647"},
      {"000000000000012", true, true, 12, "000000000000012"},  // leading zeros change nothing
      {"2147483648", true, false, 0, "2147483648"},
      {"4294967295", true, false, 0, "4294967295"},  // never sent as -1
      {"99999999999999999999999", true, false, 0, "99999999999999999999999"},
      {"-5", false, false, 0, "-5"},
      {"12a", false, false, 0, "12a"},
      {" 12", false, false, 0, " 12"},
      {"50%", false, false, 0, "50!"},
      {"", false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string text = c.typed;
    const TypedAmount amount = ReadTypedAmount(text);
    EXPECT_EQ(amount.number, c.number);
    EXPECT_EQ(amount.fits, c.fits);
    EXPECT_EQ(amount.value, c.value);
    EXPECT_EQ(text, c.rewritten);
  }
}

class ChannelRows : public ::testing::Test {
protected:
  ChannelRows() {
    std::memset(g_ServerList, 0, sizeof g_ServerList);
    std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
    std::memset(g_ChannelNames, 0, sizeof g_ChannelNames);
    std::snprintf(g_StrDef[70], kStrDefEntrySize, "%s", "Fechado");
  }
  ~ChannelRows() override {
    std::memset(g_ServerList, 0, sizeof g_ServerList);
    std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
    std::memset(g_ChannelNames, 0, sizeof g_ChannelNames);
  }
  // Group index `group` named `name` with its status at "status<group>" and channels on `slots`.
  static void Group(int group, const char* name, std::initializer_list<int> slots) {
    std::snprintf(g_ServerGroupNames[group], kServerGroupNameSize, "%s", name);
    std::snprintf(g_ServerList[group][0], kServerSlotSize, "status%d", group);
    for (int slot : slots) std::snprintf(g_ServerList[group][slot], kServerSlotSize, "10.0.%d.%d", group, slot);
  }
  std::vector<ChannelWindowRow> Rows(int own, int day) {
    return BuildChannelWindowRows(own, day, [this](const char* address) {
      fetched.push_back(address);
      const auto found = documents.find(address);
      return found != documents.end() ? found->second : std::string();
    });
  }
  std::map<std::string, std::string> documents;
  std::vector<std::string> fetched;
};

TEST_F(ChannelRows, TheOwnGroupListsItsChannelsBySlotWithCountsFullAndTheChannelOfTheDay) {
  Group(0, "Alpha", {1, 2, 5});  // slots 3 and 4 are a gap
  Group(1, "Beta", {1});
  documents["status0"] = "10\n601\n7\n8\n499\n";
  // Day 5 of the month over three channels: channel 2 is the channel of the day.
  const std::vector<ChannelWindowRow> rows = Rows(0, 5);
  ASSERT_EQ(rows.size(), 3u);
  const char* texts[] = {"Alpha-1", "Alpha-2FULL", "Alpha-5"};
  const int32_t counts[] = {10, 601, 499}, states[] = {-1, -2, -1}, slots[] = {1, 2, 5};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].text, texts[i]);
    EXPECT_EQ(rows[i].count, counts[i]);
    EXPECT_EQ(rows[i].state, states[i]);
    EXPECT_EQ(rows[i].slot, slots[i]);
  }
  EXPECT_EQ(fetched, std::vector<std::string>{"status0"});
}

// A channel with a name of its own shows the name in place of its number, in both forms;
// "FULL" follows the whole name (the server selection's cut to 14 characters is its own).
TEST_F(ChannelRows, AChannelWithANameOfItsOwnShowsTheNameInPlaceOfItsNumber) {
  Group(0, "Alpha", {1, 2, 3});
  Group(1, "Beta", {1});
  std::snprintf(g_ChannelNames[0][1], kServerGroupNameSize, "Arena");
  std::snprintf(g_ChannelNames[0][3], kServerGroupNameSize, "ColiseuDoNorte");
  documents["status0"] = "10\n20\n700\n";
  std::vector<std::string> texts;
  for (const ChannelWindowRow& row : Rows(0, 2)) texts.push_back(row.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Alpha-Arena", "Alpha-2", "Alpha-ColiseuDoNorteFULL"}));
  // Beta is the last group: Alpha's row names its channel of the day (day 4: channel 1).
  documents["status0"] = "0\n5\n";
  const std::vector<ChannelWindowRow> last = Rows(1, 4);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last[0].text, "Alpha-Arena");
  EXPECT_EQ(last[0].count, 5);
}

TEST_F(ChannelRows, AnUnreachableDocumentLeavesTheOwnCountsAtZeroAndAGroupWithoutChannelsHasNoRows) {
  Group(0, "Alpha", {1, 2});
  Group(1, "Beta", {});
  Group(2, "Gamma", {1});
  for (const ChannelWindowRow& row : Rows(0, 31)) EXPECT_EQ(row.count, 0);
  // No channel: no channel of the day to divide by, and nothing listed.
  EXPECT_TRUE(Rows(1, 31).empty());
  EXPECT_TRUE(Rows(-1, 1).empty());
  EXPECT_TRUE(Rows(10, 1).empty());
}

TEST_F(ChannelRows, TheLastGroupListsEachOtherGroupAtItsChannelOfTheDay) {
  Group(0, "Alpha", {1, 2, 3});
  Group(1, "Beta", {});  // no channel: no channel of the day, no count
  Group(2, "Gamma", {1, 2, 3});
  Group(3, "Delta", {4});
  std::snprintf(g_ServerList[4][0], kServerSlotSize, "status4");  // past the own group, unnamed
  std::memset(g_ServerGroupNames[3], 0, kServerGroupNameSize);    // the names end at Gamma
  // Eleven values; day 4 over three channels picks value 1 of Alpha's.
  documents["status0"] = "0\n501\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  const std::vector<ChannelWindowRow> rows = Rows(2, 4);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].text, "Alpha-1FULL");
  EXPECT_EQ(rows[0].count, 501);
  EXPECT_EQ(rows[0].slot, 1);
  EXPECT_EQ(rows[1].text, "Beta");
  EXPECT_EQ(rows[1].count, -1);
  EXPECT_EQ(rows[1].slot, 2);
  for (int i : {0, 1}) EXPECT_EQ(rows[static_cast<size_t>(i)].state, -2);
  // Groups 3 and 4 stand past the own one.
  for (int i : {2, 3}) {
    EXPECT_EQ(rows[static_cast<size_t>(i)].text, "Fechado");
    EXPECT_EQ(rows[static_cast<size_t>(i)].slot, 0);
    EXPECT_EQ(rows[static_cast<size_t>(i)].count, -1);
  }
  EXPECT_EQ(fetched, std::vector<std::string>{"status0"});
  // The last group without the own group's channel for Alpha: its row enters nothing.
  std::memset(g_ServerList[2][1], 0, kServerSlotSize);
  EXPECT_EQ(Rows(2, 4)[0].slot, 0);
}

TEST_F(ChannelRows, AnUnreachableOtherGroupLeavesItsRowWithoutABarAndASingleGroupIsNeverTheLastGroupForm) {
  Group(0, "Alpha", {1});
  Group(1, "Beta", {1, 2});
  const std::vector<ChannelWindowRow> rows = Rows(1, 2);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, "Alpha-1");
  EXPECT_EQ(rows[0].count, -1);
  std::memset(g_ServerGroupNames[1], 0, kServerGroupNameSize);
  std::memset(g_ServerList[1], 0, sizeof g_ServerList[1]);
  documents["status0"] = "3\n";
  const std::vector<ChannelWindowRow> single = Rows(0, 2);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].text, "Alpha-1");
  EXPECT_EQ(single[0].count, 3);
}

}  // namespace
