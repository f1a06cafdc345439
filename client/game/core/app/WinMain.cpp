#include "game/core/app/WinMain.h"

#include <cstdio>
#include <cstring>
#include <string>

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
  // One client per desktop: a second start ends at once and touches nothing (the running
  // client's log stays as it is); only its standard error says why it did not open.
  std::string lockProblem;
  auto lock = platform::SingleInstanceLock::Acquire("RYN", &lockProblem);
  if (!lock) {
    std::fprintf(stderr, "RYN: outra cópia do jogo já está aberta nesta área de trabalho (trava %s); esta termina.\n",
                 platform::SingleInstanceLock::PathFor("RYN").c_str());
    return 0;
  }
  if (!lockProblem.empty())
    std::fprintf(stderr, "RYN: a trava de cópia única não pôde ser usada (%s); o jogo abre sem ela.\n", lockProblem.c_str());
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
