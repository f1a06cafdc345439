#pragma once
// Stand-in for the character class until the characters subsystem lands: the members
// other subsystems touch, under the character object's names.
#include <cstdint>

#include "game/core/data/CharacterStatus.h"
#include "game/world/KNObject.h"

// One part of a body's look: a mesh and its texture.
struct LookPart {
  uint16_t Mesh = 0;
  uint16_t Texture = 0;
};

class KNScene;

class KNHuman : public KNObject {
public:
  ~KNHuman() override;
  void Die() { Dying = 1; }

  char Name[16] = {};
  int32_t ClassCode = 1;  // players: ability 18 of the face item; monsters: their class
  int16_t FaceItem = 0;
  LookPart LookParts[8];  // 0 face, 1 helm, 2 body, 3 legs, 4 gloves, 5 boots, 6 and 7
  uint16_t GuildId = 0;
  int16_t GuildRank = 0;
  uint8_t Concealed = 0;  // no labels, no attached effects, not pickable
  CharacterStatus Status;
  int32_t Selected = 0;  // the character picked in a pre-game scene
  KNSkinMesh* MountMesh = nullptr;
  KNSkinMesh* CapeMesh = nullptr;
  // Riding: the mount's kind and code limit how far the camera may look up.
  uint8_t Mounted = 0;
  int32_t MountType = 0;
  int16_t MountCode = -1;
  int8_t Side = 0;  // 1..4 from the cape; 0 none
  uint32_t BodyColor = 0xBBFFFFFF;  // also the colour of the target outline
  // 1: the weapons in the hands are drawn twice more, lit flat and grown, as a glow.
  uint8_t WeaponGlow = 0;
  // Ability 21 of the weapon in each hand, handed to that hand's swing trail.
  int32_t LeftWeaponValue = 0, RightWeaponValue = 0;
  float MoveSpeed = 2.0f;  // cells per second
  int32_t CellX = 0, CellZ = 0;
  int32_t Motion = -1;  // the motion being played
  uint8_t Dying = 0;
  uint32_t RemovedTime = 0;  // non-zero: the character is being removed
  KNScene* OwnerScene = nullptr;
};

// Live characters; the scene destructor resets it.
extern int32_t g_HumanCount;
