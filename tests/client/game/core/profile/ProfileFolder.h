#pragma once
// A game folder with its own user key, an open log and fresh profile globals.
#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/profile/SessionSecret.h"
#include "platform/testing/ScriptedClock.h"

namespace testsupport {

class ProfileFolder {
public:
  ProfileFolder() {
    UseKey("user.key");
    g_LoginProfile = {};
    g_LoginProfileLoaded = false;
    ClearAutoLogin();
    ClearSessionSecret();
    LogOpen();
  }
  ~ProfileFolder() {
    LogClose();
    unsetenv("RYN_USER_KEY_FILE");
  }
  // Switches to another user's key (a key file of its own).
  void UseKey(const std::string& name) const {
    setenv("RYN_USER_KEY_FILE", (folder.Path() / "keys" / name).c_str(), 1);
  }
  std::string Log() const { return folder.Read(kLogFileName); }

  TempFolder folder;
  platform::testing::ScriptedClock clock;
};

}  // namespace testsupport
