// The first frame's work: the mesh manager with the skin list, the mesh list and the
// object footprints, then server selection. Without these tables the game cannot run.
#include <cstring>

#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/pregame/ServerLists.h"
#include "game/render/MeshManager.h"
#include "game/render/ObjectFootprints.h"
#include "game/render/RenderDevice.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/http/HttpGet.h"

namespace {

bool ReadMeshTables(MeshManager& meshes) {
  if (meshes.InitBoneAnimation() == 0) {
    LogPrintf("Initialize Bone Animation Failed\r\n");
    return false;
  }
  return meshes.ReadMeshList() && ReadObjectBin() == 1;
}

bool HasStatusAddress() {
  for (int group = 0; group < kServerGroups; ++group)
    if (ServerGroupExists(group)) return true;
  return false;
}

}  // namespace

void NewApp::FirstFrameWork() {
  // Server selection fetches a status document as soon as it opens: libcurl and its thirty
  // libraries load on a worker while the mesh tables are read, after the first frame is
  // shown (earlier, the worker slows that frame).
  if (HasStatusAddress()) platform::PreloadHttp();
  auto* meshes = new MeshManager;
  std::memset(g_AnimationIndex, 0, sizeof g_AnimationIndex);
  g_MeshManager = meshes;
  Render->meshManager = meshes;
  if (ReadMeshTables(*meshes)) {
    Render->meshDataLoaded = 1;
  } else {
    LogPrintf("Initialize Mesh Manager Failed\r\n");
    platform::MessageBox(Window, "Game data crashed. Install game again.", "Error",
                         platform::MB_SYSTEMMODAL);
    platform::PostMessage(Window, platform::WM_CLOSE, 0, 0);
  }
  if (Objects != nullptr) Objects->ChangeScene(kSceneSelectServer);
}
