/*
 * Keeps a world object's place in step with its skinned model and answers questions about the
 * ground it stands on. Positions are cut to whole units and grouped three ways: 32-unit blocks for
 * area culling, 4-unit cells for the attribute map and 128-unit blocks for special zones.
 * StampFootprint works instead in cells local to one field, whose walk heights it raises, and Save
 * writes the object back as a file record.
 */
#include "game/world/KNObject.h"

#include <cmath>
#include <cstring>

#include "game/core/Log.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/ObjectFootprints.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNCamera.h"
#include "game/world/WorldCoordinates.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr int kFootprintSide = 16;
constexpr int kFootprintCount = static_cast<int>(dataformat::kObjectFootprintBytes) / (kFootprintSide * kFootprintSide);

// Four fixed objects stand at height 0 whatever their record says.
struct PinnedObject {
  int32_t type, x, z;
};
constexpr PinnedObject kPinnedObjects[] = {{443, 2540, 2086}, {454, 2542, 2090}, {454, 2540, 2082}, {449, 2540, 2094}};

// 128 x 128 areas where the followed character may stand off the attribute map without
// the position being reported.
struct ExemptArea {
  int x0, z0;
};
constexpr ExemptArea kExemptAreas[] = {{1664, 3968}, {1792, 3840}, {1920, 3968}, {2304, 3840}};

bool FollowedInExemptArea() {
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  const KNObject* followed = camera != nullptr ? camera->GetTarget() : nullptr;
  if (followed == nullptr) return false;
  for (const ExemptArea& area : kExemptAreas)
    if (followed->x >= area.x0 && followed->x < area.x0 + 128 && followed->z >= area.z0 && followed->z < area.z0 + 128)
      return true;
  return false;
}

}  // namespace

// Clearing the low five bits and multiplying by 2048 equals z block times 65536. Position (2540,
// 2086) lies in blocks 79 and 65, so its key is 65 * 65536 + 79 = 4259919.
int32_t AreaKeyOf(int32_t ix, int32_t iz) {
  const uint32_t zBlock = static_cast<uint32_t>(iz) & ~31u;
  return static_cast<int32_t>(zBlock * 2048u + static_cast<uint32_t>(ix >> 5));
}

KNObject::~KNObject() {
  if (g_ObjectManager != nullptr && g_ObjectManager->PickedObject == this)
    g_ObjectManager->PickedObject = nullptr;
  delete skinMesh;
}

void KNObject::SetPosition(float px, float pheight, float pz) {
  x = px, height = pheight, z = pz;
  if (skinMesh != nullptr) skinMesh->x = px, skinMesh->y = pheight, skinMesh->z = pz;
}

void KNObject::SetAngle(float a, float yaw, float c) {
  angle = yaw;
  if (skinMesh != nullptr) skinMesh->angles[0] = a, skinMesh->angles[1] = yaw, skinMesh->angles[2] = c;
}

int KNObject::IsInActiveArea() {
  // A Tag of -1 opts out of culling. Any other Tag is matched against block keys, and SetPosition
  // does not update it when the object moves to another block.
  if (areaCulled != 1 || Tag == -1) return 1;
  for (const int32_t key : g_ShownAreaIds)
    if (key == Tag) return 1;
  return 0;
}

int KNObject::FrameMove(uint32_t) {
  if (IsInActiveArea() == 0 && type != 3) return 0;
  const int32_t ix = TruncCoordinate(x), iz = TruncCoordinate(z);
  // Repeated every frame the object runs, since a later SetPosition can give it another height.
  for (const PinnedObject& pin : kPinnedObjects)
    if (type == pin.type && ix == pin.x && iz == pin.z) height = 0;
  return 1;
}

KNMesh* KNObject::Mesh() const {
  if (g_MeshManager == nullptr || type < 0) return nullptr;
  return g_MeshManager->GetMesh(static_cast<uint32_t>(type), 0, kObjectMeshLife);
}

// Reads one bit of the 4-unit map cell under the object: x 2540 is column 635. Off the map the
// answer is 0 and the scene is asked to halt the field, except for code 6 while the followed
// character, not this object, is in an exempt area; that clears the halt instead.
int KNObject::CellBit(int bit, int reportCode) {
  const int32_t column = TruncCoordinate(x) / 4, row = TruncCoordinate(z) / 4;
  if (column >= 0 && column < kAttributeMapSide && row >= 0 && row < kAttributeMapSide)
    return (g_AttributeMap[row][column] >> bit) & 1;
  LogPrintf("\nWrong Position [X:%d Y:%d]\n", column, row);
  KNScene* current = g_CurrentScene;
  if (reportCode == 6 && FollowedInExemptArea()) {
    if (current != nullptr) current->FieldHalted = 0;
    return 0;
  }
  if (current != nullptr) current->HaltFieldOnce(reportCode, Id, type, TruncCoordinate(x), TruncCoordinate(z));
  return 0;
}

int KNObject::GetCellBit0() { return CellBit(0, 6); }
int KNObject::GetCellBit6() { return CellBit(6, 7); }
int KNObject::GetCellBit3() { return CellBit(3, 9); }

int KNObject::IsInSpecialZone() {
  // Shifting by 7 gives 128-unit blocks: column 8 is x 1024 to 1151. Row 14 is left out of both
  // columns.
  const int32_t bx = TruncCoordinate(x) >> 7, bz = TruncCoordinate(z) >> 7;
  return (bx == 8 && (bz == 13 || bz == 15 || bz == 16)) || (bx == 9 && (bz == 15 || bz == 16)) ? 1 : 0;
}

int KNObject::StampFootprint(KNGround* ground, float localX, float localZ) {
  if (ground == nullptr) return 0;
  // A footprint number past the table stamps nothing rather than reading past it.
  if (param2 < 0 || param2 >= kFootprintCount) return 1;
  ++g_TerrainEdits;
  const uint8_t* mask = g_ObjectFootprints + static_cast<size_t>(param2) * kFootprintSide * kFootprintSide;
  const float theta = 3.14159265f + angle;
  const float c = std::cos(theta), s = std::sin(theta);
  const int32_t baseColumn = TruncCoordinate(localX) - 7, baseRow = TruncCoordinate(localZ) - 7;
  // Height in tenths, the unit of the walk heights: mask value 2 at height 0.5 gives 6 + 5 + 1 =
  // 12, and at -0.5 it gives 1.
  const float raise = height / 0.1f;
  const int above = height > 0 ? 1 : 0;
  // Walks the target cells and turns each one back into the mask, so rotation leaves no holes.
  // Index 7 is the pivot, which is why the base lies 7 cells before the object. At angle 0 the
  // added half turn makes target column 0 read mask column 14.
  for (int i = 0; i < kFootprintSide; ++i) {
    for (int j = 0; j < kFootprintSide; ++j) {
      const float dx = j + 0.5f - 7.5f, dy = i + 0.5f - 7.5f;
      const int sourceColumn = TruncCoordinate(c * dx - s * dy + 7.5f);
      const int sourceRow = TruncCoordinate(s * dx + c * dy + 7.5f);
      if (sourceColumn < 0 || sourceColumn >= kFootprintSide || sourceRow < 0 || sourceRow >= kFootprintSide) continue;
      const int m = mask[sourceRow * kFootprintSide + sourceColumn];
      const int64_t row = static_cast<int64_t>(baseRow) + i, column = static_cast<int64_t>(baseColumn) + j;
      if (m == 0 || row < 0 || row >= kFieldCells || column < 0 || column >= kFieldCells) continue;
      // The sum is cut to whole tenths as one: a sunken object lowers the mask value by its
      // depth, not by a depth rounded toward zero first.
      const int64_t value = std::min<int64_t>(static_cast<int64_t>(TruncCoordinate(3.0f * m + raise)) + above, 127);
      // Raises and never lowers, so overlapping footprints give the same result in whatever order
      // they are stamped.
      int8_t& cell = ground->walkHeights[row][column];
      if (value > cell) cell = static_cast<int8_t>(value);
    }
  }
  return 1;
}

int KNObject::Save(std::FILE* file) {
  uint8_t record[28];
  const int32_t ints[2] = {param1, param2};
  const float floats[4] = {x, z, height, angle};
  // Height comes after x and z in the record. A result below 28 means the write fell short.
  std::memcpy(record, &type, 4);
  std::memcpy(record + 4, floats, 16);
  std::memcpy(record + 20, ints, 8);
  return static_cast<int>(std::fwrite(record, 1, sizeof record, file));
}
