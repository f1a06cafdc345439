#include "game/core/data/CharacterRecord.h"

#include <cstring>

#include "game/core/data/RecordCodec.h"
#include "game/core/scene/ObjectManager.h"

CharacterStatus DecodeCharacterStatus(const uint8_t* bytes) {
  CharacterStatus status;
  RecordReader{bytes}(status);
  return status;
}

void EncodeCharacterStatus(const CharacterStatus& status, uint8_t* bytes) {
  RecordWriter{bytes}(status);
}

CharacterRecord DecodeCharacterRecord(const uint8_t* bytes) {
  CharacterRecord record;
  RecordReader{bytes}(record);
  return record;
}

void EncodeCharacterRecord(const CharacterRecord& record, uint8_t* bytes) {
  RecordWriter{bytes}(record);
}

std::string_view CharacterRecord::NameText() const {
  return {Name, strnlen(Name, sizeof Name)};
}

CharacterRecord* OwnCharacterRecord() {
  return g_ObjectManager != nullptr ? &g_ObjectManager->OwnCharacter : nullptr;
}
