// "bot_reconnect.ini" as the lost connection reads it from the game folder. Checks: whatever
// the file holds, the record comes out loaded with its three flags cleared and its switches
// 0 or 1, the file is rewritten, and reading the rewritten file gives the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GameFolder.h"
#include "game/field/hunt/BotReconnectState.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsSwitch(int32_t v) { return v == 0 || v == 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile(kBotReconnectFile, data, size);
  BotReconnectState first;
  Check(first.Load());
  Check(first.loaded == 1 && first.armed == 0 && first.pending == 0 && first.start_farm == 0);
  Check(IsSwitch(first.loot) && IsSwitch(first.flee) && IsSwitch(first.support));
  BotReconnectState second;
  Check(second.Load());
  Check(FormatBotReconnect(second) == FormatBotReconnect(first));
  return 0;
}
