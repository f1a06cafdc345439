// The peer's reading of the item requests: well-formed records give their fields, and
// every way a received one can be malformed is named.
#include <gtest/gtest.h>

#include "ItemRecords.h"
#include "Script.h"

namespace {

using gameserver::Frame;

// The body excludes the header, so the sizes named in the problem texts are the body's length plus
// 12.
Frame Record(uint16_t type, std::vector<uint8_t> body) {
  Frame f;
  f.type = type;
  f.id = 42;
  f.body = std::move(body);
  return f;
}

// The arguments are destination kind and slot, then source kind and slot. The merchant id goes low
// byte first, and the two zeros behind it are bytes 18..19, which the reader requires to be zero.
Frame Move(uint8_t dk, uint8_t ds, uint8_t sk, uint8_t ss, uint16_t npc = 0) {
  return Record(gameserver::kItemMoveType,
                {dk, ds, sk, ss, static_cast<uint8_t>(npc), static_cast<uint8_t>(npc >> 8), 0, 0});
}

TEST(ItemRecords, SkillBarSlotsAreReadAsSent) {
  // One byte for each of the 20 slots. Those not set below keep 255, and the text form prints them
  // too instead of dropping them.
  std::vector<uint8_t> body(20, 255);
  body[0] = 2, body[1] = 86, body[2] = 130;
  const auto slots = gameserver::ReadQuickSlots(Record(0x378, body));
  EXPECT_EQ("", slots.problem);
  EXPECT_EQ(2, slots.slots[0]);
  EXPECT_EQ(86, slots.slots[1]);
  EXPECT_EQ(255, slots.slots[19]);
  std::string problem;
  // ItemRecordText chooses the reader by the frame's type; the same call serves moves and
  // purchases in the tests below.
  EXPECT_EQ("2 86 130 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255",
            gameserver::ItemRecordText(Record(0x378, body), problem));
  // 19 slots + 12 header bytes are 31; a full bar is 20 + 12 = 32.
  EXPECT_EQ("size 31, expected 32",
            gameserver::ReadQuickSlots(Record(0x378, std::vector<uint8_t>(19))).problem);
  EXPECT_EQ("not a skill-bar record", gameserver::ReadQuickSlots(Record(0x376, body)).problem);
}

TEST(ItemRecords, ItemMovesNameTheirPlaces) {
  // The cases stand on both sides of the limits: slot 63 of kind 1 passes and 64 does not, slot
  // 127 of kind 2 passes, slot 18 of kind 0 and any slot of kind 3 fail. The last record has a
  // move's size, so its type alone is wrong.
  const struct {
    Frame frame;
    const char* problem;
  } cases[] = {
      {Move(0, 6, 1, 7), ""},
      {Move(1, 63, 2, 127, 900), ""},
      {Move(0, 18, 1, 7), "destination slot 18 of kind 0"},
      {Move(3, 0, 1, 7), "destination kind 3"},
      {Move(1, 0, 1, 64), "source slot 64 of kind 1"},
      {Record(0x376, {0, 6, 1, 7, 0, 0, 1, 0}), "bytes 18..19 are not zero"},
      {Record(0x376, {0, 6, 1, 7}), "size 16, expected 20"},
      {Record(0x378, std::vector<uint8_t>(8)), "not an item move"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.problem, gameserver::ReadItemMove(c.frame).problem) << c.problem;
  const auto move = gameserver::ReadItemMove(Move(1, 63, 2, 127, 900));
  EXPECT_EQ(900, move.npcId);
  std::string problem;
  EXPECT_EQ("1 63 2 127 900", gameserver::ItemRecordText(Move(1, 63, 2, 127, 900), problem));
}

// All three numbers are 16 bits wide, low byte first, and the six zeros are bytes 18..23, which
// must stay zero.
Frame Buy(uint16_t npc, uint16_t shopSlot, uint16_t slot) {
  const auto lo = [](uint16_t v) { return static_cast<uint8_t>(v); };
  const auto hi = [](uint16_t v) { return static_cast<uint8_t>(v >> 8); };
  return Record(gameserver::kBuyType, {lo(npc), hi(npc), lo(shopSlot), hi(shopSlot), lo(slot), hi(slot), 0, 0, 0, 0, 0, 0});
}

TEST(ItemRecords, PurchasesNameTheMerchantAndBothSlots) {
  // The bytes 0x40, 6 are merchant 1600 (0x0640). A merchant id of 0xFFFF and shop slot 111 are
  // accepted, while the destination must lie within the inventory's slots 0..63. The last record
  // has the right size, so that its type is what gets refused.
  const struct {
    Frame frame;
    const char* problem;
  } cases[] = {
      {Buy(1600, 0, 10), ""},
      {Buy(0xFFFF, 111, 63), ""},
      {Buy(1600, 27, 64), "destination slot 64"},
      {Record(0x379, {0x40, 6, 0, 0, 10, 0, 0, 0, 0, 0, 0, 1}), "bytes 18..23 are not zero"},
      {Record(0x379, {0x40, 6, 0, 0, 10, 0, 0, 0}), "size 20, expected 24"},
      {Record(0x376, std::vector<uint8_t>(12)), "not a purchase"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.problem, gameserver::ReadBuy(c.frame).problem) << c.problem;
  const auto buy = gameserver::ReadBuy(Buy(1600, 27, 10));
  EXPECT_EQ(1600, buy.npcId);
  EXPECT_EQ(27, buy.shopSlot);
  EXPECT_EQ(10, buy.destSlot);
  std::string problem;
  EXPECT_EQ("1600 27 10", gameserver::ItemRecordText(Buy(1600, 27, 10), problem));
  EXPECT_EQ("", problem);
}

TEST(ItemRecords, ScriptsExpectThem) {
  // The number behind the quoted text is the time in milliseconds and id= limits the sender; both
  // may be left out.
  const auto steps = gameserver::ParseScript(
      "expect-quick-slots \"2 86\" 500 id=3\nexpect-item-move \"0 6 1 7 0\"\nexpect-buy \"1600 0 10\"\n");
  ASSERT_EQ(3u, steps.size());
  EXPECT_EQ(0x378, steps[0].type);
  // The expected text is kept as written; it is not filled up to 20 slots while parsing.
  EXPECT_EQ("2 86", steps[0].recordText);
  EXPECT_EQ(500, steps[0].ms);
  EXPECT_EQ(3u, steps[0].id);
  EXPECT_EQ(0x376, steps[1].type);
  EXPECT_EQ("0 6 1 7 0", steps[1].recordText);
  EXPECT_EQ(0x379, steps[2].type);
  EXPECT_EQ("1600 0 10", steps[2].recordText);
}

}  // namespace
