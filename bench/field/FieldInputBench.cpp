// The field's mouse walk and route sender. A right press 40 cells east (and two cells
// beside that in turn, so every press plans anew) through the scene's mouse operation,
// which picks the terrain under the cursor and hands the point to the walk, against the
// route search alone for the same cells; both timed in turn, with their ratio (press /
// search). And the route sender on a walking player, one call per 16 ms frame: its time
// per frame and the allocations it makes per frame (none expected).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

#include "AllocationCount.h"
#include "SceneFileWriters.h"
#include "TimedInTurn.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/terrain/KNGround.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr float kStart = 2100.5f;
constexpr int kDistance = 40, kSideStep = 2;
constexpr uint32_t kRightDown = 516;
constexpr int kViewWidth = 800, kViewHeight = 600;

class WalkField {
public:
  WalkField() {
    folder_ = std::filesystem::temp_directory_path() / "ryn-field-input-bench";
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    scenefiles::SaveEmptyField(folder_.string(), 16, 16);
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    objects_ = std::make_unique<ObjectManager>();
    objects_->OwnObjectId = 77;
    objects_->OwnCharacter.Status.Hp = 100;
    scene_ = new KNFieldScene;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    auto* ground = new KNGround;
    ground->LoadField(FieldFileName("env", 16, 16, ".trn").c_str());
    scene_->SetCurrentField(ground, new KNObjectContainer(ground), scene_->ObjectGroup);
    player_ = new KNHuman(scene_);
    player_->Id = 77;
    player_->Status.SpeedByte = 2;
    scene_->CharacterGroup->AddChild(player_);
    scene_->Player = player_;
    player_->UpdateMoveSpeed();
    // A camera high above the walk, looking down at it.
    const D3DXVECTOR3 eye(kStart + 20, 70, kStart - 30), at(kStart + 20, 0, kStart + 20), up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.9f, static_cast<float>(kViewWidth) / kViewHeight, 1.0f, 500.0f);
    device_.view = view;
    device_.projection = projection;
    // The terrain pick searches the cells around the camera's place.
    KNCamera& camera = *objects_->GetCamera();
    camera.eye[0] = kStart + 28, camera.eye[2] = kStart;
    east_ = ScreenPoint(kStart + kDistance, kStart);
    beside_ = ScreenPoint(kStart + kDistance, kStart + kSideStep);
  }
  ~WalkField() {
    objects_.reset();
    g_TimerManager = nullptr;
  }

  // The player back on its cell, standing, free to walk again.
  void Stand() {
    player_->SetPositionAlias(kStart, 0, kStart);
    player_->Motion = 0, player_->RouteFraction = 0, player_->LastMoveTime = 0;
    player_->DestCellX = player_->DestCellZ = -1;
    std::memset(player_->RouteDigits, 0, sizeof player_->RouteDigits);
    scene_->lastSentMoveEnd[0] = scene_->lastSentMoveEnd[1] = 0;
    scene_->mouseFirstMove = 1;
    timer_.SetServerTime(timer_.GetServerTime() + 1000);
  }
  void Press(bool east) {
    const D3DXVECTOR3& p = east ? east_ : beside_;
    g_SCursor->SetPos(p.x, p.y);
    scene_->OnMouseEvent(kRightDown, 0, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  void Search(bool east) {
    int x = 2100 + kDistance, z = 2100 + (east ? 0 : kSideStep);
    char route[kRouteBufferSize] = {};
    benchmark::DoNotOptimize(FindWalkRoute(2100, 2100, &x, &z, route, 12, &scene_->MoveWindow[0][0]));
  }
  KNHuman& Player() { return *player_; }
  KNFieldScene& Scene() { return *scene_; }
  TimerManager& Timer() { return timer_; }

private:
  D3DXVECTOR3 ScreenPoint(float x, float z) const {
    const D3DVIEWPORT9 viewport{0, 0, kViewWidth, kViewHeight, 0, 1};
    const D3DXVECTOR3 world(x, 0, z);
    const D3DXMATRIX view(device_.view), projection(device_.projection);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVECTOR3 screen;
    D3DXVec3Project(&screen, &world, &viewport, &projection, &view, &identity);
    return screen;
  }

  std::filesystem::path folder_;
  TimerManager timer_;
  RenderDevice device_{kViewWidth, kViewHeight, 32, 0};
  std::unique_ptr<ObjectManager> objects_;
  KNFieldScene* scene_ = nullptr;
  KNHuman* player_ = nullptr;
  D3DXVECTOR3 east_, beside_;
};

void BM_RightPressAgainstRouteSearch(benchmark::State& state) {
  WalkField field;
  bool east = true;
  field.Stand();
  field.Press(true);
  if (field.Player().DestCellX != 2100 + 12) state.SkipWithError("the press planned no walk east");
  TimeInTurn(
      state, 1, 1e3, "press_us",
      [&] {
        field.Stand();
        field.Press(east);
      },
      "search_us", [&] { field.Search(east), east = !east; });
}
BENCHMARK(BM_RightPressAgainstRouteSearch);

void BM_RouteSenderOnAWalkingPlayer(benchmark::State& state) {
  WalkField field;
  KNHuman& p = field.Player();
  KNFieldScene& scene = field.Scene();
  long allocations = 0, frames = 0;
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    state.PauseTiming();
    field.Stand();
    std::memset(p.RouteDigits, '6', 47);
    float table[kRoutePoints][2];
    RoutePointAt(p.RouteDigits, table, p.x, p.z, p.x + 47, p.z);
    for (int i = 0; i < kRoutePoints; ++i) p.RoutePoints[i] = {table[i][0], table[i][1]};
    p.RouteCount = 49, p.Motion = 2, p.RouteStartTime = field.Timer().GetServerTime();
    state.ResumeTiming();
    const long before = benchsupport::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 600; ++frame) {  // ten seconds of 60 frames a second
      field.Timer().SetServerTime(field.Timer().GetServerTime() + 16);
      scene.SendMoveRoute(field.Timer().GetServerTime());
    }
    spent += std::chrono::steady_clock::now() - start;
    allocations += benchsupport::AllocationCount() - before;
    frames += 600;
  }
  state.counters["ns_per_frame"] = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(frames);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_RouteSenderOnAWalkingPlayer);

}  // namespace
