#pragma once
// The world-entry record (type 0x114, 1728 bytes): the own character's record, where it
// stands, its quick slots and the session values that come with entering the world.
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "game/core/data/CharacterRecord.h"
#include "game/core/net/PacketHeader.h"

struct PacketEnterWorldResult {
  PacketHeader Header;  // its tick is the server time
  uint16_t TileX = 0;   // entry cell
  uint16_t TileY = 0;
  CharacterRecord Record;
  uint16_t SlotCode = 0;  // below 16: page SlotCode >> 2, character slot SlotCode & 3
  uint16_t OwnId = 0;
  uint16_t Weather = 0;
  uint8_t QuickSlots4[16] = {};  // quick slots 4..19
  uint8_t Unread1078[2] = {};
  int32_t Cp = 0;
  uint8_t Unread1084[24] = {};
  uint32_t SyncMark = 0;  // kChatSyncMarkValue switches the chat-channel synchronisation on
  uint8_t Unread1112[616] = {};
};

inline constexpr uint16_t kEnterWorldResultType = 0x114;
inline constexpr int kEnterWorldResultSize = 1728;
inline constexpr uint32_t kChatSyncMarkValue = 0x5A434331;
inline constexpr uint16_t kEnterWorldSlotCodes = 16;  // SlotCode 16 and above name no slot

// The fields after the header in wire order, for RecordReader and RecordWriter.
template <class Io, class Packet>
  requires std::same_as<std::remove_const_t<Packet>, PacketEnterWorldResult>
void VisitBody(Io& io, Packet& p) {
  io(p.TileX), io(p.TileY), io(p.Record), io(p.SlotCode), io(p.OwnId), io(p.Weather);
  io(p.QuickSlots4), io(p.Unread1078), io(p.Cp), io(p.Unread1084), io(p.SyncMark);
  io(p.Unread1112);
}

// The record from a received packet; nothing when fewer than 1728 bytes are given or the
// header's Size says fewer.
std::optional<PacketEnterWorldResult> DecodeEnterWorldResult(std::span<const uint8_t> packet);
// Writes the 1728 bytes of the record, header as it stands.
void EncodeEnterWorldResult(const PacketEnterWorldResult& packet, uint8_t* bytes);
