/*
 * Builds a field's contents from its object file and hangs them in the scene tree. LoadRecords
 * walks the bytes record by record, works out world position and area key, and gives each usable
 * record to CreateForRecord. That comes back through Place for ordinary objects, or straight to
 * LinkObject and LinkEffect, which share the block maps that decide a node's parent. Lights stay
 * outside the tree: the container steps and deletes them itself.
 */
#include "game/world/objects/KNObjectContainer.h"

#include "game/core/Log.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/field/KNFieldScene.h"
#include "game/world/KNLight.h"
#include "game/world/KNObject.h"
#include "game/world/WorldCoordinates.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Files.h"

int32_t g_FieldLightCounter = 2;
int32_t g_ContainerCounter = 0;

KNObjectContainer::KNObjectContainer(KNGround* field) : ground(field) {
  serial = ++g_ContainerCounter;
  effectHolder = new TreeNode;
  AddChild(effectHolder);
}

namespace {

bool LiesBelow(const TreeNode* node, const TreeNode* root) {
  for (; node != nullptr; node = node->Parent)
    if (node == root) return true;
  return false;
}

// Clears the field scene's pointers to the special statue when it is one of ours.
template <class T>
void Forget(T*& kept, const TreeNode* container) {
  if (LiesBelow(kept, container)) kept = nullptr;
}

}  // namespace

// The body runs before the base class is torn down, so the Parent chain that LiesBelow climbs is
// still whole when the scene's pointers are tested. Lights are deleted by hand because AddLight
// never links them into the tree.
KNObjectContainer::~KNObjectContainer() {
  if (auto* field = dynamic_cast<KNFieldScene*>(g_CurrentScene)) {
    Forget(field->specialObject, this);
    for (KNEffectBillBoard*& board : field->specialBillboards) Forget(board, this);
  }
  for (KNLight*& light : lights) {
    delete light;
    light = nullptr;
  }
}

int KNObjectContainer::FrameMove(uint32_t time) {
  for (int i = 0; i < lightCount; ++i) lights[i]->FrameMove(time);
  return 1;
}

int KNObjectContainer::LoadObjects(const char* path) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (file == nullptr) return 0;
  const std::vector<uint8_t> bytes = platform::ReadWholeFile(file);
  LoadRecords(bytes);
  return 1;
}

void KNObjectContainer::LoadRecords(std::span<const uint8_t> data) {
  const float originX = ground != nullptr ? static_cast<float>(ground->fieldX) * kFieldSize : 0.0f;
  const float originZ = ground != nullptr ? static_cast<float>(ground->fieldY) * kFieldSize : 0.0f;
  const int32_t sceneKind = g_CurrentScene != nullptr ? g_CurrentScene->Kind : 0;
  recordCount = 0;
  size_t offset = 0;
  while (offset < data.size() && recordCount < kContainerObjects) {
    Placement p;
    const size_t length = ReadFieldObjectRecord(data, offset, &p.record);
    if (length == 0) {
      // A record cut short ends the file; what was read before it stands.
      LogPrintf("Field objects: record %d cut short at byte %zu of %zu\r\n", recordCount, offset, data.size());
      break;
    }
    // The index counts records, not objects, and the loop bound keeps it inside objects[]. Skipped
    // records and those that yield only effects leave their slot untouched.
    p.index = recordCount;
    p.sceneKind = sceneKind;
    FieldObjectRecord& r = p.record;
    const bool skippedHere = sceneKind == kKindSelectChar && r.type >= 311 && r.type <= 322;
    // r refers into p, so the shift must come before worldX and worldZ are worked out; Place's
    // footprint sees it too.
    if (sceneKind == kKindSelectChar && (r.type == 503 || r.type == 609)) r.x += 3.0f, r.z += 3.0f;
    p.worldX = originX + r.x, p.worldZ = originZ + r.z;
    if (!skippedHere) {
      // Tested before truncation, because converting a float beyond the integer range is
      // undefined. A rejected record still uses up an index.
      if (IsNearCoordinate(p.worldX) && IsNearCoordinate(p.worldZ) && IsNearCoordinate(r.height)) {
        p.ix = TruncCoordinate(p.worldX), p.iz = TruncCoordinate(p.worldZ);
        p.key = AreaKeyOf(p.ix, p.iz);
        CreateForRecord(p);
      } else {
        ++skippedRecords;
      }
    }
    offset += length;
    ++recordCount;
  }
  if (skippedRecords > 0) LogPrintf("Field objects: %d records far outside the world skipped\r\n", skippedRecords);
}

void KNObjectContainer::LinkObject(TreeNode* node, int32_t key) {
  node->Tag = key;
  node->Id = 0;
  // try_emplace leaves an existing entry alone, so the first node of a key remains the parent. The
  // map holds a raw pointer, so that node must outlive the loading of its block.
  auto [block, isNew] = objectBlocks_.try_emplace(key, node);
  (isNew ? static_cast<TreeNode*>(this) : block->second)->AddChild(node);
}

void KNObjectContainer::LinkEffect(TreeNode* node, int32_t key) {
  node->Tag = key;
  node->Id = 0;
  auto [block, isNew] = effectBlocks_.try_emplace(key, node);
  (isNew ? effectHolder : block->second)->AddChild(node);
}

void KNObjectContainer::LogOnce(bool* done, const char* what) {
  if (*done) return;
  *done = true;
  LogPrintf("Field objects: %s\r\n", what);
}

void KNObjectContainer::Place(KNObject* object, const Placement& p) {
  const FieldObjectRecord& r = p.record;
  objects[p.index] = object;
  if (r.type == 657 || r.type == 658) object->hidden = 1;
  object->type = r.type;
  object->param1 = r.param1, object->param2 = r.param2;
  const int32_t t = r.type;
  if ((t >= 1870 && t <= 1875) || (t >= 1877 && t <= 1888) || (t >= 1891 && t <= 1895) || t == 1901 ||
      (t >= 1909 && t <= 1913) || (t >= 1916 && t <= 1919) || t == 1931 || t == 1935 || t == 1936)
    object->fadesWhenOccluding = 1;
  // Type and parameters are set before InitObject runs. The footprint comes last, once angle and
  // position are known, and takes field-local coordinates.
  object->InitObject();
  object->SetAngleAlias(0, r.angle, 0);
  object->SetPositionAlias(p.worldX, r.height, p.worldZ);
  object->StampFootprint(ground, r.x, r.z);
  LinkObject(object, p.key);
}
