// A trade between players as the peer's script lines write it: the request and the
// partner's offer (0x383) with their fields at their offsets, the inventory reload that
// ends a trade (0x185), and the lines the peer refuses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PlayerTradeRecords.h"
#include "RecordValue.h"
#include "Script.h"

namespace {

using gameserver::Frame;

using gameservertest::At;

TEST(PlayerTradeRecords, ARequestAndAnOfferTakeTheirLayouts) {
  // An item is written as place:item, then up to three effect:value pairs. The place decides the
  // offset, not the order of the words: 3 is given first but lands at 12 + 8 * 3 = 36, behind
  // place 0 at 12.
  const auto steps = gameserver::ParseScript("send trade 77 partner=500\n"
                                             "send trade 77 gold=1000 accepted=1 3:210 0:412:61:20:2:5\n");
  ASSERT_EQ(steps.size(), 2u);
  const Frame& request = steps[0].frame;
  EXPECT_EQ(request.type, 0x383);
  EXPECT_EQ(request.id, 77) << "the player asked";
  ASSERT_EQ(request.Size(), 156u);
  EXPECT_EQ(At(request, 154, 2), 500u);
  // Fifteen 8-byte items fill offsets 12..131 and one slot byte for each follows at 132..146. An
  // unused slot byte is 255, because 0 is itself an inventory slot.
  for (size_t k = 0; k < 15; ++k) {
    EXPECT_EQ(At(request, 12 + 8 * k, 2), 0u) << "no item " << k;
    EXPECT_EQ(At(request, 132 + k, 1), 255u) << "no slot named for " << k;
  }
  EXPECT_EQ(At(request, 148, 4), 0u);
  EXPECT_EQ(At(request, 152, 1), 0u);

  const Frame& offer = steps[1].frame;
  ASSERT_EQ(offer.Size(), 156u);
  EXPECT_EQ(At(offer, 12, 2), 412u);
  // Behind the two-byte item number come the pairs: 61 with 20, then 2 with 5.
  EXPECT_EQ(At(offer, 14, 1), 61u);
  EXPECT_EQ(At(offer, 15, 1), 20u);
  EXPECT_EQ(At(offer, 16, 1), 2u);
  EXPECT_EQ(At(offer, 17, 1), 5u);
  EXPECT_EQ(At(offer, 12 + 8 * 3, 2), 210u);
  EXPECT_EQ(At(offer, 12 + 8 * 1, 2), 0u);
  EXPECT_EQ(At(offer, 148, 4), 1000u);
  EXPECT_EQ(At(offer, 152, 1), 1u);
  EXPECT_EQ(At(offer, 154, 2), 0u) << "no partner unless named";
}

// Ana of the shipped scripts: 20 of item 412 in slot 0, the oak shield in slot 59, 5000 gold.
TEST(PlayerTradeRecords, TheInventoryReloadCarriesTheDescribedInventoryAndGold) {
  const auto steps = gameserver::ParseScript("send inventory-reload ana.character\n"
                                             "send inventory-reload ana.character id=5\n",
                                             GAMESERVER_SCRIPTS);
  ASSERT_EQ(steps.size(), 2u);
  const Frame& reload = steps[0].frame;
  EXPECT_EQ(reload.type, 0x185);
  EXPECT_EQ(reload.id, 77) << "the described character's own id";
  // 12 header bytes + 64 slots * 8 = 524, where the four bytes of gold begin; 524 + 4 = 528.
  ASSERT_EQ(reload.Size(), 528u);
  EXPECT_EQ(At(reload, 12, 2), 412u);
  EXPECT_EQ(At(reload, 15, 1), 20u);
  EXPECT_EQ(At(reload, 12 + 8 * 59, 2), 212u);
  EXPECT_EQ(At(reload, 12 + 8 * 63, 2), 0u);
  EXPECT_EQ(At(reload, 524, 4), 5000u);
  // id= replaces the id taken from the description.
  EXPECT_EQ(steps[1].frame.id, 5);
}

TEST(PlayerTradeRecords, MalformedLinesAreRefused) {
  // Places run from 0 to 14 and may be used once, so 15 and a second 1 fail. An effect needs its
  // value, and a fourth pair would not fit in the 8-byte item (2 + 3 * 2). The partner must fit in
  // 16 bits. The reload wants its id as id=, and only once.
  for (const char* line :
       {"send trade", "send trade 77 15:210", "send trade 77 1:210 1:211", "send trade 77 1:210:61",
        "send trade 77 1:210:1:2:3:4:5:6:7:8", "send trade 77 accepted=2", "send trade 77 partner=70000",
        "send trade 77 mark=1", "send trade 77 gold=-1", "send inventory-reload", "send inventory-reload ana.character 5",
        "send inventory-reload ana.character id=5 id=6"})
    EXPECT_THROW(gameserver::ParseScript(line, GAMESERVER_SCRIPTS), std::invalid_argument) << line;
}

}  // namespace
