#pragma once
// The application object: the client's process from start-up to exit. It owns the
// window, the render device, sound and music, the input translator, the game clock, the
// scene tree and the game connection, runs the message loop and draws each frame.
#include <cstdint>

#include "game/windows/ClientSettings.h"
#include "platform/Messages.h"

class RenderDevice;
class ObjectManager;
class EventTranslator;
class TimerManager;
class PacketSocket;
class SoundManager;
class MusicStream;

// A display change asked for by the options or a shortcut, done by the next frame.
struct DisplayRequest {
  int32_t pending = 0;
  int32_t index = 0;
  int32_t mode = 1;
  int32_t prompt = 0;
  int32_t revert = 0;
  ClientSettings revertTo;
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
  // Creates, updates or removes the sound effects from SoundVolume (0..100), and creates
  // the music player or sets its volume from MusicVolume (0..100).
  void InitializeSound();
  platform::LRESULT MsgProc(platform::WindowHandle window, uint32_t message,
                            platform::WPARAM wParam, platform::LPARAM lParam);
  // One turn of the frame: clock, display change, input, tree step, draw, pace, purge.
  void RunFrame();
  // Waits until the next frame is due under FrameRateCap.
  void Pace();
  // The client size; the UI scales follow it.
  void ApplyClientSize(int width, int height);
  // The display change of DisplayRequest, when one is pending.
  void ApplyPendingResolution();

  DisplayRequest Display;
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
  void OnSocketMessage(platform::LPARAM lParam);
  platform::LRESULT OnClose();
  void OnKeyDown(platform::WPARAM key);
  void OnMouse(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
};

extern NewApp* g_App;
extern platform::WindowHandle g_hWnd;
extern int32_t g_RestartRequested;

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
