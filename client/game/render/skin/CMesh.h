#pragma once
// One body part of a skinned model, hung on one bone of its frame tree: geometry shared
// through the mesh manager's part cache, the bones that deform it and the levels of its
// glow.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/d3dx/D3DXMath.h"

class KNMesh;
class KNSkinMesh;

inline constexpr int kMaxBoneRefs = 40;

class CMesh {
public:
  CMesh() = default;
  virtual ~CMesh() = default;
  CMesh(const CMesh&) = delete;
  CMesh& operator=(const CMesh&) = delete;

  // Attaches the part file's geometry, from the cache or loaded into it; 0 when the file
  // is missing or damaged (logged once: the cache remembers the failure) or the cache is
  // full.
  int LoadMesh(const std::string& path);
  // Creates the model's weapon trail for the hand this part hangs on; 1.
  int AttachSwingTrails();
  // Whether every bone reference found its bone's matrix.
  bool AllBonesBound() const;

  // Draws the part with the world transform in effect (glow mode 1: the weapon glow passes);
  // 0 without an owner or when a draw fails, else 1.
  virtual int Render(int glowMode);
  // The glow stage, a hand's static weapon in place of the part, or the skinning draw.
  void DrawPart(char letter);
  // Material and the skinning shaders' constants from the owner.
  void SetShaderConstants();

  KNMesh* mesh = nullptr;  // not owned
  int32_t boneId = 0;
  uint32_t boneCount = 0;
  const D3DXMATRIX* boneOffsets = nullptr;
  const D3DXMATRIX* boneMatrixRefs[kMaxBoneRefs] = {};
  const int32_t* boneIdList = nullptr;
  uint32_t influenceCount = 0;
  int32_t loaded = 0;
  KNSkinMesh* owner = nullptr;
  int16_t glowLevel = 0;
  int16_t glowKind = 0;
  int32_t textureIndex = -1;
  uint32_t triangleCount = 0;
  int32_t cacheSlot = -1;
  uint8_t costumeFlag = 0, partFlag = 0, letterFlag = 0;
  int32_t alpha = 255;
  int32_t colourWords[3] = {50, 50, 50};
  int32_t noTexture = 0;

private:
  int DrawGlowingWeapon(int weapon);
  void SetGlowStage(char letter);
  // The skinning draw with the bone registers; the shader and vertex processing are put
  // back whether or not the device drew.
  void DrawSkinned();
  // Bone k in c9+3k..c11+3k as offset k x grow x bone k x shift x view; the sun and the
  // inverse view with them.
  void SetBoneRegisters(const D3DXMATRIX& grow, const D3DXMATRIX& shift);
  // The targeted character's outline: the part again, grown and pushed away from the eye,
  // in the owner's outline colour.
  void DrawOutline();
};

// The hand weapon a part stands for: the model number of look pair 6 (right) or 7 (left)
// when the part hangs on that hand of a skin type in `skins`, else 0.
int HandWeapon(const CMesh& part, std::initializer_list<int> skins);
