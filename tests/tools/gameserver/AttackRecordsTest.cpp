// The peer's reading of the attack and pick-up requests: named fields are checked at their
// offsets, sizes that the type does not allow and malformed pick-ups are named, and the
// script steps parse.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "AttackRecords.h"
#include "LineWords.h"
#include "Script.h"

namespace {

using gameserver::Frame;

// Offsets are those of the whole packet, so 12 is taken off to index the body. The size must be at
// least 68 for the last field, the four bytes at 64, to fit.
Frame Attack(uint16_t type, size_t size) {
  Frame f;
  f.type = type;
  f.id = 77;
  f.body.assign(size - gameserver::kHeaderSize, 0);
  auto put16 = [&f](size_t at, uint16_t v) { f.body[at - 12] = v & 0xFF, f.body[at - 11] = v >> 8; };
  // 0xFFFF at offset 56 is the skill index -1 when read as a signed 16-bit number.
  put16(38, 2101), put16(42, 77), put16(44, 1024), put16(56, 0xFFFF), put16(60, 1001);
  f.body[46 - 12] = 5;
  const int32_t pending = -2;
  std::memcpy(&f.body[64 - 12], &pending, 4);
  return f;
}

// The defaults make a well-formed 28-byte packet; each argument lets a case spoil one part of it.
Frame PickUp(int32_t kind, int32_t slot, uint16_t reserved = 0, size_t size = 28) {
  Frame f;
  f.type = gameserver::kPickUpType;
  f.body.assign(size - 12, 0);
  // A shorter frame keeps its zeros, since writing the fields would run past the body.
  if (f.body.size() >= 16) {
    std::memcpy(&f.body[0], &kind, 4);
    std::memcpy(&f.body[4], &slot, 4);
    // The -5 travels as 65531 and must come back as -5, so the reader has to treat the cell as
    // signed. The reserved word falls on packet bytes 26 and 27.
    const uint16_t words[4] = {3001, 2100, static_cast<uint16_t>(-5), reserved};
    std::memcpy(&f.body[8], words, 8);
  }
  return f;
}

TEST(AttackRecords, NamedFieldsAreCheckedAtTheirOffsets) {
  // The signed fields are written as signed here: -1 is matched against the 0xFFFF in the frame
  // and -2 against four bytes of damage.
  const auto want = gameserver::ParseAttackFields(
      "TargetX=2101 AttackerId=77 Reserved44=1024 Motion=5 SkillIndex=-1 Target0=1001 Damage0=-2");
  EXPECT_EQ("", gameserver::AttackMismatch(Attack(0x39D, 168), want));
  EXPECT_EQ("", gameserver::AttackMismatch(Attack(0x39D, 72), want));
  EXPECT_EQ("", gameserver::AttackMismatch(Attack(0x39E, 80), want));
  EXPECT_EQ("", gameserver::AttackMismatch(Attack(0x367, 168), want)) << "a skill of three or more targets";
  EXPECT_EQ("Motion 5, expected 4",
            gameserver::AttackMismatch(Attack(0x39D, 168), gameserver::ParseAttackFields("Motion=4")));
  // A 72-byte record has room for one target and its damage, so asking for the second is reported
  // as a mismatch and not read.
  EXPECT_EQ("Damage1 lies past the record",
            gameserver::AttackMismatch(Attack(0x39D, 72), gameserver::ParseAttackFields("Damage1=0")));
}

TEST(AttackRecords, SizesTheTypeDoesNotAllowAreNamed) {
  // Motion=5 is true of every frame Attack() builds, so a complaint here can only come from the
  // size or the type.
  const auto any = gameserver::ParseAttackFields("Motion=5");
  EXPECT_EQ("attack of 80 bytes", gameserver::AttackMismatch(Attack(0x39D, 80), any));
  EXPECT_EQ("attack of 168 bytes", gameserver::AttackMismatch(Attack(0x39E, 168), any));
  EXPECT_EQ("attack of 72 bytes", gameserver::AttackMismatch(Attack(0x39E, 72), any));
  EXPECT_EQ("attack of 72 bytes", gameserver::AttackMismatch(Attack(0x367, 72), any));
  EXPECT_EQ("not an attack", gameserver::AttackMismatch(PickUp(1, 3), any));
  // In turn: nothing to check, no value, an unknown name, a value that is no number and one too
  // large.
  for (const char* bad : {"", "Motion", "Speed=3", "Motion=x", "Motion=99999999999"})
    EXPECT_THROW(gameserver::ParseAttackFields(bad), std::invalid_argument) << bad;
}

TEST(AttackRecords, PickUpsNameSlotItemAndCell) {
  std::string problem;
  // The text gives the slot first and then the three words in packet order, without the
  // destination kind.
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
  // Each frame has a single fault, so the message does not depend on which check runs first.
  for (const auto& c : cases) EXPECT_EQ(c.problem, gameserver::ReadPickUp(c.frame).problem) << c.problem;
}

TEST(AttackRecords, ScriptsExpectThem) {
  // The bare 500 is the time in milliseconds, while size= and id= narrow which frame will do.
  const auto steps = gameserver::ParseScript(
      "expect-attack \"Motion=5 Target0=1001\" 500 size=168\nexpect-pick-up \"32 3001 2100 2101\" id=5\n");
  ASSERT_EQ(2u, steps.size());
  EXPECT_EQ(0x39D, steps[0].type);
  // An expected attack may arrive as either of two types, so the step carries a second one;
  // expect-cast below has only 0x367 and leaves it empty.
  EXPECT_EQ(0x39E, steps[0].orType);
  ASSERT_TRUE(steps[0].attack.has_value());
  EXPECT_EQ(2u, steps[0].attack->size());
  EXPECT_EQ(500, steps[0].ms);
  EXPECT_EQ(168u, steps[0].size);
  EXPECT_EQ(0x270, steps[1].type);
  EXPECT_EQ("32 3001 2100 2101", steps[1].recordText);
  // An unknown field name fails when the script is parsed, not later when a frame is compared.
  EXPECT_THROW(gameserver::ParseScript("expect-attack \"Nothing=1\"\n"), std::invalid_argument);
  const auto cast = gameserver::ParseScript("expect-cast \"SkillIndex=33 Target0=1500\" 800 id=77\n");
  ASSERT_EQ(1u, cast.size());
  EXPECT_EQ(0x367, cast[0].type);
  EXPECT_FALSE(cast[0].orType.has_value());
  ASSERT_TRUE(cast[0].attack.has_value());
  EXPECT_EQ(2u, cast[0].attack->size());
  EXPECT_EQ(77u, cast[0].id);
}

}  // namespace

namespace {

TEST(AttackResultRecords, TheSentResultHasItsTypesSizeAndFields) {
  struct Case {
    const char* line;
    uint16_t type;
    size_t size;
  };
  // The size follows from the type and not from the targets given: 0x367 with a single target
  // still makes 168 bytes.
  for (const Case& c : {Case{"0x367 500 7:10", 0x367, 168}, Case{"0x39D 500 7:10", 0x39D, 72},
                        Case{"0x39E 500 7:10 1500:-3", 0x39E, 80}}) {
    const Frame f = gameserver::AttackResult(gameserver::ParseAttackResult(gameserver::Words(c.line)));
    EXPECT_EQ(f.type, c.type) << c.line;
    EXPECT_EQ(f.Size(), c.size) << c.line;
  }
  // The number after the type becomes the frame's id and is also written at offset 42. Negative
  // values check the sign handling: motion -2 is the byte 0xFE and skill -1 the word 0xFFFF.
  const Frame f = gameserver::AttackResult(gameserver::ParseAttackResult(gameserver::Words(
      "0x39E 1001 skill=-1 motion=-2 flags=6 local=1 point=2101,2102 interval=900 mp=40 77:130 78:-30")));
  auto at = [&f](size_t offset) { return f.body[offset - 12]; };
  auto u16 = [&](size_t offset) { return static_cast<uint16_t>(at(offset) | (at(offset + 1) << 8)); };
  auto i32 = [&](size_t offset) {
    return static_cast<int32_t>(u16(offset) | (static_cast<uint32_t>(u16(offset + 2)) << 16));
  };
  EXPECT_EQ(f.id, 1001);
  // Each entry holds an offset and the value found there less the one expected, so zero is a
  // match. The damage of -30 at offset 72 is why that entry adds 30.
  const std::vector<std::pair<size_t, int64_t>> fields = {
      {38, u16(38) - 2101}, {40, u16(40) - 2102}, {42, u16(42) - 1001}, {46, at(46) - 0xFE}, {47, at(47) - 1},
      {48, at(48) - 6},     {50, u16(50) - 900},  {52, i32(52) - 40},   {56, u16(56) - 0xFFFF}, {60, u16(60) - 77},
      {64, i32(64) - 130},  {68, u16(68) - 78},   {72, i32(72) + 30}};
  for (const auto& [offset, difference] : fields) EXPECT_EQ(difference, 0) << "offset " << offset;
}

TEST(AttackResultRecords, BadLinesAreRefused) {
  // The type 0x39D takes one target, so a second is refused. 70000 does not fit 16 bits, and a
  // skill of 40000 does not fit a signed 16-bit number, whose limit is 32767.
  for (const char* bad : {"0x39D", "0x39C 5 7:1", "0x39D 5 7:1 8:1", "0x39D 5 speed=3", "0x39D 5 point=3",
                          "0x39D 5 7:x", "0x39D 70000 7:1", "0x39D 5 skill=40000"})
    EXPECT_THROW(gameserver::ParseAttackResult(gameserver::Words(bad)), std::invalid_argument) << bad;
}

TEST(AttackResultRecords, TheScriptStepParses) {
  // Thirteen targets fill the 168-byte form: it is 96 bytes longer than the one-target record,
  // which is twelve more pairs of 8 bytes.
  EXPECT_NO_THROW(gameserver::ParseScript("send attack 0x367 500 skill=33 7:1 8:2 9:3 10:4 11:5 12:6 13:7 14:8 "
                                          "15:9 16:10 17:11 18:12 19:13\n"));
}

}  // namespace
