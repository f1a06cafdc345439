#pragma once
// Stand-in for the character class until the characters subsystem lands.
#include "game/world/KNObject.h"

class KNHuman : public KNObject {
public:
  void Die() { dying = 1; }

  int32_t hitPoints = 0;
  int32_t dying = 0;
};

// Live characters; the scene destructor resets it.
extern int32_t g_HumanCount;
