/*
 * Decodes three kinds of item request from raw frames into plain structs and turns them into
 * script text. Each reader checks the type and size first and returns early on a mismatch, because
 * the body is then indexed without further bounds checks. Problems are reported as text in the
 * result rather than thrown, and ItemRecordText passes that text on after picking the reader by
 * frame type.
 */
#include "ItemRecords.h"

#include <algorithm>

namespace gameserver {
namespace {

constexpr size_t kQuickSlotSize = 32, kItemMoveSize = 20, kBuySize = 24;

// Why the frame is not a record of that type and size; `other` says it is of another type.
std::string FormProblem(const Frame& frame, uint16_t type, size_t size, const char* other) {
  if (frame.type != type) return other;
  if (frame.Size() == size) return {};
  return "size " + std::to_string(frame.Size()) + ", expected " + std::to_string(size);
}

int SlotCount(uint8_t kind) {
  switch (kind) {
    case 0:
      return 18;
    case 1:
      return 64;
    case 2:
      return 128;
    default:
      return 0;
  }
}

std::string PlaceProblem(const char* what, uint8_t kind, uint8_t slot) {
  // A count of 0 marks an unknown kind, so it is tested first to name the kind rather than the
  // slot. Kind 0 with slot 18 passes this test and fails the next one, since its slots end at 17.
  if (SlotCount(kind) == 0) return std::string(what) + " kind " + std::to_string(kind);
  if (slot >= SlotCount(kind))
    return std::string(what) + " slot " + std::to_string(slot) + " of kind " + std::to_string(kind);
  return {};
}

}  // namespace

QuickSlots ReadQuickSlots(const Frame& frame) {
  QuickSlots result;
  result.problem = FormProblem(frame, kQuickSlotType, kQuickSlotSize, "not a skill-bar record");
  if (!result.problem.empty()) return result;
  for (size_t i = 0; i < result.slots.size(); ++i) result.slots[i] = frame.body[i];
  return result;
}

ItemMove ReadItemMove(const Frame& frame) {
  ItemMove m;
  m.problem = FormProblem(frame, kItemMoveType, kItemMoveSize, "not an item move");
  if (!m.problem.empty()) return m;
  const auto& b = frame.body;  // offset 12 of the packet
  m.destKind = b[0], m.destSlot = b[1], m.srcKind = b[2], m.srcSlot = b[3];
  m.npcId = static_cast<uint16_t>(b[4] | (b[5] << 8));
  // The first problem found is the one kept: these bytes, then the destination, then the source.
  // The decoded fields stay filled in either way.
  if (b[6] != 0 || b[7] != 0) m.problem = "bytes 18..19 are not zero";
  for (std::string why : {PlaceProblem("destination", m.destKind, m.destSlot),
                          PlaceProblem("source", m.srcKind, m.srcSlot)})
    if (m.problem.empty()) m.problem = why;
  return m;
}

Buy ReadBuy(const Frame& frame) {
  Buy buy;
  buy.problem = FormProblem(frame, kBuyType, kBuySize, "not a purchase");
  if (!buy.problem.empty()) return buy;
  const auto& b = frame.body;  // offset 12 of the packet
  // Low byte first: the bytes 0x34 0x12 give 0x1234.
  const auto u16 = [&b](size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); };
  buy.npcId = u16(0), buy.shopSlot = u16(2), buy.destSlot = u16(4);
  if (std::any_of(b.begin() + 6, b.end(), [](uint8_t byte) { return byte != 0; }))
    buy.problem = "bytes 18..23 are not zero";
  else if (buy.destSlot >= SlotCount(1))
    buy.problem = "destination slot " + std::to_string(buy.destSlot);
  return buy;
}

std::string ItemRecordText(const Frame& frame, std::string& problem) {
  std::string text;
  auto add = [&text](int value) {
    if (!text.empty()) text += ' ';
    text += std::to_string(value);
  };
  if (frame.type == kQuickSlotType) {
    const QuickSlots q = ReadQuickSlots(frame);
    problem = q.problem;
    for (uint8_t slot : q.slots) add(slot);
  } else if (frame.type == kBuyType) {
    const Buy buy = ReadBuy(frame);
    problem = buy.problem;
    for (int value : {buy.npcId, buy.shopSlot, buy.destSlot}) add(value);
  } else {
    // Frames of other types land here too and come back as "not an item move". The text then holds
    // the default zeros, so a caller has to look at `problem` before using it.
    const ItemMove m = ReadItemMove(frame);
    problem = m.problem;
    for (int value : {m.destKind, m.destSlot, m.srcKind, m.srcSlot}) add(value);
    add(m.npcId);
  }
  return text;
}

}  // namespace gameserver
