// The peer's reading of the attack and pick-up requests: named fields are checked at their
// offsets, sizes that the type does not allow and malformed pick-ups are named, and the
// script steps parse.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "AttackRecords.h"
#include "Script.h"

namespace {

using gameserver::Frame;

Frame Attack(uint16_t type, size_t size) {
  Frame f;
  f.type = type;
  f.id = 77;
  f.body.assign(size - gameserver::kHeaderSize, 0);
  auto put16 = [&f](size_t at, uint16_t v) { f.body[at - 12] = v & 0xFF, f.body[at - 11] = v >> 8; };
  put16(38, 2101), put16(42, 77), put16(44, 1024), put16(56, 0xFFFF), put16(60, 1001);
  f.body[46 - 12] = 5;
  const int32_t pending = -2;
  std::memcpy(&f.body[64 - 12], &pending, 4);
  return f;
}

Frame PickUp(int32_t kind, int32_t slot, uint16_t reserved = 0, size_t size = 28) {
  Frame f;
  f.type = gameserver::kPickUpType;
  f.body.assign(size - 12, 0);
  if (f.body.size() >= 16) {
    std::memcpy(&f.body[0], &kind, 4);
    std::memcpy(&f.body[4], &slot, 4);
    const uint16_t words[4] = {3001, 2100, static_cast<uint16_t>(-5), reserved};
    std::memcpy(&f.body[8], words, 8);
  }
  return f;
}

TEST(AttackRecords, NamedFieldsAreCheckedAtTheirOffsets) {
  const auto want = gameserver::ParseAttackFields(
      "TargetX=2101 AttackerId=77 Reserved44=1024 Motion=5 SkillIndex=-1 Target0=1001 Damage0=-2");
  EXPECT_EQ("", gameserver::AttackMismatch(Attack(0x39D, 168), want));
  EXPECT_EQ("", gameserver::AttackMismatch(Attack(0x39D, 72), want));
  EXPECT_EQ("", gameserver::AttackMismatch(Attack(0x39E, 80), want));
  EXPECT_EQ("Motion 5, expected 4",
            gameserver::AttackMismatch(Attack(0x39D, 168), gameserver::ParseAttackFields("Motion=4")));
  EXPECT_EQ("Damage1 lies past the record",
            gameserver::AttackMismatch(Attack(0x39D, 72), gameserver::ParseAttackFields("Damage1=0")));
}

TEST(AttackRecords, SizesTheTypeDoesNotAllowAreNamed) {
  const auto any = gameserver::ParseAttackFields("Motion=5");
  EXPECT_EQ("attack of 80 bytes", gameserver::AttackMismatch(Attack(0x39D, 80), any));
  EXPECT_EQ("attack of 168 bytes", gameserver::AttackMismatch(Attack(0x39E, 168), any));
  EXPECT_EQ("attack of 72 bytes", gameserver::AttackMismatch(Attack(0x39E, 72), any));
  EXPECT_EQ("not an attack", gameserver::AttackMismatch(PickUp(1, 3), any));
  for (const char* bad : {"", "Motion", "Speed=3", "Motion=x", "Motion=99999999999"})
    EXPECT_THROW(gameserver::ParseAttackFields(bad), std::invalid_argument) << bad;
}

TEST(AttackRecords, PickUpsNameSlotItemAndCell) {
  std::string problem;
  EXPECT_EQ("32 3001 2100 -5", gameserver::PickUpText(PickUp(1, 32), problem));
  EXPECT_EQ("", problem);
  const struct {
    Frame frame;
    const char* problem;
  } cases[] = {
      {PickUp(2, 3), "destination kind 2"},
      {PickUp(1, 60), "inventory slot 60"},
      {PickUp(1, -1), "inventory slot -1"},
      {PickUp(1, 3, 1), "bytes 26..27 are not zero"},
      {PickUp(1, 3, 0, 24), "pick-up of 24 bytes"},
      {Attack(0x39D, 72), "not a pick-up"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.problem, gameserver::ReadPickUp(c.frame).problem) << c.problem;
}

TEST(AttackRecords, ScriptsExpectThem) {
  const auto steps = gameserver::ParseScript(
      "expect-attack \"Motion=5 Target0=1001\" 500 size=168\nexpect-pick-up \"32 3001 2100 2101\" id=5\n");
  ASSERT_EQ(2u, steps.size());
  EXPECT_EQ(0x39D, steps[0].type);
  EXPECT_EQ(0x39E, steps[0].orType);
  ASSERT_TRUE(steps[0].attack.has_value());
  EXPECT_EQ(2u, steps[0].attack->size());
  EXPECT_EQ(500, steps[0].ms);
  EXPECT_EQ(168u, steps[0].size);
  EXPECT_EQ(0x270, steps[1].type);
  EXPECT_EQ("32 3001 2100 2101", steps[1].recordText);
  EXPECT_THROW(gameserver::ParseScript("expect-attack \"Nothing=1\"\n"), std::invalid_argument);
}

}  // namespace
