#pragma once
// Stand-in for the weapon swing trail until the effects subsystem lands: the fields the
// skinned model and the character write into it.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkinMesh;

inline constexpr int kSwingKeys = 48;

class KNEffectSWSwing : public KNEffect {
public:
  uint32_t swingStart = 0;  // 0 = no swing
  KNSkinMesh* model = nullptr;
  int32_t frameChain[kSwingKeys] = {};  // frame ids from the weapon towards the root
  int32_t frameChainCount = 0;
  float chainKeys[kSwingKeys][16] = {};  // the weapon frame's matrix at each key
  float rootMatrix[16] = {};
  float weaponMatrix[16] = {};
  int32_t keyCount = 15;
  int32_t ownerKindCode = 0;  // selects the blade length factor
  int32_t drawFlag = 0;
  float bladeLength = 0, bladeReach = 0;
  uint8_t fireAuraFlag = 0, sparkleFlag = 0;
  int32_t smokeFlag = 0;
  uint8_t redGlowFlag = 0, dripFlag = 0, violetFlag = 0;
  uint8_t refineByte = 0;
  int8_t glowMode = 0;
  int32_t auraKind = 0;
  int32_t boneId = 0;
  int32_t texture = 221;
  int32_t suppressFlag = 0;
};
