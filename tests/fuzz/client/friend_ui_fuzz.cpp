// "friend_ui.ini", the friends panel's saved place: the whole file as the panel reads it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/field/KNFieldScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FriendPanelPosition p = ParseFriendPanelPosition(std::string_view(reinterpret_cast<const char*>(data), size));
  // A place found is always a finite one.
  if (p.found && (!std::isfinite(p.x) || !std::isfinite(p.y))) std::abort();
  return 0;
}
