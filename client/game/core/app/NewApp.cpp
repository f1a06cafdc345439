// The application object's life: construction, the data and options, the window, the
// systems, and the clean-up at the end.
#include "game/core/app/NewApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/GameCursor.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/StartupData.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/core/sound/SoundManager.h"
#include "game/render/DisplayModes.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/ApplySettings.h"
#include "game/windows/options/ConfigBin.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Window.h"

NewApp* g_App = nullptr;
platform::WindowHandle g_hWnd = nullptr;
int32_t g_LoginFadeFlag = 1;
int32_t g_TextureDetail = 30;

namespace {

// "Change.exe" is an updater the launcher may leave next to the program. It is run from
// the program's own folder by its full path, without a shell, and only when it is there:
// a file of that name in whatever folder the client was started from is never run.
void StartChangeProgram() {
  const std::filesystem::path folder = platform::ExecutableDirectory();
  const std::filesystem::path program = folder / "Change.exe";
  std::error_code ec;
  if (std::filesystem::is_regular_file(program, ec)) platform::StartProgram(program, {}, folder);
}

void WriteLogBanner() {
  LogWrite("------------------------------------------\r\n");
  LogWrite(">>> Logging system turn on.\r\n");
  LogWrite(">> mark \r\n");
}

}  // namespace

// The updater starts first, then the working directory moves to the program's folder so that
// relative file names used later resolve there. The string definitions are loaded before the log
// is open, so their result is logged afterwards, and only if the log could be opened.
NewApp::NewApp() {
  g_App = this;
  StartChangeProgram();
  std::error_code ec;
  std::filesystem::current_path(platform::ExecutableDirectory(), ec);
  FillChanceTable();
  LoadStrDef();
  if (LogOpen()) {
    WriteLogBanner();
    LogStrDefResult();
  }
  std::snprintf(Title, sizeof Title, "%s", "RYNHALLOW MMORPG");
}

// Does not call Cleanup: the scene tree, clock, renderer, sound, input and connection are deleted
// there, not here.
NewApp::~NewApp() {
  ReleaseMusic();  // the options create the player before a start that can still fail
  // Ends the timer period only when timeBeginPeriod succeeded, since the two calls must be paired.
  if (TimerPeriodSet) platform::timeEndPeriod(1);
  LogClose();
  if (g_App == this) g_App = nullptr;
}

// The previous tree is not deleted here. The member and the global must name the same object,
// because Cleanup deletes through the member and clears both.
void NewApp::SetObjectManager(ObjectManager* objects) {
  Objects = objects;
  g_ObjectManager = objects;
}

// Settings come first because the window size, the UI scale and the window style are derived from
// them. The fullscreenDefault value holds only until the stored display mode replaces it. A zero
// from the window, the data files or the systems ends the start.
int NewApp::Initialize(int fullscreenDefault) {
  if (!TimerPeriodSet) TimerPeriodSet = platform::timeBeginPeriod(1) ? 1 : 0;
  Fullscreen = fullscreenDefault;
  Width = 800, Height = 600, SoundVolume = 0, BitsPerPixel = 16;
  LoadEffectNames();

  LoadClientSettings();
  g_SettingsLoaded = 1;
  SoundVolume = g_Settings.sfx_volume;
  MusicVolume = g_Settings.music_volume;
  Fullscreen = g_Settings.display_mode == 0 ? 1 : 0;
  // A missing word in the configuration counts as 1, so the fade stays on.
  g_LoginFadeFlag = ConfigBinWord(g_ConfigBinBytes, kConfigLoginFadeOffset).value_or(1);
  g_TextureDetail = 30;
  g_Settings.Apply();
  SetGameCursor(g_Settings.hardware_cursor != 0);

  // The size must be chosen before ApplyClientSize derives the UI scale from it and before the
  // window is created with it.
  ChooseWindowSize();
  ApplyClientSize(Width, Height);
  LoadServerGroups();
  if (!CreateMainWindow()) return 0;
  return ReadDataFiles() ? InitializeSystems() : 0;
}

// Tries the desktop size for borderless mode, then the stored table index, then a default for the
// mode. If no default is found either, the 800 by 600 set by Initialize stays.
void NewApp::ChooseWindowSize() {
  const int mode = g_Settings.display_mode;
  if (mode == kDisplayBorderless) {
    const Resolution desktop = DisplaySize(0, mode);
    Width = static_cast<int32_t>(desktop.width), Height = static_cast<int32_t>(desktop.height);
    BitsPerPixel = 32;
    return;
  }
  const auto storedWord = ConfigBinWord(g_ConfigBinBytes, kConfigResIndexOffset);
  // A missing word is acceptable and leaves the decision to res_index. A word that is present but
  // outside 1..19, such as 25, rejects the stored choice even if res_index itself is in range.
  const bool storedWordUsable = !storedWord || (*storedWord >= 1 && *storedWord <= 19);
  const int index = g_Settings.res_index;
  if (storedWordUsable && index >= 1 && index <= 19 &&
      IsResolutionAllowed(ResolutionAt(index).width, ResolutionAt(index).height, mode)) {
    Width = ResolutionAt(index).width, Height = ResolutionAt(index).height;
    BitsPerPixel = 32;
    return;
  }
  const int chosen = PickDefaultResolution(
      [mode](uint32_t w, uint32_t h) { return IsResolutionAllowed(w, h, mode); });
  if (chosen >= 1 && chosen <= 19) {
    Width = ResolutionAt(chosen).width, Height = ResolutionAt(chosen).height;
    // The default is written back so that the next start finds a stored index.
    ClientSettings settings = g_Settings;
    settings.res_index = chosen;
    settings.Save();
  }
}

bool NewApp::CreateMainWindow() {
  // Full screen and borderless both need a window without caption or border; only windowed mode
  // gets the title bar and its buttons.
  const bool popup = Fullscreen != 0 || g_Settings.display_mode == 2;
  WindowStyle = popup ? (platform::WS_POPUP | platform::WS_VISIBLE)
                      : (platform::WS_VISIBLE | platform::WS_CAPTION | platform::WS_SYSMENU |
                         platform::WS_MINIMIZEBOX);
  platform::WindowDesc desc;
  desc.title = Title;
  desc.width = Width;
  desc.height = Height;
  desc.style = WindowStyle;
  desc.proc = WndProc;
  desc.openGl = true;  // the render device draws into it with OpenGL
  Window = platform::Window::Create(desc);
  g_hWnd = Window;
  if (Window != nullptr) return true;
  LogPrintf("Create Window Failed\r\n");
  return false;
}

bool NewApp::ReadDataFiles() {
  // The four loads run before the results are tested, so one failure does not keep the others from
  // being tried. These files are required; the results of the loads after the check are ignored,
  // except that of LoadItemHelp, which decides the return value.
  const bool serverList = LoadServerList() != 0;
  const bool skills = LoadSkillData();
  const bool items = LoadItemList() != 0;
  const bool language = LoadLanguage();
  if (!serverList || !skills || !items || !language) {
    platform::MessageBox(Window, "Initialize Data Failed", "Error", platform::MB_OK);
    LogPrintf("Initialize Data Failed\r\n");
    LogClose();
    return false;
  }
  LoadAttributeMap();
  LoadItemIcons();
  LoadItemNames();
  LoadUIStrings();
  LoadItemPrices();
  // Removes the updater the constructor may have started. The relative name relies on the working
  // directory set there.
  platform::DeleteFile("Change.exe");
  LoadMixHelp();
  return LoadItemHelp(Window);
}

// Builds the systems in order of need, the render device first. On failure the objects made so far
// stay in their members, where Cleanup finds and deletes them.
int NewApp::InitializeSystems() {
  Render = new RenderDevice(Width, Height, BitsPerPixel, Fullscreen);
  EnsureClientSettingsLoaded();
  Render->borderless = g_Settings.display_mode == 2;
  if (Fullscreen) Render->ApplyDisplayMode();
  if (Render->Create(Window) == 0) {
    platform::MessageBox(Window, "Initialize Render Failed.", "Error", platform::MB_OK);
    LogPrintf("Initialize Render Failed\r\n");
    return 0;
  }

  LoadMusicNames();
  InitializeSound();

  if (InitializeInput() == 0) return 0;

  Clock = new TimerManager;
  g_TimerManager = Clock;

  Objects = new ObjectManager;
  Objects->InvalidateDeviceObjects();
  Objects->RestoreDeviceObjects();

  Connection = new PacketSocket;
  // The global is set only after Startup succeeds, so other code does not see a connection whose
  // start failed.
  if (!Connection->Startup()) {
    LogPrintf("Initialize Socket Failed");
    return 0;
  }
  g_PacketSocket = Connection;

  // Starts the game clock at zero; until another time is set, it counts the milliseconds since
  // this point.
  Clock->SetServerTime(0);
  Active = 1;

  const int memoryMb = Render->GetAvailableTextureMemMb();
  // More than 64 MB gives 30, 57 to 64 gives 20, 49 to 56 gives 10, and less gives 0.
  g_TextureDetail = memoryMb > 64 ? 30 : memoryMb >= 57 ? 20 : memoryMb >= 49 ? 10 : 0;
  // The settings were applied once in Initialize, before there was a render device; this second
  // pass runs with the device, input and sound in place.
  g_Settings.Apply();
  ApplyBootGraphicsSettings();
  return 1;
}

// Can be called again whenever a volume changes. Effects need a window, while the music player is
// made without one. An effects volume of 80 becomes (80 - 100) * 25 = -500, which is -5 dB.
void NewApp::InitializeSound() {
  if (SoundVolume > 0 && Sound == nullptr && Window != nullptr) {
    Sound = new SoundManager;
    g_SoundManager = Sound;
    if (Sound->Init(Window) < 0) {
      LogPrintf("Initialize Sound Failed\r\n");
      if (!SilentNoted) LogPrintf("No sound output: the game runs without sound\r\n");
      // Later calls try the device again, but the notice about silence is not repeated.
      SilentNoted = 1;
      delete Sound;
      Sound = nullptr;
    }
  }
  if (SoundVolume <= 0) {
    delete Sound;
    Sound = nullptr;
  } else if (Sound != nullptr) {
    // 100 is full volume; each step below it is a quarter of a decibel, down to -25 dB.
    Sound->SetVolume(std::clamp((SoundVolume - 100) * 25, -2500, 0));
  }
  const int32_t music = MusicVolumeOf(MusicVolume);
  if (Music != nullptr) {
    Music->SetVolume(music);
  } else if (MusicVolume > 0) {
    Music = new MusicStream(music);
    // A player created while a scene is running starts that scene's music at once; the range check
    // keeps an unset or unknown state from being played.
    if (g_CurrentScene != nullptr && g_MusicState >= 0 && g_MusicState < kMusicStateCount) {
      Music->PlayState(g_MusicState);
    }
  }
}

// Returns at once without a player, so Cleanup and the destructor can both call it. Playback stops
// before the unpacked files are deleted.
void NewApp::ReleaseMusic() {
  if (Music == nullptr) return;
  Music->Stop();
  for (const int state : {13, 14}) {
    if (MusicFallbackNames[state][0] != '\0') platform::DeleteFile(MusicFallbackNames[state]);
  }
  Music->ReleaseDevice();
  delete Music;
  Music = nullptr;
}

// The flag makes a second call harmless. The scene tree goes first, while the clock, renderer,
// sound and connection it may use still exist, and the connection is closed before it is deleted.
int NewApp::Cleanup() {
  if (CleanedUp) return 1;
  CleanedUp = 1;
  Fullscreen = 0;
  delete Objects;
  Objects = nullptr;
  g_ObjectManager = nullptr;
  delete Clock;
  Clock = nullptr;
  g_TimerManager = nullptr;
  delete Render;
  Render = nullptr;
  delete Sound;
  Sound = nullptr;
  if (Connection != nullptr) {
    Connection->Close();
    delete Connection;
    Connection = nullptr;
  }
  g_PacketSocket = nullptr;
  ReleaseMusic();
  delete Input;
  Input = nullptr;
  g_EventTranslator = nullptr;
  return 1;
}
