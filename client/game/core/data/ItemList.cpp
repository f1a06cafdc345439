// "ItemList.bin": 6500 masked records of 156 bytes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/core/data/DataFormat.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/windows/FileIo.h"
#include "platform/MessageBox.h"

namespace {

constexpr size_t kItemListSize = static_cast<size_t>(kItemCount) * kItemListRecordSize;

// A record that only holds the filler (its last name byte may be a terminator) is empty.
bool IsFillerRecord(const uint8_t* record) {
  for (int i = 0; i < kItemListRecordSize; ++i) {
    if (record[i] == dataformat::kItemFiller) continue;
    if (i == 63 && record[i] == 0) continue;
    return false;
  }
  return true;
}

}  // namespace

int LoadItemList() {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(".\\ItemList.bin", bytes)) {
    platform::MessageBox(nullptr, "Can't read ItemList.bin", "ERROR", platform::MB_OK);
    return 0;
  }
  if (bytes.size() != kItemListSize) {
    platform::MessageBox(nullptr, "Invalid ItemList.bin size", "ERROR", platform::MB_OK);
    return 0;
  }
  for (auto& b : bytes) b ^= dataformat::kTableMask;
  for (int i = 0; i < kItemCount; ++i) {
    uint8_t* record = bytes.data() + static_cast<size_t>(i) * kItemListRecordSize;
    if (i == 0 || IsFillerRecord(record)) std::memset(record, 0, kItemListRecordSize);
    g_ItemList[static_cast<size_t>(i)] = DecodeItemListEntry(record);
  }
  // These two skill books show other variants than the file says.
  g_ItemList[5103].TextureIndex = 103;
  g_ItemList[5105].TextureIndex = 104;
  return 1;
}
