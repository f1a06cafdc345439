// The server address list: "./serverlist.txt" (group, slot, address and a channel's
// optional name per line) or the scrambled "./serverlist.bin" (110 records of 64 bytes,
// no names).
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/core/Log.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/DataFormat.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/windows/FileIo.h"

namespace {

// Entries are stored in file order, so a later line for the same group and slot replaces the
// earlier one.
void ReadServerListText(std::FILE* file) {
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    if (line[0] == '\0' || line[0] == '\n' || line[0] == '\r' || line[0] == '#') continue;
    int group = 0, slot = 0;
    char address[64] = {}, name[kServerGroupNameSize] = {};
    // The widths 63 and 15 leave room for the terminator. Three fields are enough; a missing name
    // stays empty and is stored as such.
    const int fields = std::sscanf(line, "%d %d %63s %15s", &group, &slot, address, name);
    if (fields < 3) continue;
    // The numbers index the tables directly, so this check must come before any copy.
    if (group < 0 || group >= kServerGroups || slot < 0 || slot >= kServerSlots) {
      LogPrintf("serverlist.txt: group %d slot %d out of range, line skipped\r\n", group, slot);
      continue;
    }
    CopyBounded(g_ServerList[group][slot], kServerSlotSize, address);
    // A channel line may name its channel; the status address (slot 0) has no name.
    if (slot > 0) CopyBounded(g_ChannelNames[group][slot], kServerGroupNameSize, name);
  }
}

// Expects the caller to have zeroed the table: after a short file the remaining slots are empty,
// and surplus bytes of a long one are ignored.
void ReadServerListBinary(const std::vector<uint8_t>& bytes) {
  const auto key = dataformat::ServerListKey();
  auto* table = reinterpret_cast<uint8_t*>(g_ServerList);
  const size_t size = std::min(bytes.size(), sizeof g_ServerList);
  if (size < sizeof g_ServerList) LogPrintf("serverlist.bin is short (%zu bytes)\r\n", bytes.size());
  for (size_t i = 0; i < size; ++i) {
    const size_t j = i % kServerSlotSize;
    // The key runs backwards and starts again with each slot: a slot's first byte loses the key's
    // last byte, its last byte the key's first. The cast wraps the difference to 0..255.
    table[i] = static_cast<uint8_t>(bytes[i] - key[kServerSlotSize - 1 - j]);
  }
  // Done after unscrambling, which writes the last bytes too.
  for (auto& group : g_ServerList)
    for (auto& slot : group) slot[kServerSlotSize - 1] = '\0';
}

}  // namespace

// The text file wins when both exist. The tables are cleared only once a file has been opened or
// read, so a result of 0 leaves the former list in place.
int LoadServerList() {
  if (DataFile text = OpenDataFile("./serverlist.txt", "r")) {
    std::memset(g_ServerList, 0, sizeof g_ServerList);
    std::memset(g_ChannelNames, 0, sizeof g_ChannelNames);
    ReadServerListText(text.get());
    return 1;
  }
  std::vector<uint8_t> bytes;
  if (ReadWholeFile("./serverlist.bin", bytes)) {
    std::memset(g_ServerList, 0, sizeof g_ServerList);
    std::memset(g_ChannelNames, 0, sizeof g_ChannelNames);
    ReadServerListBinary(bytes);
    return 1;
  }
  return 0;
}
