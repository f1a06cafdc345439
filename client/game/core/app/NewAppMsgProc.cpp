// The window procedure: window messages become scene-tree events, the game connection is
// read when its socket signals, and closing in the field runs the quit exchange.
#include <cstring>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/GameCursor.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/characters/KNHuman.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

using namespace platform;

uint32_t g_QuitRequestTime = 0;
int32_t g_Closing = 0;
uint32_t g_LastServerTick = 0;
uint32_t g_LastClockCheck = 0;
int32_t g_LastClickX = 0, g_LastClickY = 0;
int32_t g_ServerStartTimeSet = 0;
int32_t g_ServerStartMinutes = 0;

LRESULT WndProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (g_App == nullptr) return DefWindowProc(window, message, wParam, lParam);
  return g_App->MsgProc(window, message, wParam, lParam);
}

namespace {

uint32_t ServerTime() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// Ctrl with these keys is a scene command, never a key event.
int CtrlCommand(WPARAM key) {
  switch (key) {
    case VK_OEM_MINUS: case VK_SUBTRACT: return 40048;
    case VK_OEM_PLUS: case VK_ADD: return 40047;
    case VK_OEM_4: return 40027;
    case VK_OEM_6: return 40028;
    case VK_OEM_7: return 40029;
    default: return 0;
  }
}

}  // namespace

LRESULT NewApp::MsgProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  KNScene* scene = g_CurrentScene;
  switch (message) {
    case WM_CREATE: OnCreate(window, wParam, lParam); break;
    case WM_ACTIVATE:
      if (scene != nullptr && scene->ImeDescriptionText != nullptr) {
        const bool unknown = std::strcmp(scene->ImeDescriptionText->GetText(), "?") == 0;
        SendMessage(window, WM_IME_SETCONTEXT, 0, unknown ? -1 : 0xC000000F);
      }
      if (wParam != WA_INACTIVE) {
        if (Input != nullptr) Input->Alt = 0;
        if (Music != nullptr && Music->Playing) Music->ApplyVolume(Music->RequestedVolume);
        WindowActive = 1;
      } else if (!g_Closing && Render != nullptr && Fullscreen == 1) {
        window->Show(SW_SHOWMAXIMIZED);
      } else {
        if (Input != nullptr) Input->Alt = 0;
        if (Music != nullptr && Music->Playing) Music->ApplyVolume(DSBVOLUME_MIN);
        WindowActive = 0;
      }
      break;
    case WM_CLOSE: return OnClose();
    case WM_SETCURSOR: return 0;
    case WM_KEYDOWN: OnKeyDown(wParam); break;
    case WM_KEYUP:
      if (wParam == VK_SNAPSHOT && Render != nullptr) Render->SaveScreenshot();
      if (Input != nullptr) {
        Input->Ctrl = Input->KeyHeld(VK_CONTROL), Input->Shift = Input->KeyHeld(VK_SHIFT);
        if (wParam < 256 && Input->KeyDown[wParam]) {
          Input->KeyDown[wParam] = 0;
          if (Objects != nullptr) Objects->OnKeyUpEvent(static_cast<int>(wParam));
        }
      }
      break;
    case WM_CHAR:
      if (wParam != VK_ESCAPE && Input != nullptr && !Input->KeyHeld(VK_CONTROL) && Objects != nullptr)
        Objects->OnCharEvent(static_cast<int>(wParam), static_cast<int8_t>(lParam & 0xFF));
      break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      const bool down = message == WM_SYSKEYDOWN;
      if (wParam == VK_MENU && g_Settings.key_type != 1 && Input != nullptr) Input->Alt = down;
      if (wParam == VK_F10) return MsgProc(window, down ? WM_KEYDOWN : WM_KEYUP, VK_F10, lParam);
      break;
    }
    case WM_INPUTLANGCHANGE: OnInputLanguageChange(window); break;
    case WM_IME_ENDCOMPOSITION:
      if (Input != nullptr && scene != nullptr) {
        if (scene->ImeModeText != nullptr) scene->ImeModeText->SetVisible(0);
        if (scene->ImeDescriptionText != nullptr) scene->ImeDescriptionText->SetVisible(0);
      }
      break;
    case WM_COMMAND:
      // This platform's windows have no child controls, so the focus is always here.
      if ((wParam & 0xFFFF) != 999 && scene != nullptr)
        scene->OnCommand(static_cast<int>(wParam & 0xFFFF));
      break;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: Maximized = 0; break;
        case SC_MAXIMIZE: Maximized = 1; break;
        case SC_KEYMENU: SendMessage(window, WM_KEYDOWN, VK_LMENU, 0); return 0;
        default: break;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: OnMouse(message, wParam, lParam); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Presses reach the tree from the mouse poll; only the place is kept here.
      g_LastClickX = LowWordSigned(lParam);
      g_LastClickY = HighWordSigned(lParam);
      ClientToBackBuffer(g_LastClickX, g_LastClickY);
      break;
    case WM_IME_SETCONTEXT:
      return DefWindowProc(window, message, lParam == -1 ? 1 : 0, 0x8000000E);
    case kSocketMessage: OnSocketMessage(wParam, lParam); return 0;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void NewApp::OnKeyDown(WPARAM key) {
  if (Input == nullptr) return;
  Input->Ctrl = Input->KeyHeld(VK_CONTROL);
  Input->Shift = Input->KeyHeld(VK_SHIFT);
  if (Input->Ctrl && Input->Shift && key == 'R') {
    NextResolution();
    return;
  }
  if (g_CurrentScene != nullptr && Input->Ctrl && key != VK_CONTROL) {
    if (const int command = CtrlCommand(key)) {
      g_CurrentScene->OnCommand(command);
      return;
    }
  }
  // A held key repeats WM_KEYDOWN; the tree hears it once.
  if (key >= 256 || Input->KeyDown[key] || Objects == nullptr) return;
  Input->KeyDown[key] = 1;
  Objects->OnKeyDownEvent(static_cast<int>(key));
  if (key == VK_ESCAPE) Objects->OnCharEvent(VK_ESCAPE, 0);
}

void NewApp::OnMouse(uint32_t message, WPARAM wParam, LPARAM lParam) {
  ShowCursorForState(g_SCursor != nullptr ? g_SCursor->GetState() : 0,
                     g_SCursor != nullptr ? g_SCursor->attackShape : 0);
  if (Input == nullptr) return;
  int32_t x = LowWordSigned(lParam), y = HighWordSigned(lParam);
  ClientToBackBuffer(x, y);
  Input->ButtonState = wParam;
  if (g_SCursor != nullptr) g_SCursor->SetPos(static_cast<float>(x), static_cast<float>(y));
  if (Objects != nullptr) Objects->OnMouseEvent(message, wParam, x, y);
}

void NewApp::OnSocketMessage(WPARAM socket, LPARAM lParam) {
  PacketSocket* connection = Connection;
  if (connection == nullptr) return;
  // A notice of a socket the connection has since closed (a reconnect, as a server
  // transfer makes, may leave one queued) says nothing about the current socket.
  if (static_cast<platform::SocketHandle>(socket) != connection->Socket) return;
  // Anything but a clean "readable" notification, or a receive that fails or finds the
  // peer gone, closes the connection; the scenes hear it as packet type 0.
  if (lParam != static_cast<LPARAM>(platform::FD_READ) ||
      connection->Receive() == ReceiveResult::Closed) {
    connection->Close();
    if (Objects != nullptr) Objects->OnPacketEvent(0, nullptr);
    return;
  }
  int error = 0, info = 0;
  for (;;) {
    uint8_t* packet = connection->ReadPacket(&error, &info);
    // A packet with a bad check byte is already consumed: the ones after it in the same
    // receive are still good and would otherwise wait for the next notification.
    if (error == kReadBadCheckByte) continue;
    if (packet == nullptr || error != 0) break;
    const uint32_t t = ServerTime();
    g_LastServerTick = ReadU32(packet + 8);
    if (t > g_LastClockCheck + 10000) {
      // At most every 10 s, once the field has settled, nudge the clock 85 ms toward a
      // server that is more than half a second away.
      if (g_CurrentScene != nullptr && g_CurrentScene->FieldSettled == 1 && g_TimerManager) {
        if (g_LastServerTick > t + 500)
          g_TimerManager->SetServerTime(t + 85);
        else if (g_LastServerTick + 500 < t)
          g_TimerManager->SetServerTime(t - 85);
      }
      g_LastClockCheck = t;
    }
    if (Objects != nullptr) Objects->OnPacketEvent(ReadU16(packet + 4), packet);
  }
}

LRESULT NewApp::OnClose() {
  KNScene* scene = g_CurrentScene;
  if (scene != nullptr && scene->Kind == kKindField) {
    if (g_QuitRequestTime == 0) {
      // Tell the server first; the field closes the window once it answers or in 5 s.
      g_QuitRequestTime = ServerTime() != 0 ? ServerTime() : 1;
      uint8_t quit[16] = {};
      WriteU16(quit + 4, PacketType::Quit);
      WriteU16(quit + 6, static_cast<uint16_t>(scene->Player != nullptr ? scene->Player->Id : 0));
      if (g_PacketSocket != nullptr) {
        g_PacketSocket->QueuePacket(quit, sizeof quit, g_PacketSocket->NextSendKey());
        g_PacketSocket->Flush();
      }
      return 0;
    }
    if (ServerTime() - g_QuitRequestTime < 3000) return 0;
  }
  LogPrintf("Window closed after %u frames\r\n", FramesRun);
  Cleanup();
  LogClose();
  g_Closing = 1;
  if (Window != nullptr) {
    Window->Destroy();
    Window = nullptr;
    g_hWnd = nullptr;
  }
  PostQuitMessage(0);
  g_QuitRequestTime = 0;
  return 0;
}
