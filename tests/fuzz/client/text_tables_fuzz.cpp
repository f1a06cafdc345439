// The text tables of the game folder, which share one set-up: the first byte picks the
// reader, the rest is its file (server list, server groups, language, UI strings, effect
// names, mixing help, item help, the client version). The server list's channel names are
// read back as the channel window labels its rows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameFolder.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/StartupData.h"
#include "game/pregame/ServerLists.h"

namespace {

void LoadServerListAndLabels() {
  LoadServerList();
  volatile std::size_t sink = 0;
  for (int group = 0; group < kServerGroups; ++group) {
    for (int slot = 1; slot < kServerSlots; ++slot) sink = sink + ChannelLabel(group, slot).size();
  }
  (void)sink;
}

struct Reader {
  const char* name;
  void (*load)();
};

constexpr Reader kReaders[] = {
    {"serverlist.txt", LoadServerListAndLabels},
    {"sn.bin", LoadServerGroups},
    {"Lang.txt", [] { LoadLanguage(); }},
    {"UI\\UIString.txt", LoadUIStrings},
    {"UI\\EffectString.txt", LoadEffectNames},
    {"UI\\EffectSubString.txt", LoadEffectNames},
    {"Mixhelp.dat", LoadMixHelp},
    {"itemhelp.dat", [] { LoadItemHelp(nullptr); }},
    {"version.ini", [] { GetClientVersion("version.ini"); }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Reader& reader = kReaders[data[0] % std::size(kReaders)];
  fuzz::ClearGameFolder();
  fuzz::WriteGameFile(reader.name, data + 1, size - 1);
  reader.load();
  return 0;
}
