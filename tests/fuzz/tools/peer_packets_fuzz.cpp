// The game-server peer's readers of what the client sends: the whole input is deciphered as
// one packet, and its body is read as each client record the peer knows (chat line, critical-
// data report, skill-bar slots, item move). A bad record is refused with a `problem`; none
// reads outside its body.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Framing.h"
#include "ItemRecords.h"
#include "Records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  gameserver::Frame frame;
  if (size >= gameserver::kHeaderSize && gameserver::SizeOf(input) == size) gameserver::Decode(input, frame);

  frame.body.assign(data, data + size);
  for (const std::uint16_t type : {gameserver::kWhisperType, gameserver::kCriticalDataType,
                                   gameserver::kQuickSlotType, gameserver::kItemMoveType}) {
    frame.type = type;
    (void)gameserver::ReadWhisper(frame);
    (void)gameserver::ReadCriticalData(frame);
    (void)gameserver::ReadQuickSlots(frame);
    (void)gameserver::ReadItemMove(frame);
    std::string problem;
    (void)gameserver::ItemRecordText(frame, problem);
  }
  return 0;
}
