/*
 * Builds attack results from words and checks attack and pick-up requests against what is
 * expected. One table of named fields serves both the parsing of an expectation and its comparison
 * with a frame, so a field added there is known to both. The record type fixes the number of
 * target entries and with it the length of a result. Bad text throws std::invalid_argument, while
 * a bad frame is reported as a returned reason, with empty text for a good one.
 */
#include "AttackRecords.h"

#include <sstream>
#include <stdexcept>

#include "LineWords.h"
#include "common/ByteWriter.h"

namespace gameserver {
namespace {

// Offsets count from the packet start, so the 12-byte header must be taken off before indexing a
// body. The signedness decides how the top bit is read: a one-byte 0xFF is -1 or 255.
struct FieldSpec {
  const char* name;
  size_t offset;  // from the packet start
  int width;      // bytes
  bool isSigned;
};

// Target entries lie 8 bytes apart from 60 on, each an id, two unnamed bytes and a 4-byte damage.
// Only the first two entries can be named in an expectation.
constexpr FieldSpec kFields[] = {
    {"AttackerX", 34, 2, true},      {"AttackerY", 36, 2, true},    {"TargetX", 38, 2, false},
    {"TargetY", 40, 2, false},       {"AttackerId", 42, 2, false},  {"Reserved44", 44, 2, false},
    {"Motion", 46, 1, true},         {"LocalOnly", 47, 1, false},   {"Flags", 48, 1, false},
    {"ProjectileKind", 49, 1, false}, {"AttackerMp", 52, 4, true},  {"SkillIndex", 56, 2, true},
    {"Target0", 60, 2, false},       {"Damage0", 64, 4, true},      {"Target1", 68, 2, false},
    {"Damage1", 72, 4, true},
};

// The match is exact, case included. The pointer is into the constant table, so it stays valid;
// null means an unknown name.
const FieldSpec* FindField(const std::string& name) {
  for (const FieldSpec& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// The field's value from the body (which starts at packet offset 12).
int64_t ReadField(const std::vector<uint8_t>& body, const FieldSpec& f) {
  // No bounds are checked here: the caller must know that the whole field lies inside the body.
  const size_t at = f.offset - kHeaderSize;
  uint64_t raw = 0;
  for (int i = 0; i < f.width; ++i) raw |= static_cast<uint64_t>(body[at + static_cast<size_t>(i)]) << (8 * i);
  if (!f.isSigned) return static_cast<int64_t>(raw);
  // Flipping the sign bit and then subtracting its weight extends the sign. For one byte, 0xFF
  // becomes 0x7F, and 127 - 128 is -1; 5 becomes 133, and 133 - 128 is 5 again.
  const uint64_t sign = uint64_t{1} << (8 * f.width - 1);
  return static_cast<int64_t>(raw ^ sign) - static_cast<int64_t>(sign);
}

// The last line is reached only by a known attack type with a wrong size, so the reason tells that
// case from a foreign type.
std::string SizeProblem(const Frame& frame) {
  const size_t size = frame.Size();
  if (frame.type == kAttackResultType && size == 168) return {};  // a skill of three or more targets
  if (frame.type == kAttackSingleType && (size == 168 || size == 72)) return {};
  if (frame.type == kAttackDoubleType && size == 80) return {};
  if (frame.type != kAttackResultType && frame.type != kAttackSingleType && frame.type != kAttackDoubleType)
    return "not an attack";
  return "attack of " + std::to_string(size) + " bytes";
}

// The count fixes the size of a built result: 60 bytes before the entries, 8 for each and 4 after
// them. That gives 72 for one, 80 for two and 168 for thirteen.
size_t EntryCount(uint16_t type) {
  switch (type) {
    case kAttackResultType: return 13;
    case kAttackSingleType: return 1;
    case kAttackDoubleType: return 2;
    default: throw std::invalid_argument("not an attack type: " + std::to_string(type));
  }
}

// `low` must not be positive. The digits after a minus are checked against -low, so with a low of
// -128 the word "-128" is read as 128, which is allowed, and then negated.
long Signed(const std::string& word, long low, long high) {
  if (!word.empty() && word[0] == '-') return -Number(word.substr(1), 0, -low);
  return Number(word, 0, high);
}

// One "name=value" or "ID:DAMAGE" word of a result line.
void TakeResultWord(const std::string& word, AttackResultFields& f) {
  // The colon is looked for first, so a word holding one is always a target. "1001:-50" appends id
  // 1001 with damage -50, and the order of the words becomes the order of the entries.
  if (const size_t colon = word.find(':'); colon != std::string::npos) {
    f.targets.emplace_back(static_cast<uint16_t>(Number(word.substr(0, colon), 0, 0xFFFF)),
                           static_cast<int32_t>(Signed(word.substr(colon + 1), INT32_MIN, INT32_MAX)));
    return;
  }
  const size_t eq = word.find('=');
  if (eq == std::string::npos) throw std::invalid_argument("expected name=value or ID:DAMAGE: " + word);
  const std::string name = word.substr(0, eq), value = word.substr(eq + 1);
  if (name == "skill") f.skill = static_cast<int16_t>(Signed(value, -32768, 32767));
  else if (name == "motion") f.motion = static_cast<int8_t>(Signed(value, -128, 127));
  else if (name == "flags") f.flags = static_cast<uint8_t>(Number(value, 0, 255));
  else if (name == "local") f.local = static_cast<uint8_t>(Number(value, 0, 255));
  else if (name == "interval") f.interval = static_cast<uint16_t>(Number(value, 0, 0xFFFF));
  else if (name == "mp") f.mp = static_cast<int32_t>(Signed(value, INT32_MIN, INT32_MAX));
  else if (name == "point") {
    const size_t comma = value.find(',');
    if (comma == std::string::npos) throw std::invalid_argument("point=X,Y expected: " + word);
    f.pointX = static_cast<uint16_t>(Number(value.substr(0, comma), 0, 0xFFFF));
    f.pointY = static_cast<uint16_t>(Number(value.substr(comma + 1), 0, 0xFFFF));
  } else {
    throw std::invalid_argument("unknown attack-result word: " + name);
  }
}

}  // namespace

Frame AttackResult(const AttackResultFields& f) {
  const size_t entries = EntryCount(f.type);
  // Repeated from the parser because the fields can also be filled in directly; without it the
  // surplus targets would be dropped silently.
  if (f.targets.size() > entries) throw std::invalid_argument("more targets than the type carries");
  tools::ByteWriter w;
  // The body starts at packet offset 12, and each value must keep its width, since a changed one
  // would shift everything behind it.
  w.Zeros(20);                                                   // Cp, Mp, Reserved20, Exp at 12..31
  w.U16(0).I16(0).I16(0).U16(f.pointX).U16(f.pointY);            // 32: SubCell, AttackerX/Y, point
  w.U16(f.attacker).U16(0).U8(static_cast<uint8_t>(f.motion));   // 42
  w.U8(f.local).U8(f.flags).U8(0).U16(f.interval).I32(f.mp);     // 47
  w.I16(f.skill).U16(0);                                         // 56
  // Entries without a target are written as zeros, so the length follows the type and not the
  // number of targets: 0x39E with one target is still 80 bytes.
  for (size_t k = 0; k < entries; ++k) {
    const auto target = k < f.targets.size() ? f.targets[k] : std::pair<uint16_t, int32_t>{0, 0};
    w.U16(target.first).U16(0).I32(target.second);
  }
  w.Zeros(4);
  Frame frame;
  frame.type = f.type;
  frame.id = f.attacker;
  frame.body = w.Bytes();
  return frame;
}

AttackResultFields ParseAttackResult(const std::vector<std::string>& words) {
  if (words.size() < 2) throw std::invalid_argument("send attack TYPE ATTACKER ... expected");
  AttackResultFields f;
  f.type = static_cast<uint16_t>(Number(words[0], 0, 0xFFFF));
  // Looked up before the remaining words are read, so an unknown type is the error reported even
  // when later words are bad too.
  const size_t entries = EntryCount(f.type);
  f.attacker = static_cast<uint16_t>(Number(words[1], 0, 0xFFFF));
  for (size_t i = 2; i < words.size(); ++i) TakeResultWord(words[i], f);
  if (f.targets.size() > entries) throw std::invalid_argument("more targets than the type carries");
  return f;
}

// A repeated name is kept, and each of its values must then match.
AttackFields ParseAttackFields(const std::string& text) {
  AttackFields fields;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) throw std::invalid_argument("attack field without a value: " + word);
    const std::string name = word.substr(0, eq);
    if (FindField(name) == nullptr) throw std::invalid_argument("unknown attack field: " + name);
    // One range serves signed and unsigned fields of every width. A value too large for its field
    // is accepted here but can never match: Motion=300 fails against a signed byte.
    fields.emplace_back(name, Number(word.substr(eq + 1), INT32_MIN, UINT32_MAX));
  }
  if (fields.empty()) throw std::invalid_argument("no attack fields");
  return fields;
}

std::string AttackMismatch(const Frame& frame, const AttackFields& want) {
  // The size must be settled before any field is read.
  if (std::string why = SizeProblem(frame); !why.empty()) return why;
  for (const auto& [name, value] : want) {
    const FieldSpec* found = FindField(name);
    if (found == nullptr) return "unknown attack field: " + name;
    const FieldSpec& f = *found;
    // The table covers longer records than some types have: in a 72-byte frame Damage1 would end
    // at 76 and is reported here instead of being read past the body.
    if (f.offset + static_cast<size_t>(f.width) > frame.Size()) return name + " lies past the record";
    const int64_t got = ReadField(frame.body, f);
    if (got != value) return name + " " + std::to_string(got) + ", expected " + std::to_string(value);
  }
  return {};
}

// After a wrong type or size the numbers stay zero. After a later problem they keep what was read,
// so `problem` must be looked at first.
PickUp ReadPickUp(const Frame& frame) {
  PickUp p;
  if (frame.type != kPickUpType) return {.problem = "not a pick-up"};
  if (frame.Size() != 28) return {.problem = "pick-up of " + std::to_string(frame.Size()) + " bytes"};
  const auto& b = frame.body;  // offset 12 of the packet
  auto i32 = [&b](size_t at) {
    // The top byte is widened to unsigned before the shift, as a byte of 0x80 or more would not
    // fit a signed int shifted by 24.
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
  };
  auto u16 = [&b](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
  const int32_t kind = i32(0);
  p.slot = i32(4);
  p.item = u16(8);
  // Both are signed on the wire: 0xFFFF is read as -1.
  p.x = static_cast<int16_t>(u16(10)), p.z = static_cast<int16_t>(u16(12));
  // Only the first problem found is kept.
  if (kind != 1) p.problem = "destination kind " + std::to_string(kind);
  else if (p.slot < 0 || p.slot >= 60) p.problem = "inventory slot " + std::to_string(p.slot);
  else if (u16(14) != 0) p.problem = "bytes 26..27 are not zero";
  return p;
}

std::string PickUpText(const Frame& frame, std::string& problem) {
  const PickUp p = ReadPickUp(frame);
  // Assigned on every call, so a reason left from an earlier frame is cleared.
  problem = p.problem;
  if (!problem.empty()) return {};
  return std::to_string(p.slot) + " " + std::to_string(p.item) + " " + std::to_string(p.x) + " " +
         std::to_string(p.z);
}

}  // namespace gameserver
