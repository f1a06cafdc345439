/*
 * Decodes a route slice from a frame and checks its form, then prints it as script text.
 * ReadMoveSlice tests type and size before touching the body, fills the fields, and only then
 * looks for problems, keeping the first one. MoveSliceText relies on that problem text and prints
 * nothing when it is set.
 */
#include "MoveRecords.h"

namespace gameserver {
namespace {

constexpr size_t kDigitsAt = 24 - kHeaderSize, kDigitsSize = 24;

bool IsDirectionDigit(uint8_t c) { return c >= '1' && c <= '9' && c != '5'; }

}  // namespace

MoveSlice ReadMoveSlice(const Frame& frame) {
  MoveSlice m;
  if (frame.type != kMoveType) m.problem = "not a move";
  else if (frame.Size() != kMoveSize) m.problem = "move of " + std::to_string(frame.Size()) + " bytes";
  if (!m.problem.empty()) return m;
  const auto& b = frame.body;  // offset 12 of the packet
  auto u16 = [&b](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
  auto i32 = [&b](size_t at) {
    // The top byte is widened to unsigned before the shift, so that a value of 128 or more does
    // not overflow an int.
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
  };
  m.startX = u16(0), m.startZ = u16(2);
  m.kind = i32(4), m.speed = i32(8);
  // Counts the digits up to the first zero byte. A route of "66" gives 2, and the other 22 bytes
  // of the field must then be zero; a count of 24 means no terminator was found.
  size_t n = 0;
  while (n < kDigitsSize && b[kDigitsAt + n] != 0) ++n;
  m.digits.assign(b.begin() + static_cast<long>(kDigitsAt), b.begin() + static_cast<long>(kDigitsAt + n));
  m.endX = u16(36), m.endZ = u16(38);
  for (int i = 0; i < 4; ++i) m.offsets[i] = static_cast<int8_t>(b[40 + static_cast<size_t>(i)]);
  if (n >= kDigitsSize) m.problem = "more than 23 route digits";
  for (size_t i = n; m.problem.empty() && i < kDigitsSize; ++i)
    if (b[kDigitsAt + i] != 0) m.problem = "bytes after the route digits are not zero";
  for (const char c : m.digits)
    if (m.problem.empty() && !IsDirectionDigit(static_cast<uint8_t>(c))) m.problem = "not a direction digit in the route";
  for (const int8_t offset : m.offsets)
    if (m.problem.empty() && offset == -128) m.problem = "offset -128";
  return m;
}

std::string MoveSliceText(const Frame& frame, std::string& problem) {
  const MoveSlice m = ReadMoveSlice(frame);
  problem = m.problem;
  if (!problem.empty()) return {};
  return std::to_string(m.startX) + " " + std::to_string(m.startZ) + " " + std::to_string(m.endX) + " " +
         std::to_string(m.endZ) + (m.digits.empty() ? "" : " " + m.digits);
}

}  // namespace gameserver
