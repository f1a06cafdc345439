// The login profile "ryn_login.ini": "key=value" lines, passwords sealed for the user or
// in the older forms. The user's key file lives in the scratch folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GameFolder.h"
#include "game/core/profile/LoginProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool keyed = [] {
    const auto key = fuzz::ScratchFolder::root() / "user.key";
    return setenv("RYN_USER_KEY_FILE", key.c_str(), 1) == 0;
  }();
  (void)keyed;
  fuzz::WriteGameFile(kLoginProfileFile, data, size);
  g_LoginProfileLoaded = false;
  LoadLoginProfile();
  return 0;
}
