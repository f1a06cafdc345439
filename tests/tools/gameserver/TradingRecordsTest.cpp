// The peer's auction page and order book: described lists land where the client reads
// them, counts may be sent out of range on purpose, and bad descriptions name their line.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "Script.h"
#include "TempFolder.h"
#include "TradingRecords.h"

namespace {

using namespace gameserver;

// Reads four bytes, low one first, as a signed number. The top byte is made unsigned before its
// shift, because 0x80 or more shifted by 24 would not fit an int. The caller keeps at + 3 inside
// the packet.
int32_t I32At(const std::vector<uint8_t>& p, size_t at) {
  return static_cast<int32_t>(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | static_cast<uint32_t>(p[at + 3]) << 24);
}

TEST(TradingRecords, AnAuctionPageLandsWhereTheClientReadsIt) {
  const auto page = ParseAuctionPage("page 1\ntotal 25\nrow 7 40 3 1234567 125 1 \"Bia\" 61 5\nrow 8 41 1 10 0 0 \"Caio\"\n");
  // These bytes include the header, so offsets are used as they are and the type is found at 4.
  const std::vector<uint8_t> p = Plain(AuctionOrders(page));
  ASSERT_EQ(p.size(), 908u);
  EXPECT_EQ(p[4] | p[5] << 8, 0x3F1);
  EXPECT_EQ(I32At(p, 16), 1);
  EXPECT_EQ(I32At(p, 20), 25);
  // Without a count line the number of rows is sent; further down, \"count 99\" is sent as it
  // stands with no row at all.
  EXPECT_EQ(I32At(p, 24), 2);
  EXPECT_EQ(I32At(p, 28), 7);
  EXPECT_EQ(p[32], 40);
  EXPECT_EQ(p[34], 61);
  EXPECT_EQ(p[35], 5);
  EXPECT_EQ(I32At(p, 40), 3);
  EXPECT_EQ(I32At(p, 44), 1234567);
  EXPECT_EQ(I32At(p, 48), 125);
  EXPECT_EQ(p[52], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 56)), "Bia");
  // Rows are 44 bytes long, so the second starts at 72. The fixed size has room for twenty: 28 +
  // 20 * 44 = 908.
  EXPECT_EQ(I32At(p, 28 + 44), 8);
  EXPECT_EQ(I32At(Plain(AuctionOrders(ParseAuctionPage("count 99\n"))), 24), 99);
  // In turn: no name, a name of 17 letters, a 61 without its second number, an unknown word, and a
  // page that is no number.
  for (const char* bad : {"row 1 2 3 4 5 6\n", "row 1 2 3 4 5 6 \"ABCDEFGHIJKLMNOPQ\"\n", "row 1 2 3 4 5 6 \"A\" 61\n",
                          "rows 3\n", "page x\n"})
    EXPECT_THROW(ParseAuctionPage(bad), std::invalid_argument) << bad;
}

TEST(TradingRecords, AnOrderBookLandsWhereTheClientReadsIt) {
  const auto book = ParseOrderBook("ask 900 10 10\nask 950 20 0\nbid 800 100 30\nown 41 1 10 6 900 61\n"
                                   "waiting 1234 3\nlast 875\nbid-count 11\n");
  const std::vector<uint8_t> p = Plain(ExchangeBook(book));
  ASSERT_EQ(p.size(), 836u);
  EXPECT_EQ(p[4] | p[5] << 8, 0x3E3);
  EXPECT_EQ(I32At(p, 12), 2);
  EXPECT_EQ(I32At(p, 16), 900);
  EXPECT_EQ(I32At(p, 20), 10);
  EXPECT_EQ(I32At(p, 28), 10);
  EXPECT_EQ(I32At(p, 32), 950);
  // One bid is described, but the bid-count line replaces that 1. The ten asks of 16 bytes before
  // it end at 16 + 160 = 176.
  EXPECT_EQ(I32At(p, 176), 11) << "a count out of range, as asked";
  EXPECT_EQ(I32At(p, 180), 800);
  EXPECT_EQ(I32At(p, 340), 1);
  EXPECT_EQ(I32At(p, 344), 41);
  EXPECT_EQ(I32At(p, 348), 1);
  EXPECT_EQ(I32At(p, 364), 61);
  EXPECT_EQ(I32At(p, 824), 1234);
  EXPECT_EQ(I32At(p, 828), 3);
  EXPECT_EQ(I32At(p, 832), 875);
  // The table holds ten asks, so an eleventh line is refused, although a count of 11 may be sent.
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "ask 1 1 0\n";
  for (const std::string& bad : {eleven, std::string("ask 1 2\n"), std::string("own 1 2 3 4 5\n"), std::string("spread 3\n")})
    EXPECT_THROW(ParseOrderBook(bad), std::invalid_argument) << bad;
}

TEST(TradingRecords, ScriptsSendThemFromFiles) {
  testsupport::TempFolder folder;
  // Each unnamed stream closes with its statement, so the files are complete before ParseScript
  // reads them.
  std::ofstream(folder.Path() / "page.txt") << "total 1\nrow 7 40 3 100 60 0 \"Bia\"\n";
  std::ofstream(folder.Path() / "book.txt") << "ask 900 10 0\n";
  std::ofstream(folder.Path() / "bad.txt") << "row 1\n";
  const auto steps = ParseScript("send auction-page page.txt\nsend order-book book.txt\n", folder.Path());
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].frame.type, 0x3F1);
  EXPECT_EQ(steps[1].frame.type, 0x3E3);
  try {
    ParseScript("send auction-page bad.txt\n", folder.Path());
    ADD_FAILURE() << "a bad page was taken";
  } catch (const std::invalid_argument& e) {
    // The error has to name the described file, as the script's own line is not where the mistake
    // lies.
    EXPECT_NE(std::string(e.what()).find("bad.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
