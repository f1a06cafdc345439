#pragma once
// Stand-in for the character class until the characters subsystem lands.
#include "game/world/KNObject.h"

class KNHuman : public KNObject {
public:
  void Die() { dying = 1; }

  int32_t hitPoints = 0;
  int32_t dying = 0;
  // Riding: the mount's kind and variant limit how far the camera may look up.
  uint8_t Mounted = 0;
  int32_t MountType = 0;
  int16_t MountVariant = 0;
  int16_t BodySize = 0;  // the status block's body-size value
};

// Live characters; the scene destructor resets it.
extern int32_t g_HumanCount;
