/*
 * Turns a world-entry packet into player data. The raw bytes are decoded first, then the slot code
 * decides whether the record may change anything beyond the server time; only a real slot leads on
 * to the character, skill bar and weather and, with the mark, to the chat-channel flags.
 */
#include "game/core/scene/EnterWorld.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "game/core/data/Weather.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/windows/options/ChatChannels.h"

namespace {

// Quick-slot bytes below 24 are class skills numbered relative to the class.
uint8_t AbsoluteQuickSlot(uint8_t slot, uint8_t characterClass) {
  // For class 2, slot 5 becomes 5 + 24 * 2 = 53, while slot 30 stays 30.
  return slot < 24 ? static_cast<uint8_t>(slot + 24 * characterClass) : slot;
}

}  // namespace

bool ApplyEnterWorldResult(const PacketEnterWorldResult& packet, ObjectManager& objects) {
  if (packet.SlotCode >= kEnterWorldSlotCodes) return false;
  // Four slots make a page: code 6 gives page 1, index 2.
  objects.SelectedSlotPage = packet.SlotCode >> 2;
  objects.SelectedSlotIndex = static_cast<uint8_t>(packet.SlotCode & 3);
  objects.OwnObjectId = packet.OwnId;
  // The whole record is copied first; the entry cell must be written after it, or the record's own
  // cell would win.
  objects.OwnCharacter = packet.Record;
  objects.OwnCharacter.TileX = packet.TileX;
  objects.OwnCharacter.TileY = packet.TileY;
  objects.Cp = packet.Cp;
  const CharacterRecord& own = objects.OwnCharacter;
  uint8_t* bar = objects.SkillBar;
  std::copy(std::begin(own.QuickSlots0), std::end(own.QuickSlots0), bar);
  std::copy(std::begin(packet.QuickSlots4), std::end(packet.QuickSlots4), bar + 4);
  for (int i = 0; i < kQuickSlots; ++i) bar[i] = AbsoluteQuickSlot(bar[i], own.Class);
  g_WeatherType = packet.Weather;
  return true;
}

bool TakeEnterWorldRecord(const uint8_t* packet, uint16_t size, SlotlessEntry slotless) {
  const auto result = DecodeEnterWorldResult(std::span<const uint8_t>(packet, size));
  if (!result || g_ObjectManager == nullptr) return false;
  const bool slot = result->SlotCode < kEnterWorldSlotCodes;
  if (!slot && slotless == SlotlessEntry::ChangesNothing) return false;
  // Set before the slot is refused, so that under TakesTime a slotless record still updates the
  // clock.
  if (g_TimerManager != nullptr) g_TimerManager->SetServerTime(result->Header.ClientTick);
  if (!slot) return false;
  ApplyEnterWorldResult(*result, *g_ObjectManager);
  if (result->SyncMark == kChatSyncMarkValue) {
    g_ChatSyncEnabled = 1;
    std::memset(g_ChatChannelsSent, 1, sizeof g_ChatChannelsSent);
    g_ChatSyncPending = 1;
  }
  return true;
}
