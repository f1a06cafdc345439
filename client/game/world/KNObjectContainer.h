#pragma once
// Stand-in for a field's object layer until the world subsystem lands: the members other
// subsystems read (the light pool), under the container's names.
#include <cstdint>
#include <vector>

#include "game/core/scene/TreeNode.h"

class KNGround;
class KNLight;
class KNObject;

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
  KNGround* ground = nullptr;
  int32_t lightCount = 0;
  KNLight* lights[kContainerLights] = {};
  std::vector<LightSourceRecord> lightSources;
  int32_t serial = 0;
  TreeNode* effectHolder = nullptr;
  int32_t recordCount = 0;
  KNObject* objects[kContainerObjects] = {};
};

// Numbers the light objects of a field; every scene constructor resets it to 2.
extern int32_t g_FieldLightCounter;
