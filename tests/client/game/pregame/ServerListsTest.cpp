// The rules of the server-selection lists: groups listed, channel of the day, the weekly
// badge and the row texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/pregame/ServerLists.h"

namespace {

// These tests fill the global server tables by hand and check what the list rules make of them.
// The constructor zeroes the tables, so a test sees just the groups, names and strings it writes
// itself. Rows take two steps: HighestGroupEntry gives the upper bound, and BuildGroupRows walks
// down from it. The badge and status-day rules get all they need as arguments and touch no table
// here.
class ServerLists : public ::testing::Test {
protected:
  ServerLists() {
    std::memset(g_ServerList, 0, sizeof g_ServerList);
    std::memset(g_ServerGroupNumbers, 0, sizeof g_ServerGroupNumbers);
    std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
    std::memset(g_StrDef, 0, sizeof g_StrDef);
  }
  ~ServerLists() override {
    std::memset(g_ServerList, 0, sizeof g_ServerList);
    std::memset(g_ServerGroupNumbers, 0, sizeof g_ServerGroupNumbers);
    std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
  }
  // Slot 0 takes the status address, without which a group gets no row; the listed slots become
  // its channels. The index is zero-based, so index 4 is group number 5.
  static void Group(int index, std::initializer_list<int> slots) {
    std::strcpy(g_ServerList[index][0], "http://127.0.0.1/status");
    for (int slot : slots) std::strcpy(g_ServerList[index][slot], "127.0.0.1");
  }
  static void Entry(int entry, int number, const char* name) {
    g_ServerGroupNumbers[entry] = number;
    std::strcpy(g_ServerGroupNames[entry], name);
  }
};

TEST_F(ServerLists, ChannelOfTheDayCountsTheGroupsChannels) {
  EXPECT_EQ(ChannelOfTheDay(3, 7), 1);
  // With 3 channels, day 7 gives 7 mod 3 = 1, while day 9 gives 0, which stands for the last
  // channel, 3. A group with no channels must give 0 rather than divide by zero.
  EXPECT_EQ(ChannelOfTheDay(3, 9), 3) << "day mod n of 0 is channel n";
  EXPECT_EQ(ChannelOfTheDay(0, 9), 0);
  Group(0, {1, 2, 5});
  // Four strings are filled, but slot 0 is the status address and does not count. The gap at slots
  // 3 and 4 does not end the count.
  EXPECT_EQ(CountChannels(0), 3);
  EXPECT_EQ(CountChannels(1), 0);
}

TEST_F(ServerLists, GroupRowsRunBackwardsAndKeepTheirGroupAcrossGapsAndZeros) {
  Group(0, {1});
  Group(1, {1});
  Group(4, {1});  // group 5 exists though groups 3 and 4 do not
  Entry(0, 1, "Alfa");
  Entry(1, 0, "");     // a zero entry between groups
  Entry(2, 2, "Beta");
  Entry(3, 3, "Gama");  // group 3 has no status address: skipped
  Entry(4, 5, "");      // no name: the next entry's name
  Entry(5, 11, "Fora");  // outside 1..10: ignored
  const int highest = HighestGroupEntry(0);
  EXPECT_EQ(highest, 5) << "the highest group number in 1..10";
  const std::vector<GroupRow> rows = BuildGroupRows(highest);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].groupNumber, 5);
  // Entry 4 has no name, so the text comes from entry 5, even though that entry's own number, 11,
  // never makes a row.
  EXPECT_EQ(rows[0].text, "Fora");
  EXPECT_EQ(rows[1].groupNumber, 2);
  EXPECT_EQ(rows[1].text, "Beta");
  EXPECT_EQ(rows[2].groupNumber, 1);
  EXPECT_EQ(rows[2].text, "Alfa");
}

TEST_F(ServerLists, AGroupWithoutAnyNameUsesItsStringTableEntry) {
  Group(2, {1});
  Entry(0, 3, "");
  std::strcpy(g_StrDef[66], "Servidor %d %s %%");
  const std::vector<GroupRow> rows = BuildGroupRows(HighestGroupEntry(0));
  ASSERT_EQ(rows.size(), 1u);
  // Group number 3 appears as 2, its zero-based index. The %s survives as plain text and %%
  // shrinks to one percent sign.
  EXPECT_EQ(rows[0].text, "Servidor 2 %s %") << "only %d is filled; nothing acts as a format";
}

TEST_F(ServerLists, RowTextsMarkFullChannelsAbove600) {
  Entry(0, 1, "Rynhallow");
  Entry(1, 2, "UmNomeMuitoLongo");
  EXPECT_EQ(ChannelRowText(1, 3, 600), "Rynhallow-3");
  EXPECT_EQ(ChannelRowText(1, 3, 601), "Rynhallow-3FULL");
  // The name with "-10" has 19 characters; it is cut to 14 before FULL is added, so the channel
  // number is lost.
  EXPECT_EQ(ChannelRowText(2, 10, 700), "UmNomeMuitoLon" "FULL");
  std::strcpy(g_StrDef[68], "Grupo %d canal %d");
  // Group 4 has no entry, so the string table supplies the text, filled with group and then
  // channel.
  EXPECT_EQ(ChannelRowText(4, 2, -1), "Grupo 4 canal 2");
}

TEST_F(ServerLists, TheWeeklyBadge) {
  // Mode 1: day 8 marks the even channels, days 1, 15 and 29 the odd ones.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(ChannelBadge(k, 1, 8, 0), k % 2 == 0) << k;
    for (int day : {1, 15, 29}) EXPECT_EQ(ChannelBadge(k, 1, day, 0), k % 2 == 1) << k << " day " << day;
  }
  // Other modes: day d with (d - 3) mod 7 = 0 only. d = 3 + 7w.
  const auto at = [](int64_t days) { return days * 86400 + 3600; };
  // Week 2 (day 17) is binary 10, so bit 1 is set and every channel gets the badge. Week 4 (day
  // 31) is binary 100, so bit 1 is clear and just the even channels do.
  const int64_t weekWithBit1 = 3 + 7 * 2, weekWithoutBit1 = 3 + 7 * 4;
  for (int k = 1; k <= 10; ++k) {
    EXPECT_TRUE(ChannelBadge(k, 0, 1, at(weekWithBit1))) << k;
    EXPECT_EQ(ChannelBadge(k, 0, 1, at(weekWithoutBit1)), k % 2 == 0) << k;
    // Day 18 gives (18 - 3) mod 7 = 1, so no channel is marked whatever the week.
    EXPECT_FALSE(ChannelBadge(k, -1, 1, at(weekWithBit1 + 1))) << k;
  }
}

TEST_F(ServerLists, ADayTheMonthCannotHaveIsToday) {
  const struct {
    int32_t documentDay;
    int expected;
  } cases[] = {{1, 1}, {31, 31}, {8, 8}, {-1, 14}, {0, 14}, {32, 14}, {INT32_MIN, 14}, {INT32_MAX, 14}};
  // Days 1 to 31 pass through; anything else, the 32-bit extremes included, becomes the 14 given
  // as today.
  for (const auto& c : cases) EXPECT_EQ(StatusDay(c.documentDay, 14), c.expected) << c.documentDay;
}

}  // namespace
