// The first frame's work: the mesh manager with the skin list, the mesh list and the
// object footprints, then server selection. Without these tables the game cannot run.
#include <cstring>

#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/ObjectFootprints.h"
#include "game/render/RenderDevice.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"

namespace {

bool ReadMeshTables(MeshManager& meshes) {
  if (meshes.InitBoneAnimation() == 0) {
    LogPrintf("Initialize Bone Animation Failed\r\n");
    return false;
  }
  return meshes.ReadMeshList() && ReadObjectBin() == 1;
}

}  // namespace

void NewApp::FirstFrameWork() {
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
