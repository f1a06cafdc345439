#include "game/core/app/WinMain.h"

#include <unistd.h>

#include "game/core/Log.h"
#include "platform/Clock.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"
#include "platform/SingleInstanceLock.h"
#include "platform/Window.h"

// The first shape of the client's life: one client per user, the log, the window and a
// paced message loop that runs frames until the window is closed. The application object
// with its data, device and scenes takes this place as the client grows.
namespace {

int g_FrameCount = 0;
bool g_Running = true;

platform::LRESULT WndProc(platform::WindowHandle window, uint32_t message, platform::WPARAM wParam,
                          platform::LPARAM lParam) {
  if (message == platform::WM_CLOSE) {
    LogPrintf("Window closed after %d frames\r\n", g_FrameCount);
    LogClose();
    window->Destroy();
    platform::PostQuitMessage(0);
    g_Running = false;
    return 0;
  }
  return platform::DefWindowProc(window, message, wParam, lParam);
}

void RunFrame() {
  ++g_FrameCount;
  platform::Sleep(16);
}

}  // namespace

int WinMain() {
  auto lock = platform::SingleInstanceLock::Acquire("RYN");
  if (!lock) return 0;
  if (chdir(platform::ExecutableDirectory().c_str()) != 0) return 1;

  LogOpen();
  LogWrite("------------------------------------------\r\n");
  LogWrite(">>> Logging system turn on.\r\n");
  LogWrite(">> mark \r\n");

  platform::WindowDesc desc;
  desc.title = "RYNHALLOW MMORPG";
  desc.proc = WndProc;
  desc.openGl = false;
  if (!platform::Window::Create(desc)) {
    LogPrintf("Initialize Render Failed\r\n");
    LogClose();
    return 1;
  }

  platform::Msg msg;
  while (g_Running) {
    if (platform::PeekMessage(msg, true)) {
      if (msg.message == platform::WM_QUIT) break;
      platform::TranslateMessage(msg);
      platform::DispatchMessage(msg);
    } else {
      RunFrame();
    }
  }
  return 0;
}
