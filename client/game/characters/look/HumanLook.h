#pragma once
// The look records of a character: the part list its skinned models are built from, the
// 16 look words of the equipment as the server sends them, and the mount's look block.
#include <cstdint>

inline constexpr int kLookParts = 8;

// One part of a body's look: a mesh and its texture.
struct LookPart {
  uint16_t Mesh = 0;
  uint16_t Texture = 0;
};

// 16 look words in equipment-slot order: bits 0..11 the item index, 12..15 the grade.
struct EquipLook {
  uint16_t Words[16] = {};
};

inline constexpr int LookItem(uint16_t word) { return word & 0xFFF; }
inline constexpr int LookGrade(uint16_t word) { return word >> 12; }

// The mount's eight parts and 16 grade bytes, laid out as a skinned model takes them.
struct MountLookBlock {
  LookPart Parts[kLookParts];
  uint8_t Grades[16] = {};
};

// A mesh or texture word of the item list as a look part: the filler 0x5A5A and negative
// words count as 0; meshes 49 and 50 are drawn as 48.
uint16_t LookMeshWord(int16_t word);
uint16_t LookTextureWord(int16_t word);
