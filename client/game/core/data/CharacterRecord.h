#pragma once
// The own character's 1040-byte record: sent with the world entry and kept by the object
// manager for the whole run. Little-endian; the spans nobody reads are carried unchanged.
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "game/core/data/CharacterStatus.h"
#include "game/core/data/ItemData.h"

inline constexpr int kEquipmentSlots = 18;
inline constexpr int kInventorySlots = 64;  // slots 0..59 are the four pages of 15 cells
inline constexpr int kQuickSlots = 20;

struct CharacterRecord {
  char Name[16] = {};  // not always terminated: read it with NameText()
  uint8_t Unread16[2] = {};
  uint16_t GuildId = 0;  // 0 = none
  uint8_t Class = 0;     // 0..3; skill and quick-slot numbers below 24 are relative to it
  uint8_t Unread21[3] = {};
  int32_t Gold = 0;
  uint8_t Unread28[4] = {};
  uint64_t Experience = 0;
  uint16_t TileX = 0;  // cell, overwritten by the world-entry position
  uint16_t TileY = 0;
  uint8_t Unread44[48] = {};
  CharacterStatus Status;
  ItemData Equipment[kEquipmentSlots];  // slot 0 = face, 14 = mount
  ItemData Inventory[kInventorySlots];
  uint32_t LearnedSkills = 0;  // bits 0..23 class skills, 24..30 common, 31 skill 103
  uint32_t SkillFlags2 = 0;    // bit 12 skill 104, bits 0..11 the class's extended skills
  uint16_t RecordValues[3] = {};
  uint8_t Byte810 = 0;
  uint8_t Byte811 = 0;
  uint8_t QuickSlots0[4] = {};  // quick slots 0..3 (4..19 come with the world entry)
  uint8_t Byte816 = 0;
  uint8_t Byte817 = 0;
  uint8_t Byte818 = 0;
  uint8_t Byte819 = 0;
  uint8_t Values820[4] = {};
  uint8_t Unread824[212] = {};
  uint16_t LabelA = 0;
  uint16_t LabelB = 0;

  // The name: at most 16 bytes, up to the first zero byte.
  std::string_view NameText() const;
};

inline constexpr int kCharacterRecordSize = 1040;

// The fields in wire order, for RecordReader and RecordWriter (RecordCodec.h).
template <class Io, class Record>
  requires std::same_as<std::remove_const_t<Record>, CharacterRecord>
void VisitFields(Io& io, Record& r) {
  io(r.Name), io(r.Unread16), io(r.GuildId), io(r.Class), io(r.Unread21), io(r.Gold);
  io(r.Unread28), io(r.Experience), io(r.TileX), io(r.TileY), io(r.Unread44), io(r.Status);
  io(r.Equipment), io(r.Inventory), io(r.LearnedSkills), io(r.SkillFlags2);
  io(r.RecordValues), io(r.Byte810), io(r.Byte811), io(r.QuickSlots0), io(r.Byte816);
  io(r.Byte817), io(r.Byte818), io(r.Byte819), io(r.Values820), io(r.Unread824);
  io(r.LabelA), io(r.LabelB);
}

// From and to the 1040 wire bytes.
CharacterRecord DecodeCharacterRecord(const uint8_t* bytes);
void EncodeCharacterRecord(const CharacterRecord& record, uint8_t* bytes);

// The player's own record, kept by the object manager; null while there is none.
CharacterRecord* OwnCharacterRecord();
