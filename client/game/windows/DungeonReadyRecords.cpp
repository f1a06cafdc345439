/*
 * Converts the ready check's packets to and from plain records, working at fixed byte offsets.
 * Counts and texts from the server are bounded while reading, so callers can use a DungeonReady
 * without checking it again.
 */
#include "game/windows/DungeonReadyRecords.h"

#include <algorithm>
#include <cstring>

#include "game/core/data/FixedText.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"

namespace {

// Five members of 22 bytes from offset 44 end at 154, within the 156-byte record.
constexpr int kNameAt = 12, kNameSize = 24, kCountdownAt = 36, kCountAt = 40, kMembersAt = 44;
constexpr int kMemberSize = 22, kMemberNameAt = 6, kMemberNameSize = 16;

}  // namespace

DungeonReady ReadDungeonReady(const uint8_t* packet) {
  DungeonReady record;
  record.dungeon = ReadFixedText(packet + kNameAt, kNameSize);
  record.countdown = std::max(ReadI32(packet + kCountdownAt), 0);
  // The clamp bounds both the packet reads and the index into members below.
  record.memberCount = std::clamp(ReadI32(packet + kCountAt), 0, kDungeonReadyMembers);
  for (int i = 0; i < record.memberCount; ++i) {
    // Member 1 starts at 44 + 22 = 66, and its name at 72. Byte 2 of an entry is not read.
    const uint8_t* entry = packet + kMembersAt + kMemberSize * i;
    DungeonReadyMember& member = record.members[static_cast<size_t>(i)];
    member.id = ReadU16(entry);
    member.state = entry[3];
    member.level = ReadU16(entry + 4);
    member.name = ReadFixedText(entry + kMemberNameAt, kMemberNameSize);
  }
  return record;
}

void WriteDungeonReadyAnswer(uint8_t* out, uint16_t ownId, uint32_t answer) {
  // The buffer must hold 16 bytes; clearing it first leaves no old content in bytes the header
  // does not write.
  std::memset(out, 0, kDungeonReadyAnswerSize);
  PacketHeader header;
  header.Size = kDungeonReadyAnswerSize;
  header.Type = kDungeonReadyAnswerType;
  header.ID = ownId;
  header.Write(out);
  WriteU32(out + 12, answer);
}

const char* DungeonRefusedText(int32_t reason) {
  static constexpr const char* kTexts[] = {
      "Alguém recusou a entrada.", "Tempo esgotado.", "Alguém se afastou do Portador.", "O grupo mudou.",
      "A masmorra está cheia, tente mais tarde."};
  return reason >= 1 && reason <= 5 ? kTexts[reason - 1] : nullptr;
}
