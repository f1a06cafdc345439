// A hostile own-character record, then hostile look words and refine bytes, applied to a
// character and built into its models: nothing is read past a table, every look part obeys
// the part rule and the mount flag stays 0 or 1.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"

namespace {

// The items the records name: a few entries with hostile words of their own.
void FillItems() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  const int16_t words[] = {49, 50, 0x5A5A, -1, 7, 0};
  for (int i = 1; i < kItemCount; i += 97) {
    ItemListEntry& e = g_ItemList[static_cast<size_t>(i)];
    e.Name[0] = 'x';
    e.MeshIndex = words[i % 6], e.TextureIndex = words[(i / 6) % 6];
    e.Look = static_cast<int16_t>(i);
    e.Effects[0] = {18, static_cast<int16_t>(i % 80)};
    e.Effects[1] = {21, static_cast<int16_t>(i % 110)};
  }
}

void Check(const KNHuman& h) {
  for (const LookPart& p : h.LookParts)
    if (p.Mesh == 49 || p.Mesh == 50 || p.Mesh == 0x5A5A || p.Texture == 0x5A5A) std::abort();
  if (h.Mounted > 1) std::abort();
}

// The record's bytes: a shorter input repeated to its size, a longer one cut.
std::vector<uint8_t> RecordBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<uint8_t> bytes(kCharacterRecordSize, 0);
  for (int i = 0; size > 0 && i < kCharacterRecordSize; ++i) bytes[static_cast<size_t>(i)] = data[static_cast<size_t>(i) % size];
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FillItems();
  const std::vector<uint8_t> record = RecordBytes(data, size);
  const CharacterRecord own = DecodeCharacterRecord(record.data());
  KNHuman human;
  human.BadgeMax = static_cast<uint16_t>(size * 37);
  human.ApplyCharacterRecord(&own);
  Check(human);
  human.InitObject();
  // What follows the record: 16 look words and 8 refine bytes.
  if (size >= kCharacterRecordSize + 40) {
    EquipLook look;
    for (int i = 0; i < 16; ++i)
      look.Words[i] = static_cast<uint16_t>(data[kCharacterRecordSize + 2 * i] | data[kCharacterRecordSize + 2 * i + 1] << 8);
    human.ApplyEquipment(&look);
    human.ApplyRefineLevels(data + kCharacterRecordSize + 32);
    Check(human);
    human.SetWeapons(static_cast<int16_t>(look.Words[6]), static_cast<int16_t>(look.Words[7]));
    human.InitObject();
    human.SetAnimation(static_cast<int8_t>(data[kCharacterRecordSize]), 1);
  }
  return 0;
}
