// The hand-off that completes an update of an older launcher: the launcher leaves its new
// executable beside the old one and the client puts it in place.
#include "game/core/Log.h"
#include "game/pregame/KNSelectServerScene.h"
#include "platform/Files.h"

void CompleteLauncherUpdate() {
  const bool current = platform::FileExists("RYNLauncher.exe");
  const char* target = current ? "RYNLauncher.exe" : "RIZEVavidiru.exe";
  const char* copy = current ? "TMPRYNLauncher.exe" : "TMPRIZEVavidiru.exe";
  if (!platform::FileExists(copy)) return;
  // Through a temporary file and a rename, so the target is never left half written.
  if (platform::ReplaceFileFrom(copy, target))
    platform::DeleteFile(copy);
  else
    LogPrintf("Launcher update from %s not applied; the copy is kept\r\n", copy);
}
