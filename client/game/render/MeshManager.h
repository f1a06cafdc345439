#pragma once
// The owner of the client's mesh resources: the 3048 static mesh slots named by
// "Mesh\MeshList.txt", created on first use and aged out when unused, and the skin table
// of the skinned models read from "Mesh\BoneAni4.txt". Built by the main loop's first
// frame.
//
// Beside them it keeps the cache of skinned part meshes, shared by every model that wears
// the same part.
#include <array>
#include <cstdint>
#include <vector>

#include "game/render/mesh/KNMesh.h"
#include "platform/d3dx/D3DXMath.h"

constexpr int kMeshSlotCount = 3048;
constexpr int kPartSlotCount = 1024;
constexpr int kSkinTypeCount = 100;
constexpr int kMaxMotions = 186;

struct MeshSlot {
  char name[64] = {};  // file path, at most 63 characters
  KNMesh* mesh = nullptr;
  // Part meshes only: what the part file says of its bones, shared by every part loaded
  // from it.
  std::vector<D3DXMATRIX> boneMatrices;
  std::vector<int32_t> boneIds;
  uint32_t partWord1 = 0;  // the bone the part hangs on
  uint32_t partWord4 = 0;  // bone influences per vertex
  uint32_t boneCount = 0;
};

struct BonePair {
  int32_t parent = 0;  // -1 for a bone under the root
  int32_t id = 0;
};

// One entry of the skin table: a skin type's files, bones and key frames.
struct SkinRecord {
  char prefix[128] = {};  // path of the skin's files without extension ("mesh\ch01")
  uint32_t partCount = 0;
  uint32_t motionCount = 0;  // motion slots; after an index rebuild, the files found
  std::vector<BonePair> bones;
  std::array<uint32_t, kMaxMotions> frameCounts{};  // of the loaded motions, in load order
  uint32_t loadedMotions = 0;
  uint32_t bonesPerFrame = 0;
  // Every key frame of every loaded motion, bonesPerFrame matrices each; the bone b of
  // frame f of a motion starting at frame o is (o + f) x bonesPerFrame + b.
  std::vector<D3DXMATRIX> keyMatrices;
  std::vector<D3DXQUATERNION> keyQuaternions;  // skin types 0 and 1: one per key matrix
};

// Motion numbers by [skin type 0..5][weapon kind - 1][action - 1]; the first frame clears it.
extern int16_t g_AnimationIndex[6][60][56];

class MeshManager {
public:
  MeshManager();
  virtual ~MeshManager();
  MeshManager(const MeshManager&) = delete;
  MeshManager& operator=(const MeshManager&) = delete;

  // Reads the skin list with each skin's bones and key frames; 0 when the list is missing,
  // a line is out of range, or a skin's animations cannot be loaded.
  virtual int InitBoneAnimation();

  // Fills the slot names from "Mesh\MeshList.txt"; false when the file cannot be opened.
  bool ReadMeshList();
  // The slot's mesh, created on first use and stamped with the time-to-live and the time
  // of use (the last ageing call's, read from the clock before the first); null past the
  // last slot.
  KNMesh* GetMesh(uint32_t index, int textureList, uint32_t timeToLive);
  // Called every frame with the clock; at most once every 1200 ms it deletes every mesh
  // unused for longer than its time-to-live.
  void AgeMeshes(uint32_t now);
  // Deletes every static mesh and empties the part cache (before a device reset and at
  // the end).
  void ReleaseAll();

  uint32_t lastMeshAgeing = 0;
  // The clock at the last ageing call (0 before the first): the frames stamp every use
  // with it rather than read the clock for each of the many lookups a frame makes. A
  // mesh so ages at most one frame early.
  uint32_t useStamp = 0;
  std::array<MeshSlot, kMeshSlotCount> meshes{};
  std::array<MeshSlot, kPartSlotCount> parts{};
  std::array<SkinRecord, kSkinTypeCount> skins{};
  // For each skin type and motion slot, the number of its animation file minus 1.
  std::array<std::array<int32_t, kMaxMotions>, kSkinTypeCount> motionFiles{};

private:
  bool LoadBones(SkinRecord& skin);
  bool RebuildMotionFiles(int skinType);
  bool LoadMotions(int skinType);
};

extern MeshManager* g_MeshManager;
