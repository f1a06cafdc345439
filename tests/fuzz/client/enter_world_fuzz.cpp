// The world-entry record: refused, or decoded so that encoding gives back its 1728 bytes;
// applying it changes the player data only for a slot code below 16, and every quick slot
// is the sent byte, made absolute for the class when it is below 24.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/core/data/PacketEnterWorldResult.h"
#include "game/core/scene/EnterWorld.h"
#include "game/core/scene/ObjectManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto entry = DecodeEnterWorldResult(bytes);
  if (!entry) return 0;
  std::vector<uint8_t> back(kEnterWorldResultSize);
  EncodeEnterWorldResult(*entry, back.data());
  if (!std::equal(back.begin(), back.end(), data)) std::abort();

  static ObjectManager objects;
  objects.OwnObjectId = -1;
  const bool applied = ApplyEnterWorldResult(*entry, objects);
  if (applied != (entry->SlotCode < kEnterWorldSlotCodes)) std::abort();
  if (!applied) {
    if (objects.OwnObjectId != -1) std::abort();
    return 0;
  }
  const uint8_t characterClass = entry->Record.Class;
  for (int i = 0; i < kQuickSlots; ++i) {
    const uint8_t sent = i < 4 ? entry->Record.QuickSlots0[i] : entry->QuickSlots4[i - 4];
    const auto want = static_cast<uint8_t>(sent < 24 ? sent + 24 * characterClass : sent);
    if (objects.SkillBar[i] != want) std::abort();
  }
  if (objects.OwnCharacter.TileX != entry->TileX || objects.OwnObjectId != entry->OwnId) std::abort();
  return 0;
}
