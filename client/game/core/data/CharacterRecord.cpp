/*
 * Turns character status blocks and records to and from wire bytes through the shared record
 * codec, and gives access to the own character's record.
 */
#include "game/core/data/CharacterRecord.h"

#include <cstring>

#include "game/core/data/RecordCodec.h"
#include "game/core/scene/ObjectManager.h"

CharacterStatus DecodeCharacterStatus(const uint8_t* bytes) {
  return DecodeRecord<CharacterStatus>(bytes);
}
void EncodeCharacterStatus(const CharacterStatus& status, uint8_t* bytes) {
  EncodeRecord(status, bytes);
}

CharacterRecord DecodeCharacterRecord(const uint8_t* bytes) {
  return DecodeRecord<CharacterRecord>(bytes);
}
void EncodeCharacterRecord(const CharacterRecord& record, uint8_t* bytes) {
  EncodeRecord(record, bytes);
}

std::string_view CharacterRecord::NameText() const {
  return {Name, strnlen(Name, sizeof Name)};
}

CharacterRecord* OwnCharacterRecord() {
  // Points into the object manager itself, so it must not be kept beyond that object's life.
  return g_ObjectManager != nullptr ? &g_ObjectManager->OwnCharacter : nullptr;
}
