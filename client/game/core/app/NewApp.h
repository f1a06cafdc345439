#pragma once
// The application object: the client's process from start-up to exit. It owns the
// window, the render device, sound and music, the input translator, the game clock, the
// scene tree and the game connection, runs the message loop and draws each frame.
#include <cstdint>

#include "game/windows/options/ClientSettings.h"
#include "platform/Messages.h"

class RenderDevice;
class ObjectManager;
class EventTranslator;
class TimerManager;
class PacketSocket;
class SoundManager;
class MusicStream;

// A display change asked for by the options or a shortcut, done by the next frame.
struct DisplayChangeRequest {
  uint8_t Pending = 0;
  int32_t ResolutionIndex = 0;  // 1..19
  int32_t RequestedMode = 1;    // 0 full screen, 1 window, 2 borderless
  uint8_t Prompt = 0;           // the options asked: prompt to keep or revert afterwards
  uint8_t IsRevert = 0;         // this change returns to Previous
  ClientSettings Previous;      // the settings to return to
};

class NewApp {
public:
  NewApp();
  virtual ~NewApp();
  NewApp(const NewApp&) = delete;
  NewApp& operator=(const NewApp&) = delete;

  // 1 when the client may run, 0 to end the process.
  virtual int Initialize(int fullscreenDefault);
  virtual int Cleanup();
  // The message loop; the exit code of the final WM_QUIT.
  virtual int Run();
  virtual void OnCreate(platform::WindowHandle window, platform::WPARAM, platform::LPARAM) {
    (void)window;
  }
  virtual int RenderFrame();
  virtual void SetObjectManager(ObjectManager* objects);
  virtual EventTranslator* GetEventTranslator() { return Input; }

  int InitializeSystems();
  // Input: the translator with its mouse and input context (start-up), and the window
  // procedure's answer to a keyboard-layout change.
  int InitializeInput();
  void OnInputLanguageChange(platform::WindowHandle window);
  // Creates, updates or removes the sound effects from SoundVolume (0..100), and creates
  // the music player or sets its volume from MusicVolume (0..100).
  void InitializeSound();
  platform::LRESULT MsgProc(platform::WindowHandle window, uint32_t message,
                            platform::WPARAM wParam, platform::LPARAM lParam);
  // One turn of the frame: clock, display change, input, tree step, draw, pace, purge.
  void RunFrame();
  // Waits until the next frame is due under FrameRateCap.
  void Pace();
  // The client size; the UI scale, the text metrics and the cursor size follow it.
  void ApplyClientSize(int width, int height);
  // The display change of DisplayRequest, when one is pending.
  void ApplyPendingResolution();

  // Display modes (NewAppDisplay.cpp): mouse positions in back-buffer pixels, the
  // Ctrl+Shift+R shortcut, a resolution or mode change (0 applied, 1 nothing done, 2 not
  // allowed or failed and restored, 3 failed and not restored), the UI after one, and the
  // device reset the options ask for.
  void ClientToBackBuffer(int32_t& x, int32_t& y) const;
  void NextResolution();
  int ChangeResolution(int index, int mode);
  void RelayoutUi(int oldWidth, int oldHeight, float oldOffsetX, float oldOffsetY, float oldScale);
  void ApplyDeviceResetRequest();

  DisplayChangeRequest DisplayRequest;
  uint8_t CleanedUp = 0;
  uint8_t RebuildingScene = 0;
  platform::WindowHandle Window = nullptr;
  int32_t Active = 0;
  uint32_t WindowStyle = 0;
  int32_t Width = 800, Height = 600;
  int32_t BitsPerPixel = 32;
  int32_t Fullscreen = 0;
  char Title[64] = "RYNHALLOW MMORPG";
  char ServerAddress[128] = {};
  char SecondText[128] = {};
  RenderDevice* Render = nullptr;
  SoundManager* Sound = nullptr;
  MusicStream* Music = nullptr;
  EventTranslator* Input = nullptr;
  TimerManager* Clock = nullptr;
  ObjectManager* Objects = nullptr;
  PacketSocket* Connection = nullptr;
  int32_t SoundVolume = 0, MusicVolume = 0;
  uint8_t SilentNoted = 0;  // the log has said once that there is no sound output
  int32_t Maximized = 1;
  uint8_t WindowActive = 1;
  int32_t FrameRateCap = 0;
  double NextFrameTime = 0;
  uint8_t DeviceResetRequested = 0;
  uint8_t TimerPeriodSet = 0;
  uint32_t FramesRun = 0;

  // Music: stops and frees the player, deleting the two tracks it unpacked.
  void ReleaseMusic();

private:
  bool ReadDataFiles();
  void ChooseWindowSize();
  bool CreateMainWindow();
  void FirstFrameWork();
  void OnSocketMessage(platform::WPARAM socket, platform::LPARAM lParam);
  platform::LRESULT OnClose();
  void OnKeyDown(platform::WPARAM key);
  void OnMouse(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
};

extern NewApp* g_App;
extern platform::WindowHandle g_hWnd;
extern int32_t g_RestartRequested;
// The Config.bin word of the login fade: 0 shows the server list at once.
extern int32_t g_LoginFadeFlag;

// Frame and connection state kept by the main loop and the window procedure.
extern uint32_t g_QuitRequestTime;
extern int32_t g_Closing;
extern uint32_t g_LastServerTick;
extern uint32_t g_LastClockCheck;
extern int64_t g_CounterFrequency;
extern int32_t g_LastClickX, g_LastClickY;
// The server's start time, from its start-time message (minutes).
extern int32_t g_ServerStartTimeSet;
extern int32_t g_ServerStartMinutes;

// The window procedure registered for the main window.
platform::LRESULT WndProc(platform::WindowHandle window, uint32_t message,
                          platform::WPARAM wParam, platform::LPARAM lParam);

// The scatter table of attack chances and the cursor the attack code reads it with.
extern int32_t g_ChanceTable[1024];
extern uint16_t g_ChanceCursor;
void FillChanceTable();

// Asks for a restart that applies options; false when it could not start.
bool RequestRestart();

// The installed client version from "version.ini": the first call reads the file.
int32_t GetClientVersion(const char* fileName);
int32_t ParseClientVersion(const char* text);

// Copies at most count characters into a 16-character buffer, always terminated.
void CopyString16(char* destination, const char* source, int count);

// The display prompt handed to the options window after a change: 1 keep or revert, 3 the
// change failed; the tick of the change; the settings to return to.
extern int32_t g_DisplayPromptCode;
extern uint32_t g_DisplayPromptTime;
extern ClientSettings g_DisplayPromptSettings;
