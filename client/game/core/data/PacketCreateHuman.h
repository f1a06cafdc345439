#pragma once
// The record that announces a character coming into view (type 0x364, 237 bytes read):
// where it stands, who it is, its look, affects, guild mark, status and how it arrives.
// The server sends it again for a character already in view that needs a rebuild.
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "game/core/data/CharacterStatus.h"
#include "game/core/net/PacketHeader.h"

inline constexpr uint16_t kCreateHumanType = 0x364;
inline constexpr int kCreateHumanSize = 237;

struct PacketCreateHuman {
  PacketHeader Header;  // its ID is not used
  int16_t TileX = 0;
  int16_t TileY = 0;  // the world z axis
  uint16_t ObjectId = 0;  // 1..999 players; 1000 and above monsters and NPCs
  char Name[12] = {};     // bytes 30.. carry the label values; not terminated
  uint8_t LabelByte = 0;
  uint8_t LabelValue = 0;
  uint16_t LabelMax = 0;
  uint16_t EquipLook[16] = {};  // low 12 bits the item, high 4 bits its variant
  uint8_t Unread66[4] = {};
  uint16_t Affects[32] = {};
  uint16_t GuildMark = 0;  // high 4 bits the server, low 12 bits the guild; 0 none
  uint8_t GuildRank = 0;
  uint8_t Unread137[3] = {};
  CharacterStatus Status;
  uint16_t Arrival = 0;  // low 15 bits: 2 appearing, 3 through a portal; bits 4..7 a motion
  uint8_t Refine[8] = {};
  uint8_t Unread198[6] = {};
  uint8_t MonsterClass = 0;  // 0 and 140..158: none
  uint8_t Unread205[3] = {};
  char GuildName[25] = {};  // not terminated
  uint8_t Unread233 = 0;
  uint8_t GroupValue = 0;
  int8_t SubCellX = 0;  // 1/256 of a cell
  int8_t SubCellY = 0;
};

// The fields after the header in wire order, for RecordReader and RecordWriter.
template <class Io, class Packet>
  requires std::same_as<std::remove_const_t<Packet>, PacketCreateHuman>
void VisitBody(Io& io, Packet& p) {
  io(p.TileX), io(p.TileY), io(p.ObjectId), io(p.Name), io(p.LabelByte), io(p.LabelValue), io(p.LabelMax);
  io(p.EquipLook), io(p.Unread66), io(p.Affects), io(p.GuildMark), io(p.GuildRank), io(p.Unread137), io(p.Status);
  io(p.Arrival), io(p.Refine), io(p.Unread198), io(p.MonsterClass), io(p.Unread205), io(p.GuildName);
  io(p.Unread233), io(p.GroupValue), io(p.SubCellX), io(p.SubCellY);
}

// The record from a received packet; nothing when fewer than 237 bytes are given or the
// header's Size says fewer.
std::optional<PacketCreateHuman> DecodeCreateHuman(std::span<const uint8_t> packet);
// Writes the 237 bytes of the record, header as it stands.
void EncodeCreateHuman(const PacketCreateHuman& packet, uint8_t* bytes);

// A position offset within a cell: -128 counts as -127, in cells.
float SubCellOffset(int8_t offset);
