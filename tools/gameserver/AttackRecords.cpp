#include "AttackRecords.h"

#include <sstream>
#include <stdexcept>

#include "LineWords.h"

namespace gameserver {
namespace {

struct FieldSpec {
  const char* name;
  size_t offset;  // from the packet start
  int width;      // bytes
  bool isSigned;
};

constexpr FieldSpec kFields[] = {
    {"AttackerX", 34, 2, true},      {"AttackerY", 36, 2, true},    {"TargetX", 38, 2, false},
    {"TargetY", 40, 2, false},       {"AttackerId", 42, 2, false},  {"Reserved44", 44, 2, false},
    {"Motion", 46, 1, true},         {"LocalOnly", 47, 1, false},   {"Flags", 48, 1, false},
    {"ProjectileKind", 49, 1, false}, {"AttackerMp", 52, 4, true},  {"SkillIndex", 56, 2, true},
    {"Target0", 60, 2, false},       {"Damage0", 64, 4, true},      {"Target1", 68, 2, false},
    {"Damage1", 72, 4, true},
};

const FieldSpec* FindField(const std::string& name) {
  for (const FieldSpec& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// The field's value from the body (which starts at packet offset 12).
int64_t ReadField(const std::vector<uint8_t>& body, const FieldSpec& f) {
  const size_t at = f.offset - kHeaderSize;
  uint64_t raw = 0;
  for (int i = 0; i < f.width; ++i) raw |= static_cast<uint64_t>(body[at + static_cast<size_t>(i)]) << (8 * i);
  if (!f.isSigned) return static_cast<int64_t>(raw);
  const uint64_t sign = uint64_t{1} << (8 * f.width - 1);
  return static_cast<int64_t>(raw ^ sign) - static_cast<int64_t>(sign);
}

std::string SizeProblem(const Frame& frame) {
  const size_t size = frame.Size();
  if (frame.type == kAttackSingleType && (size == 168 || size == 72)) return {};
  if (frame.type == kAttackDoubleType && size == 80) return {};
  if (frame.type != kAttackSingleType && frame.type != kAttackDoubleType) return "not an attack";
  return "attack of " + std::to_string(size) + " bytes";
}

}  // namespace

AttackFields ParseAttackFields(const std::string& text) {
  AttackFields fields;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) throw std::invalid_argument("attack field without a value: " + word);
    const std::string name = word.substr(0, eq);
    if (FindField(name) == nullptr) throw std::invalid_argument("unknown attack field: " + name);
    fields.emplace_back(name, Number(word.substr(eq + 1), INT32_MIN, UINT32_MAX));
  }
  if (fields.empty()) throw std::invalid_argument("no attack fields");
  return fields;
}

std::string AttackMismatch(const Frame& frame, const AttackFields& want) {
  if (std::string why = SizeProblem(frame); !why.empty()) return why;
  for (const auto& [name, value] : want) {
    const FieldSpec* found = FindField(name);
    if (found == nullptr) return "unknown attack field: " + name;
    const FieldSpec& f = *found;
    if (f.offset + static_cast<size_t>(f.width) > frame.Size()) return name + " lies past the record";
    const int64_t got = ReadField(frame.body, f);
    if (got != value) return name + " " + std::to_string(got) + ", expected " + std::to_string(value);
  }
  return {};
}

PickUp ReadPickUp(const Frame& frame) {
  PickUp p;
  if (frame.type != kPickUpType) return {.problem = "not a pick-up"};
  if (frame.Size() != 28) return {.problem = "pick-up of " + std::to_string(frame.Size()) + " bytes"};
  const auto& b = frame.body;  // offset 12 of the packet
  auto i32 = [&b](size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
  };
  auto u16 = [&b](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
  const int32_t kind = i32(0);
  p.slot = i32(4);
  p.item = u16(8);
  p.x = static_cast<int16_t>(u16(10)), p.z = static_cast<int16_t>(u16(12));
  if (kind != 1) p.problem = "destination kind " + std::to_string(kind);
  else if (p.slot < 0 || p.slot >= 60) p.problem = "inventory slot " + std::to_string(p.slot);
  else if (u16(14) != 0) p.problem = "bytes 26..27 are not zero";
  return p;
}

std::string PickUpText(const Frame& frame, std::string& problem) {
  const PickUp p = ReadPickUp(frame);
  problem = p.problem;
  if (!problem.empty()) return {};
  return std::to_string(p.slot) + " " + std::to_string(p.item) + " " + std::to_string(p.x) + " " +
         std::to_string(p.z);
}

}  // namespace gameserver
