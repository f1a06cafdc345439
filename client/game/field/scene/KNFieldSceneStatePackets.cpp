// Field records that set values: prices, storage gold, quick slots, guilds, war state,
// gates, sounds and the server's tables.
#include <algorithm>
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/MusicStream.h"
#include "game/core/sound/SoundManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SButton.h"
#include "game/world/objects/KNGate.h"

int32_t g_ServerValues[kServerValueCount] = {};

namespace {

// Gold moves between storage and the character as the server counts it: wrapping, never
// overflowing.
void MoveGold(int32_t& from, int32_t& to, int32_t amount) {
  from = static_cast<int32_t>(static_cast<uint32_t>(from) - static_cast<uint32_t>(amount));
  to = static_cast<int32_t>(static_cast<uint32_t>(to) + static_cast<uint32_t>(amount));
}

constexpr int kFirstMoneyItem = 412;
constexpr int kQuickSlotsOffset = 12;

}  // namespace

int KNFieldScene::OnItemPricesPacket(const uint8_t* packet) {
  g_ItemList[kFirstMoneyItem].Price = ReadI32(packet + 12);
  g_ItemList[kFirstMoneyItem + 1].Price = ReadI32(packet + 16);
  return 1;
}

int KNFieldScene::OnStorageGoldPacket(const uint8_t* packet) {
  if (g_ObjectManager != nullptr) g_ObjectManager->storageGold = ReadI32(packet + 12);
  RefreshStatusDisplay(0);
  return 1;
}

int KNFieldScene::OnStorageGoldWithdrawPacket(const uint8_t* packet) {
  if (g_ObjectManager != nullptr) MoveGold(g_ObjectManager->storageGold, g_ObjectManager->OwnCharacter.Gold, ReadI32(packet + 12));
  RefreshStatusDisplay(0);
  return 1;
}

int KNFieldScene::OnStorageGoldDepositPacket(const uint8_t* packet) {
  if (g_ObjectManager != nullptr) MoveGold(g_ObjectManager->OwnCharacter.Gold, g_ObjectManager->storageGold, ReadI32(packet + 12));
  RefreshStatusDisplay(0);
  return 1;
}

// The server sends quick-slot bytes relative to the class; the bar keeps them absolute.
int KNFieldScene::OnQuickSlotPacket(const uint8_t* packet) {
  if (g_ObjectManager != nullptr) {
    const int c = g_ObjectManager->OwnCharacter.Class;
    for (int i = 0; i < kQuickSlots; ++i) {
      const int b = packet[kQuickSlotsOffset + i];
      int absolute = b;
      if (b >= 105 && b <= 116) absolute = b + 12 * c;
      else if (b <= 23) absolute = b + 24 * c;
      g_ObjectManager->SkillBar[i] = static_cast<uint8_t>(absolute);
    }
  }
  RebuildSkillBar();
  return 1;
}

// The war guild (its members may be attacked) and the allied guild (never attacked).
int KNFieldScene::OnGuildInfoPacket(const uint8_t* packet) {
  const uint16_t size = PacketSizeField(packet);
  if ((size != 16 && size != 20 && size != 24) || g_ObjectManager == nullptr) return 1;
  g_ObjectManager->warGuildId = ReadI32(packet + 12) == 0 ? -1 : static_cast<int16_t>(ReadU16(packet + 12));
  if (size >= 20) serverFlagByte = packet[16];
  if (size == 24) g_ObjectManager->allyGuildId = static_cast<int16_t>(ReadU16(packet + 20));
  return 1;
}

int KNFieldScene::OnWarStatePacket(const uint8_t* packet) {
  g_WarState = ReadI32(packet + 12);
  if (g_WarState == 0) g_MusicState = -1;  // the frame step chooses the music again
  return 1;
}

// A gate opened or closed: its cells take the server's value and the gate swings.
int KNFieldScene::OnGateStatePacket(const uint8_t* packet) {
  auto* gate = g_ObjectManager != nullptr ? dynamic_cast<KNGate*>(g_ObjectManager->FindNodeInGroup3(ReadI32(packet + 12))) : nullptr;
  if (gate != nullptr && GetItemAbility(&gate->itemData, 34) > 0) {
    gate->footprintSet = 1;
    gate->StampGateFootprint(static_cast<int8_t>(packet[18]));
    gate->SetGateState(ReadI16(packet + 16) + 3);
  }
  RefreshStatusDisplay(0);
  return 1;
}

int KNFieldScene::OnPlaySoundPacket(const uint8_t* packet) {
  CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(ReadI32(packet + 12)) : nullptr;
  if (sound != nullptr && sound->IsPlaying() == 0) sound->Play(0);
  return 1;
}

int KNFieldScene::OnHudCheckPacket(const uint8_t* packet) {
  if (auto* check = As<SButton>(299)) check->SetSelected(ReadI32(packet + 12) == 1 ? 1 : 0);
  return 1;
}

int KNFieldScene::OnNameTagTablePacket(const uint8_t* packet) {
  std::memcpy(g_NameTagTable, packet, kNameTagTableSize);
  return 1;
}

// Twelve records kept by their key at 12: the same key's slot, else the first free one,
// else slot 0.
int KNFieldScene::OnSlotRecordsPacket(const uint8_t* packet) {
  if (g_ObjectManager == nullptr) return 1;
  auto& records = g_ObjectManager->slotRecords;
  const int32_t key = ReadI32(packet + 12);
  auto* slot = std::find_if(std::begin(records), std::end(records), [key](const uint8_t* r) { return ReadI32(r + 12) == key; });
  if (slot == std::end(records)) {
    slot = std::find_if(std::begin(records), std::end(records), [](const uint8_t* r) { return ReadI32(r + 12) == 0; });
  }
  if (slot == std::end(records)) slot = std::begin(records);
  std::memcpy(*slot, packet, sizeof(*slot));
  return 1;
}

int KNFieldScene::OnServerValuesPacket(const uint8_t* packet) {
  for (int i = 0; i < kServerValueCount; ++i) g_ServerValues[i] = ReadI32(packet + 12 + 4 * i);
  return 1;
}

int KNFieldScene::OnZoneWeatherPacket(const uint8_t* packet) {
  SetWeather(ReadI32(packet + 12));
  return 1;
}
