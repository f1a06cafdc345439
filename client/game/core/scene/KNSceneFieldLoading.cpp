// Loading a neighbour of the current field into the other slot, and making a field the
// scene's only one.
#include <cstdio>
#include <cstring>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/KNScene.h"
#include "game/render/texture/TextureManager.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/terrain/KNGround.h"

namespace {

// Keeps up to two fields loaded, in two slots, and a 256 by 256 window of walk heights that covers
// both. LoadField puts a neighbour in the slot that is not current and rebuilds the window around
// the pair; SetCurrentField starts again with one field in slot 0. Both fill the window and set
// its origin before SettleMoveWindow, which works on the finished window.
constexpr int kStepX[4] = {-1, 1, 0, 0}, kStepY[4] = {0, 0, -1, 1};
// Where each field goes in the window, by load direction: the new one and the current one.
constexpr WindowBlock kNewBlock[4] = {{0, 0}, {0, 128}, {0, 0}, {128, 0}};
// Rows grow with z and columns with x. For direction 0 (x - 1) the new field takes column 0 and
// the current one moves to column 128.
constexpr WindowBlock kCurrentBlock[4] = {{0, 128}, {0, 0}, {128, 0}, {0, 0}};

// Where the current field lies in the window beside the field the load replaces: to the
// east of a west neighbour, to the north of a south neighbour, else top left.
WindowBlock CurrentBlockBeside(const KNGround& current, const KNGround* replaced) {
  // With no other field loaded, the current one was placed at the window's origin by
  // SetCurrentField.
  if (replaced == nullptr) return {0, 0};
  if (replaced->fieldX == current.fieldX - 1 && replaced->fieldY == current.fieldY) return {0, 128};
  if (replaced->fieldY == current.fieldY - 1 && replaced->fieldX == current.fieldX) return {128, 0};
  return {0, 0};
}

}  // namespace

// The numbers are padded to two digits: "Env", 3, 12 and ".trn" give "Env\Field0312.trn". The
// result is cut at 63 characters.
std::string FieldFileName(const char* folder, int fieldX, int fieldY, const char* extension) {
  char name[64];
  std::snprintf(name, sizeof name, "%s\\Field%02d%02d%s", folder, fieldX, fieldY, extension);
  return name;
}

void CopyBlockIn(int8_t window[256][256], WindowBlock at, const int8_t block[kFieldCells][kFieldCells]) {
  for (int row = 0; row < kFieldCells; ++row) std::memcpy(&window[at.row + row][at.column], block[row], kFieldCells);
}

void CopyBlockOut(const int8_t window[256][256], WindowBlock at, int8_t block[kFieldCells][kFieldCells]) {
  for (int row = 0; row < kFieldCells; ++row) std::memcpy(block[row], &window[at.row + row][at.column], kFieldCells);
}

// Returns 1 once the neighbour is in place, and 0 when there is nothing to load or a file fails.
int KNScene::LoadField(int direction) {
  int8_t scratch[kFieldCells][kFieldCells] = {};
  if (Ground == nullptr || direction < 0 || direction > 3) return 0;
  if (Ground->Neighbour(direction) != nullptr || Ground->edgeOpen[direction] != 1) return 0;
  const int fieldX = Ground->fieldX + kStepX[direction], fieldY = Ground->fieldY + kStepY[direction];
  const std::string terrainFile = FieldFileName("Env", fieldX, fieldY, ".trn");
  const std::string objectFile = FieldFileName("Env", fieldX, fieldY, ".dat");

  const int slot = 1 - CurrentSlot;
  // The current field's heights are taken from the window, not from its walkHeights. This must
  // come before the old neighbour is deleted, because its position tells which block to copy.
  CopyBlockOut(MoveWindow, CurrentBlockBeside(*Ground, FieldGrounds[slot]), scratch);
  auto* field = new KNGround;
  // The terrain is loaded before the old neighbour is touched, so a failure here leaves both slots
  // as they were.
  if (field->LoadField(terrainFile.c_str()) == 0) {
    delete field;
    return 0;
  }
  delete FieldObjects[slot];
  delete FieldGrounds[slot];
  FieldGrounds[slot] = field;
  TerrainGroup->AddChild(field);
  if (FieldGrounds[CurrentSlot] != nullptr) FieldGrounds[CurrentSlot]->AttachNeighbour(field);

  auto* objects = new KNObjectContainer(field);
  FieldObjects[slot] = objects;
  // The old neighbour is already gone at this point, so unlike a terrain failure this one halts
  // the field.
  if (objects->LoadObjects(objectFile.c_str()) == 0) {
    delete objects;
    FieldObjects[slot] = nullptr;
    LogPrintf("DataFile Not Found : %s\r\n", objectFile.c_str());
    HaltFieldOnce(12);
    return 0;
  }
  if (KNObjectContainer* current = FieldObjects[CurrentSlot]; current != nullptr) {
    if (direction == KNGround::kNorth)
      objects->LinkBefore(current);
    else
      objects->LinkAfter(current);
  }
  if (g_TextureManager != nullptr) g_TextureManager->ReleaseUnused();

  CopyBlockIn(MoveWindow, kNewBlock[direction], field->walkHeights);
  CopyBlockIn(MoveWindow, kCurrentBlock[direction], scratch);
  // The window starts at whichever of the two lies west or south.
  const bool newFirst = direction == KNGround::kWest || direction == KNGround::kSouth;
  // Loading field 4 from field 5 along x makes field 4's origin the window's, which matches the
  // current field's place at column 128.
  const KNGround& first = newFirst ? *field : *Ground;
  g_MoveOriginX = static_cast<int32_t>(first.originX);
  g_MoveOriginZ = static_cast<int32_t>(first.originZ);
  SettleMoveWindow();
  if (FieldGrounds[CurrentSlot] != nullptr) FieldGrounds[CurrentSlot]->BuildMinimap();
  return 1;
}

// Slot 0 is overwritten without a delete and slot 1 is not touched, so the slots have to be freed
// first, as ReloadFieldSoft does.
void KNScene::SetCurrentField(KNGround* field, KNObjectContainer* objects, TreeNode* parent) {
  Ground = FieldGrounds[0] = field;
  FieldObjects[0] = objects;
  CurrentSlot = 0;
  parent->AddChild(objects);
  parent->AddChild(field);
  CopyBlockIn(MoveWindow, {0, 0}, field->walkHeights);
  g_MoveOriginX = static_cast<int32_t>(field->originX);
  g_MoveOriginZ = static_cast<int32_t>(field->originZ);
  SettleMoveWindow();
}

void KNScene::SettleMoveWindow() {
  ApplyAttributeBlocks(&MoveWindow[0][0]);
  // The base copy is taken after the attribute blocks are applied, so it includes whatever they
  // changed.
  std::memcpy(MoveWindowBase, MoveWindow, sizeof MoveWindow);
  FieldSettled = 0;
  FieldLoadTime = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
}

// Deletes every object container before any ground. Ground itself is not reset, so the caller must
// set a new current field before it is used again.
void KNScene::FreeFieldSlots() {
  for (int slot = 0; slot < 2; ++slot) {
    delete FieldObjects[slot];
    FieldObjects[slot] = nullptr;
  }
  for (int slot = 0; slot < 2; ++slot) {
    delete FieldGrounds[slot];
    FieldGrounds[slot] = nullptr;
  }
}
