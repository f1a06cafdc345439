// 300 ground items with their glows and labels, Ctrl held so that every label is placed,
// walked for one frame step (items, glows, the UI root's draw layers) and one draw, against
// the same walk over 300 plain objects of the same mesh. The camera stands among them. No
// device is bound: the numbers are the items' own work (cursor tests, label projection,
// glow following, materials), not the GPU's. Reports both times per object and their
// ratio (items / plain).
#include <benchmark/benchmark.h>

#include <memory>

#include "TimedInTurn.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/scene/SceneWalk.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/ui/SControlContainer.h"
#include "game/world/KNCamera.h"
#include "game/world/items/KNItem.h"

namespace {

constexpr int kObjects = 300;
constexpr int kItemNumber = 500;
constexpr int32_t kMesh = 20;

class ItemField {
public:
  ItemField() {
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    g_MeshManager = &meshes_;
    auto* mesh = new KNMesh;
    mesh->radius = 200;  // every object in view
    meshes_.meshes[kMesh].mesh = mesh;
    g_RenderDevice = &device_;
    device_.viewport = {0, 0, 800, 600, 0, 1};
    g_EventTranslator = &translator_;
    translator_.Ctrl = 1;
    saved_ = g_ItemList[kItemNumber];
    ItemListEntry& entry = g_ItemList[kItemNumber];
    entry = {};
    std::snprintf(entry.Name, sizeof entry.Name, "Bench Sword");
    entry.MeshIndex = kMesh;
    entry.Effects[0] = {38, 1};  // grade 1: a dark blue glow
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNScene;
    scene_->Kind = kKindField;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    items_ = new TreeNode(0);
    plain_ = new TreeNode(0);
    scene_->AddChild(items_);
    scene_->AddChild(plain_);
    KNCamera& camera = *objects_->GetCamera();
    camera.lockMode = 1;
    camera.eye[0] = 20, camera.eye[1] = 5, camera.eye[2] = 20;
    camera.viewDir[0] = 0, camera.viewDir[1] = -0.3f, camera.viewDir[2] = 0.95f;
    const float at[3] = {20, 0, 30};
    device_.SetView(camera.eye, at);
    for (int i = 0; i < kObjects; ++i) {
      const float x = 10.5f + static_cast<float>(i % 20), z = 21.5f + static_cast<float>(i / 20);
      auto* item = new KNItem;
      ItemData data;
      data.ItemIndex = kItemNumber;
      item->SetItem(data);
      item->Id = 7000 + i;
      item->InitObject();
      item->SetPositionAlias(x, 0, z);
      items_->AddChild(item);
      auto* object = new KNObject;
      object->type = kMesh;
      object->SetPosition(x, 0, z);
      plain_->AddChild(object);
    }
  }
  ~ItemField() {
    objects_.reset();
    g_ItemList[kItemNumber] = saved_;
    g_EventTranslator = nullptr;
    g_RenderDevice = nullptr;
    meshes_.ReleaseAll();
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
  }
  // The items, their glows in the effect layer and the UI root's layers.
  void ItemFrame() {
    Walk(items_);
    Walk(scene_->EffectGroup);
    scene_->GetControlContainer()->FrameMove(0);
  }
  void PlainFrame() { Walk(plain_); }

private:
  static void Walk(TreeNode* root) {
    WalkTree(root, [](TreeNode* node) { return node->FrameMove(0) == 0 ? WalkStep::Skip : WalkStep::Enter; });
    WalkTree(root, [](TreeNode* node) { return node->Render() == 0 ? WalkStep::Skip : WalkStep::Enter; });
  }

  TimerManager timer_;
  MeshManager meshes_;
  RenderDevice device_{800, 600, 32, 0};
  EventTranslator translator_{nullptr};
  ItemListEntry saved_;
  std::unique_ptr<ObjectManager> objects_;
  KNScene* scene_ = nullptr;
  TreeNode* items_ = nullptr;
  TreeNode* plain_ = nullptr;
};

void BM_GroundItemsAgainstPlainObjects(benchmark::State& state) {
  ItemField field;
  TimeInTurn(state, kObjects, 1e3, "item_us", [&] { field.ItemFrame(); }, "plain_us", [&] { field.PlainFrame(); });
}
BENCHMARK(BM_GroundItemsAgainstPlainObjects)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
