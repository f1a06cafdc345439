// The frame as the main loop draws it through a recording device in a game folder made by
// the tools: the first frame's mesh tables and their failure, the scene's sky, camera and
// clock reaching the device, the lost device, and mesh ageing.
#include <cmath>

#include "AppFixture.h"
#include "SceneFileWriters.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/sky/KNSky.h"
#include "platform/MessageLoop.h"
#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/recording/RecordingSystem.h"

namespace {

// A node that holds device resources: it notes when the device asks for them.
class DeviceNode : public TreeNode {
public:
  DeviceNode(std::string name, std::vector<std::string>* trace) : name_(std::move(name)), trace_(trace) {}
  void InvalidateDeviceObjects() override { trace_->push_back(name_ + " invalidate"); }
  void RestoreDeviceObjects() override { trace_->push_back(name_ + " restore"); }

private:
  std::string name_;
  std::vector<std::string>* trace_;
};

// The recording system outlives the application and its device.
struct RecordingSystemHolder {
  d3d9::RecordingSystem system;
};

class RenderFrameTest : public RecordingSystemHolder, public AppFixture {
protected:
  RenderFrameTest() {
    g_DeviceMsaa = 0;
    g_DeviceVsync = 1;
    g_ZoneType = 0;
    g_ViewDistanceScale = 1.0f;
    g_BaseViewRange = 70.0f;
    g_FxaaOn = g_SharpenLevel = g_BloomLevel = 0;  // frames straight to the back buffer unless a test turns one on
    system.Install();
    EXPECT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1"));
    app->Render = new RenderDevice(800, 600, 32, 0);
    EXPECT_EQ(1, app->Render->Create(nullptr));
  }

  RenderDevice& Device() { return *app->Render; }
  D3DCOLOR CentrePixel() {
    IDirect3DSurface9* back = nullptr;
    Device().device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    const D3DCOLOR colour = d3d9::RecordingSystem::Pixel(*back, 400, 300);
    back->Release();
    return colour;
  }
  uint32_t State(D3DRENDERSTATETYPE state) {
    uint32_t value = 0;
    Device().device->GetRenderState(state, &value);
    return value;
  }
  bool ClosePosted() {
    platform::Msg msg;
    while (platform::PeekMessage(msg, true))
      if (msg.message == platform::WM_CLOSE) return true;
    return false;
  }
  KNSky* AddSky(KNScene* scene, int32_t state) {
    scene->Sky = new KNSky;
    scene->AddChild(scene->Sky);
    // The state the device reads; SetSkyState changes nothing while no dome mesh exists.
    scene->Sky->skyState = state;
    return scene->Sky;
  }
};

TEST_F(RenderFrameTest, FirstFrameReadsTheMeshTablesAndOpensServerSelection) {
  app->RunFrame();
  ASSERT_NE(nullptr, Device().meshManager);
  EXPECT_EQ(g_MeshManager, Device().meshManager);
  EXPECT_EQ(1, Device().meshDataLoaded);
  EXPECT_STREQ("mesh\\sky.msh", g_MeshManager->meshes[1].name);
  ASSERT_NE(nullptr, g_CurrentScene);
  EXPECT_EQ(kKindSelectServer, g_CurrentScene->Kind);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(ClosePosted());

  // The overcast sky of server selection clears the next frame in its colour.
  app->RunFrame();
  EXPECT_EQ(0xFF333333u, CentrePixel());
}

struct MissingTable {
  const char* missing;
  bool boneLine;
  std::vector<std::string> boxTexts;
};

// Each case starts a fresh application: the scene one case opens holds meshes of its
// manager, which the next case could not delete under it.
class MissingMeshTables : public RenderFrameTest, public testing::WithParamInterface<MissingTable> {};

TEST_P(MissingMeshTables, CloseTheGameWithItsMessage) {
  const MissingTable& c = GetParam();
  std::filesystem::remove(folder.Path() / c.missing);
  boxes.shown.clear();
  LogClose();
  LogOpen();

  app->RunFrame();
  app->RunFrame();  // the work is done once, not again on the next frame
  std::vector<std::string> texts;
  for (const auto& shown : boxes.shown) texts.push_back(shown.text);
  EXPECT_EQ(c.boxTexts, texts);
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ("Error", boxes.shown.back().caption);
  EXPECT_EQ(platform::MB_SYSTEMMODAL, boxes.shown.back().style);
  EXPECT_TRUE(ClosePosted());
  const std::string log = folder.Read(kLogFileName);
  EXPECT_EQ(c.boneLine, log.find("Initialize Bone Animation Failed\r\n") != std::string::npos) << log;
  EXPECT_NE(std::string::npos, log.find("Initialize Mesh Manager Failed\r\n")) << log;
  EXPECT_EQ(0, Device().meshDataLoaded);
  EXPECT_EQ(kKindSelectServer, g_CurrentScene->Kind);
}

std::string MissingTableName(const testing::TestParamInfo<MissingTable>& info) {
  static const char* const kNames[] = {"MeshList", "BoneAnimations", "ObjectTable"};
  return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    RenderFrameTest, MissingMeshTables,
    testing::Values(MissingTable{"Mesh/MeshList.txt", false, {"Game data crashed. Install game again."}},
                    MissingTable{"Mesh/BoneAni4.txt", true, {"Game data crashed. Install game again."}},
                    MissingTable{"object.bin", false, {"Can't read object.bin", "Game data crashed. Install game again."}}),
    MissingTableName);

TEST_F(RenderFrameTest, SkyCameraAndClockOfTheSceneReachTheDevice) {
  KNScene* scene = InstallScene(kKindField);
  AddSky(scene, 2);
  g_ZoneType = 3;
  app->Objects->GetCamera()->distance = 15.0f;
  Device().fogStartBase = 60.0f;
  Device().fogEndBase = 156.0f;
  app->Clock->SetServerTime(3'000'000);  // midday of the day cycle

  EXPECT_EQ(1, app->RenderFrame());
  EXPECT_EQ(0xFF441100u, CentrePixel());
  EXPECT_FLOAT_EQ(67.0f, d3d9::StateFloat(State(D3DRS_FOGSTART)));
  EXPECT_FLOAT_EQ(156.0f, d3d9::StateFloat(State(D3DRS_FOGEND)));
  const float length = std::sqrt(0.354f * 0.354f + 0.866f * 0.866f + 0.354f * 0.354f);
  EXPECT_NEAR(-0.866f / length, g_SunDirection[1], 2e-3);

  // Outside the zones with a sky colour the frame clears black.
  g_ZoneType = 1;
  app->RenderFrame();
  EXPECT_EQ(0xFF000000u, CentrePixel());
}

// A node that notes the render target it was drawn into and whether the frame was still
// redirected into the post-processor.
class TargetNode : public TreeNode {
public:
  explicit TargetNode(std::vector<std::pair<IDirect3DSurface9*, int>>* seen) : seen_(seen) {}
  int Render() override {
    seen_->emplace_back(g_RenderDevice->device->State().renderTargets[0], g_RenderDevice->postProcessor.Active);
    return 1;
  }

private:
  std::vector<std::pair<IDirect3DSurface9*, int>>* seen_;
};

TEST_F(RenderFrameTest, WithAnEffectOnTheSceneGoesThroughThePostProcessorAndTheOverlayAfterIt) {
  KNScene* scene = InstallScene(kKindField);
  std::vector<std::pair<IDirect3DSurface9*, int>> world, overlay;
  scene->ObjectGroup->AddChild(new TargetNode(&world));
  scene->OverlayGroup->AddChild(new TargetNode(&overlay));
  IDirect3DSurface9* back = nullptr;
  Device().device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  back->Release();
  g_FxaaOn = 1;
  ASSERT_EQ(1, app->RenderFrame());
  g_FxaaOn = 0;
  PostProcessor& post = Device().postProcessor;
  ASSERT_EQ(1u, world.size());
  EXPECT_EQ(post.SceneTarget.surface, world[0].first);
  EXPECT_EQ(1, world[0].second);
  // The overlay is drawn once, after the chain, into the back buffer.
  ASSERT_EQ(1u, overlay.size());
  EXPECT_EQ(back, overlay[0].first);
  EXPECT_EQ(0, overlay[0].second);

  // With every effect off the frame goes straight to the back buffer, overlay in the walk.
  world.clear();
  overlay.clear();
  app->RenderFrame();
  EXPECT_EQ(back, world.at(0).first);
  EXPECT_EQ(1u, overlay.size());
}

TEST_F(RenderFrameTest, ALostDeviceDrawsNothing) {
  InstallScene();
  Device().device->LoseDevice(false);
  system.ClearCalls();
  EXPECT_EQ(1, app->RenderFrame());
  EXPECT_EQ(0u, system.Count("Clear"));
  EXPECT_EQ(0u, system.Count("BeginScene"));
  EXPECT_EQ(0u, system.Count("Present"));
}

TEST_F(RenderFrameTest, ADeviceResetReachesEveryNodeOfTheScene) {
  KNScene* scene = InstallScene();
  auto* live = new DeviceNode("live", &trace);
  auto* removed = new DeviceNode("removed", &trace);
  scene->AddChild(live);
  live->AddChild(removed);
  removed->Removed = 1;  // still holds its resources until it is freed
  removed->AddChild(new DeviceNode("under-removed", &trace));
  ASSERT_EQ(D3D_OK, Device().ResetForGraphics());
  EXPECT_EQ(trace, (std::vector<std::string>{"live invalidate", "removed invalidate", "under-removed invalidate",
                                             "live restore", "removed restore", "under-removed restore"}));

  // A lost device takes the same road when the frame finally resets it.
  trace.clear();
  Device().device->LoseDevice(false);
  Device().resetPending = true;
  Device().device->MakeResettable();
  EXPECT_EQ(S_OK, Device().BeginFrame(true));
  EXPECT_EQ(6u, trace.size());
}

TEST_F(RenderFrameTest, FramesAgeUnusedMeshes) {
  app->RunFrame();
  MeshManager& meshes = *Device().meshManager;
  clock.ms = 5'000;
  meshes.GetMesh(2, 0, 10'000);
  clock.ms = 15'000;
  app->RenderFrame();
  EXPECT_NE(nullptr, meshes.meshes[2].mesh);
  clock.ms = 16'300;
  app->RenderFrame();
  EXPECT_EQ(nullptr, meshes.meshes[2].mesh);
}

}  // namespace
