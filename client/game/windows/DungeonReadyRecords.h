#pragma once
// The dungeon ready check's three records: the server's state of the check (sent again and
// again while it lasts), the player's one answer, and the server's end of the check.
#include <array>
#include <cstdint>
#include <string>

inline constexpr uint16_t kDungeonReadyType = 0x3DB;        // server: the whole state
inline constexpr uint16_t kDungeonReadyAnswerType = 0x3D8;  // client: ready or refuse
inline constexpr uint16_t kDungeonRefusedType = 0x3DC;      // server: the check ended
inline constexpr int kDungeonReadySize = 156;
inline constexpr int kDungeonReadyAnswerSize = 16;
inline constexpr int kDungeonRefusedSize = 16;
inline constexpr int kDungeonReadyMembers = 5;

struct DungeonReadyMember {
  uint16_t id = 0;
  uint8_t state = 0;  // 1 ready, 2 refused, anything else waiting
  uint16_t level = 0;
  std::string name;   // at most 16 bytes, Windows-1252
};

struct DungeonReady {
  std::string dungeon;     // at most 24 bytes, Windows-1252
  int32_t countdown = 0;   // seconds, never negative
  int32_t memberCount = 0; // 0..5
  std::array<DungeonReadyMember, kDungeonReadyMembers> members;
};

// Reads a record of at least kDungeonReadySize bytes: texts bounded by their fields even
// without a terminating zero, the countdown and the member count clamped; members past
// the count stay empty.
DungeonReady ReadDungeonReady(const uint8_t* packet);
// Writes the 16-byte answer (1 ready, 0 refuse) of character `ownId`.
void WriteDungeonReadyAnswer(uint8_t* out, uint16_t ownId, uint32_t answer);
// The notice of a refusal reason 1..5; null for any other reason.
const char* DungeonRefusedText(int32_t reason);
