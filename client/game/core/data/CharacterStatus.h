#pragma once
// The 48-byte status block of a character: in the own character's record, in the roster
// pages, in the packet that creates a character in view and in every character object.
// Little-endian; always copied whole.
#include <concepts>
#include <cstdint>
#include <type_traits>

struct CharacterStatus {
  int16_t Level = 0;  // texts show Level + 1
  uint8_t Unread2[2] = {};
  int32_t Value4 = 0;  // for monsters 0 marks a plain name tag
  int32_t Value8 = 0;
  uint8_t KindByte = 0;   // low nibble: merchant kind of an NPC; high nibble: facing code
  uint8_t SpeedByte = 0;  // move speed nibble
  uint8_t Unread14[2] = {};
  int32_t MaxHp = 0;
  int32_t MaxMp = 0;
  int32_t Hp = 0;
  int32_t Mp = 0;
  int16_t Value32 = 0;
  int16_t Value34 = 0;
  int16_t Value36 = 0;    // level value of the attack speed
  int16_t SizeValue = 0;  // body scale
  uint16_t Attributes[4] = {};  // status bytes 40..47; 42, 44, 46 are the skill-tree values
};

inline constexpr int kCharacterStatusSize = 48;

// The fields in wire order, for RecordReader and RecordWriter (RecordCodec.h).
template <class Io, class Status>
  requires std::same_as<std::remove_const_t<Status>, CharacterStatus>
void VisitFields(Io& io, Status& s) {
  io(s.Level), io(s.Unread2), io(s.Value4), io(s.Value8), io(s.KindByte), io(s.SpeedByte);
  io(s.Unread14), io(s.MaxHp), io(s.MaxMp), io(s.Hp), io(s.Mp);
  io(s.Value32), io(s.Value34), io(s.Value36), io(s.SizeValue), io(s.Attributes);
}

// From and to the 48 wire bytes.
CharacterStatus DecodeCharacterStatus(const uint8_t* bytes);
void EncodeCharacterStatus(const CharacterStatus& status, uint8_t* bytes);
