// A restart that applies options: the login is handed to the next process in a restart
// ticket, this one closes, and WinMain starts the new one.
#include <cstring>

#include "game/core/app/NewApp.h"
#include "game/core/profile/RestartTicket.h"
#include "game/core/profile/SessionSecret.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/Files.h"
#include "platform/MessageLoop.h"

// Returns false only when the field did not begin to quit; the restart is then withdrawn. WinMain
// reads g_RestartRequested once the main loop has ended.
bool RequestRestart() {
  KNScene* scene = g_CurrentScene;
  const bool inField = scene != nullptr && scene->Kind == kKindField;
  ObjectManager* objects = g_ObjectManager;
  if (objects != nullptr && objects->SceneNumber != kSceneSelectServer && SessionSecretProtected) {
    AutoLoginRecord record;
    std::memcpy(record.Account, g_SessionAccount, 15);
    if (g_App != nullptr) std::memcpy(record.ServerAddress, g_App->ServerAddress, 63);
    record.ServerGroup = objects->ServerGroup;
    // The channel is stored one lower, so 3 becomes 2.
    record.ServerChannel = objects->ServerChannel - 1;
    // Four slots to a page: page 2, index 1 gives slot 9. Outside the field, -1 stands for no
    // character.
    record.CharSlot =
        inField ? objects->SelectedSlotPage * 4 + objects->SelectedSlotIndex : -1;
    SaveRestartTicket(record, CurrentFileTime());
    // Wipes the login data from the stack once the ticket is saved.
    explicit_bzero(&record, sizeof record);
  }
  g_RestartRequested = 1;
  if (inField) {
    scene->OnControlEvent(65882, 0);
    // Still 0 means no quit exchange started, so the flag and the ticket must not outlive this
    // attempt.
    if (g_QuitRequestTime == 0) {
      g_RestartRequested = 0;
      platform::DeleteFile(kRestartTicketFile);
      return false;
    }
  } else {
    platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
  }
  return true;
}
