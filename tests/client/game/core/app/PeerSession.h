#pragma once
// The whole client against the game-server peer on loopback: the environment a client
// window needs (Xvfb, or offscreen without a display), the application started in a game
// folder, and its loop run while the peer plays a script on a thread of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "GamePeer.h"
#include "Script.h"
#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "platform/MessageLoop.h"

namespace peersession {

inline void PrepareEnvironment(const std::filesystem::path& runtimeFolder) {
  setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
  setenv("RYN_MESSAGE_BOXES", "stderr", 1);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// The application initialised with `game` as its current folder and the first frame's
// mesh manager in place; null (with a test failure) when it does not start.
inline NewApp* StartClient(const std::filesystem::path& game) {
  // The application starts in its own folder; the game folder becomes current afterwards.
  auto* app = new NewApp;
  std::filesystem::current_path(game);
  LogClose();
  LogOpen();
  if (app->Initialize(1) != 1) {
    ADD_FAILURE() << "the client did not start";
    delete app;
    return nullptr;
  }
  app->Render->meshManager = new MeshManager;
  return app;
}

struct Outcome {
  int exitCode = -1;
  gameserver::ScriptResult result;
};

// Runs the client's loop until the script has ended and the window closed; deletes `app`.
inline Outcome RunWithPeer(NewApp* app, gameserver::GamePeer& peer,
                           const std::vector<gameserver::Step>& steps) {
  Outcome outcome;
  platform::WindowHandle window = app->Window;
  std::thread server([&] {
    outcome.result = gameserver::RunScript(peer, steps);
    platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
  });
  outcome.exitCode = app->Run();
  server.join();
  delete app;
  return outcome;
}

}  // namespace peersession
