#pragma once
// The objects of one terrain field, read from its field-object file: scenery, houses,
// trees and foliage, ships, seas, point lights, fires and glows, ambient creatures, dust
// and drop emitters. Objects hang below the container grouped by 32 x 32-unit block (the
// first object of a block is the parent of the rest), effects likewise below the effect
// holder, so the scene walks skip whole blocks outside the camera's active areas.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "game/core/scene/TreeNode.h"
#include "game/world/objects/FieldObjectRecord.h"

class KNEffectBillBoard;
class KNGround;
class KNLight;
class KNObject;
class KNSea;

// A fire or glow of the field registered for the light pool (20 bytes in the original).
struct LightSourceRecord {
  float x = 0, height = 0, z = 0;
  int32_t type = 0;   // 501, 502, 503 or 506
  int32_t extra = 0;  // for type 506 the start time of its effect mesh
};

inline constexpr int kContainerLights = 6;
inline constexpr int kContainerObjects = 4096;

class KNObjectContainer : public TreeNode {
public:
  explicit KNObjectContainer(KNGround* field = nullptr);
  ~KNObjectContainer() override;

  int FrameMove(uint32_t time) override;
  // 1 when the file was opened and read (whatever it held), 0 when it cannot be opened.
  int LoadObjects(const char* path);
  // Builds the objects of a whole file image, as LoadObjects does after reading it.
  void LoadRecords(std::span<const uint8_t> data);

  KNGround* ground = nullptr;
  int32_t lightCount = 0;
  KNLight* lights[kContainerLights] = {};
  std::vector<LightSourceRecord> lightSources;
  int32_t serial = 0;
  TreeNode* effectHolder = nullptr;
  int32_t recordCount = 0;
  KNObject* objects[kContainerObjects] = {};
  // Records counted but not placed because their position lies far outside the world.
  int32_t skippedRecords = 0;

private:
  // One record on its way into the world.
  struct Placement {
    FieldObjectRecord record;
    int32_t index = 0;  // record index
    float worldX = 0, worldZ = 0;
    int32_t ix = 0, iz = 0;  // truncated world position
    int32_t key = 0;         // area key
    int32_t sceneKind = 0;
  };

  void CreateForRecord(const Placement& p);
  bool CreateCreatures(const Placement& p);
  bool CreateScenery(const Placement& p);
  bool CreateEffects(const Placement& p);
  void Place(KNObject* object, const Placement& p);
  void Scatter(const Placement& p, int kind, int count);
  void AddSea(const Placement& p);
  void AddLeaf(const Placement& p);
  void AddLight(const Placement& p);
  void AddGlow(const Placement& p, uint32_t lightColour, int32_t meshStart);
  void AddLampBillboards(const Placement& p);
  void AddFireMesh(const Placement& p);
  void AddPavilion(const Placement& p);
  void AddSpecialStatue(const Placement& p);
  KNEffectBillBoard* AddBillboard(const Placement& p, int32_t texture, float sx, float sy, float sz,
                                  int32_t mode, uint32_t argb, float heightOffset = 0);
  void LinkObject(TreeNode* node, int32_t key);
  void LinkEffect(TreeNode* node, int32_t key);
  void LogOnce(bool* done, const char* what);

  std::unordered_map<int32_t, TreeNode*> objectBlocks_, effectBlocks_;
  bool lightsFullLogged_ = false, seasFullLogged_ = false;
};

// Numbers the light objects of a field; every scene constructor resets it to 2.
extern int32_t g_FieldLightCounter;
// Counts the containers made; each takes the new value as its serial.
extern int32_t g_ContainerCounter;
