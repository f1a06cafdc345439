// The text tables of the game folder, which share one set-up: the first byte picks the
// reader, the rest is its file (server list, server groups, language, UI strings, effect
// names, mixing help, item help, the client version).
#include <cstddef>
#include <cstdint>

#include "GameFolder.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/StartupData.h"

namespace {

struct Reader {
  const char* name;
  void (*load)();
};

constexpr Reader kReaders[] = {
    {"serverlist.txt", [] { LoadServerList(); }},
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
