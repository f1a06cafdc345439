#pragma once
// The owner of the client's mesh resources: the 3048 static mesh slots named by
// "Mesh\MeshList.txt", created on first use and aged out when unused, and the skin table
// of the skinned models read from "Mesh\BoneAni4.txt". Built by the main loop's first
// frame.
//
// Until the mesh files are drawn, a slot's mesh is an empty KNMesh that carries only its
// ageing stamps, and the skin table holds what the skin list says (prefix, motion and
// part counts) without bone or key-frame data.
#include <array>
#include <cstdint>

constexpr int kMeshSlotCount = 3048;
constexpr int kSkinTypeCount = 100;
constexpr int kMaxMotions = 186;

// One static mesh. Drawing operations arrive with the mesh files.
class KNMesh {
public:
  virtual ~KNMesh() = default;

  int32_t textureList = 0;  // 1: subset textures from the effect list, else the model list
  uint32_t lastUse = 0, timeToLive = 0;  // ageing stamps (ms of timeGetTime)
};

struct MeshSlot {
  char name[64] = {};  // file path, at most 63 characters
  KNMesh* mesh = nullptr;
};

// One entry of the skin table: what "Mesh\BoneAni4.txt" says of a skin type.
struct SkinRecord {
  char prefix[128] = {};  // path of the skin's files without extension ("mesh\ch01")
  uint32_t partCount = 0;
  uint32_t motionCount = 0;
};

// Motion numbers by [skin type 0..5][weapon kind - 1][action - 1]; the first frame clears it.
extern int16_t g_AnimationIndex[6][60][56];

class MeshManager {
public:
  MeshManager();
  virtual ~MeshManager();
  MeshManager(const MeshManager&) = delete;
  MeshManager& operator=(const MeshManager&) = delete;

  // Reads the skin list; 1 on success, 0 when it is missing or a line is out of range.
  virtual int InitBoneAnimation();

  // Fills the slot names from "Mesh\MeshList.txt"; false when the file cannot be opened.
  bool ReadMeshList();
  // The slot's mesh, created on first use and stamped with the time-to-live; null past
  // the last slot.
  KNMesh* GetMesh(uint32_t index, int textureList, uint32_t timeToLive);
  // At most once every 1200 ms: deletes every mesh unused for longer than its time-to-live.
  void AgeMeshes(uint32_t now);
  // Deletes every mesh (before a device reset and at the end).
  void ReleaseAll();

  uint32_t lastMeshAgeing = 0;
  std::array<MeshSlot, kMeshSlotCount> meshes{};
  std::array<SkinRecord, kSkinTypeCount> skins{};
};

extern MeshManager* g_MeshManager;
