// "Itemname.bin": records of a u32 item index and a 64-byte name whose first 62 bytes are
// stored raised by a position offset.
#include <cstring>
#include <vector>

#include "game/core/Log.h"
#include "game/core/data/DataFormat.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/windows/FileIo.h"

namespace {
constexpr size_t kNameRecordSize = 68;
constexpr size_t kStoredNameBytes = 62;
}  // namespace

void LoadItemNames() {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile("Itemname.bin", bytes)) return;
  const size_t records = std::min<size_t>(bytes.size() / kNameRecordSize, kItemCount);
  for (size_t r = 0; r < records; ++r) {
    const uint8_t* record = bytes.data() + r * kNameRecordSize;
    const int32_t index = ReadI32(record);
    if (index < 0 || index >= kItemCount) {
      if (index != -1) LogPrintf("Itemname.bin: item %d out of range, record skipped\r\n", index);
      continue;
    }
    char name[64];
    for (size_t j = 0; j < sizeof name; ++j) {
      const uint8_t stored = record[4 + j];
      name[j] = static_cast<char>(j < kStoredNameBytes ? stored - dataformat::ItemNameOffset(j) : stored);
    }
    name[kStoredNameBytes] = '\0';  // a name of 63 characters or more keeps 62
    std::memcpy(g_ItemList[static_cast<size_t>(index)].Name, name, kStoredNameBytes + 1);
  }
}
