#include "game/core/app/WinMain.h"

#include <cstring>

#include "game/core/app/NewApp.h"
#include "game/core/crash/CrashReport.h"
#include "game/core/profile/RestartTicket.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/SingleInstanceLock.h"

int32_t g_RestartRequested = 0;

namespace {

// A restart left a ticket behind: the new process logs in again by itself.
void TakeOverRestartTicket() {
  AutoLoginRecord ticket;
  if (ConsumeRestartTicket(ticket, CurrentFileTime())) ApplyRestartTicket(ticket);
  explicit_bzero(&ticket, sizeof ticket);
}

}  // namespace

int WinMain() {
  // One client per user: a second start ends at once and touches nothing.
  auto lock = platform::SingleInstanceLock::Acquire("RYN");
  if (!lock) return 0;
  GetExeDirectory();
  InstallCrashHandlers();
  TakeOverRestartTicket();

  auto* app = new NewApp;
  if (app->Initialize(1) == 0) {
    delete app;
    return 0;
  }
  const int result = app->Run();
  delete app;
  if (!g_RestartRequested) return result;

  // The new copy must find the lock free.
  lock->Release();
  if (!platform::RelaunchSelf()) {
    platform::DeleteFile(kRestartTicketFile);
    platform::MessageBox(nullptr,
                         "Não foi possível reiniciar. Abra o jogo novamente para aplicar as "
                         "opções.",
                         "RYN", platform::MB_OK);
  }
  return result;
}
