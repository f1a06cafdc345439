#pragma once
// One animated, bone-driven model: a frame tree with one node per bone of its skin type,
// a body part hung on a bone per part, and one motion played at a time from the skin's
// shared key frames. The owning object drives it each frame (FrameMove, then Render) and
// tells it which motion to play.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/render/skin/SkinFrame.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx/D3DXMath.h"

class KNObject;
class KNEffectSWSwing;
class CMesh;
struct SkinRecord;

inline constexpr int kMaxBones = 80;
inline constexpr int kLookPairs = 8;

// The right- and left-hand bones of skin types 0..18; -1 for the others.
int RightHandBone(int32_t skinType);
int LeftHandBone(int32_t skinType);

class KNSkinMesh {
public:
  // look: 8 pairs of u16; partLevels and partMarks: 16 bytes each, or null for zeros.
  KNSkinMesh(const uint16_t* look, const uint8_t* partLevels, int32_t skinType, int32_t textureVariant,
             const uint8_t* partMarks, uint16_t mirrorFlag, uint16_t costume, int32_t partFlag, int32_t classFlag);
  ~KNSkinMesh();
  KNSkinMesh(const KNSkinMesh&) = delete;
  KNSkinMesh& operator=(const KNSkinMesh&) = delete;

  // Builds the frame tree and loads every part; 0, or E_FAIL without a skin record.
  int32_t Build();
  // Advances the current motion from the server clock and writes every bone's local matrix.
  void FrameMove();
  // Starts a motion; 0 when it is out of range or already playing.
  int32_t SetMotion(int32_t motion);
  // The weapon trails' hand matrices for the first 48 frames of the current motion.
  void PrepareTrailFrames();
  void SetBaseRotation(int32_t poseType, int32_t mountKind);
  // The root's placement (steps of Render before anything is drawn).
  void PlaceRoot(float lift, float scale, float shift);
  // Combines the matrices down the tree and writes the owner's anchors: the pose the draw
  // and the shadow pass use.
  void UpdatePose();
  // Places the root, combines the bone matrices and draws every part; 0 without drawing
  // until a pose was written (lift, scale and shift place a model posed on another).
  int32_t Render(float lift, float scale, float shift);
  // Deletes every part; the nodes stay (before a device reset; Build again after).
  void ReleaseMeshes();
  // Marks the old trail removed (the scene frees it after the frame) and keeps the new.
  void ReplaceTrail(KNEffectSWSwing*& slot, KNEffectSWSwing* trail);

  // The skin record of the skin type, null outside 0..99 or without a mesh manager.
  const SkinRecord* Skin() const;
  // The first node with that id (root, child subtree, sibling subtree).
  SkinFrame* FindNode(int32_t boneId);

  int32_t skinType = 0;
  int32_t animated = 0;
  int32_t textureVariant = 0;
  int32_t classFlag = 0;
  float x = 0, y = 0, z = 0;
  float angles[3] = {};  // pitch term, yaw term, roll
  float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
  int32_t poseType = 0;
  D3DXMATRIX poseMatrix = D3DMATRIX::Identity();
  D3DXMATRIX capturedBone;
  SkinFrame* root = nullptr;
  SkinFrame* bones[kMaxBones] = {};
  uint16_t look[kLookPairs][2] = {};
  uint8_t partLevels[16] = {};
  uint8_t partMarks[16] = {};
  D3DMATERIAL9 material{};
  int32_t motionFrameOffset = 0;
  int32_t currentMotion = 0;
  int32_t previousMotion = 0;
  int32_t previousPoseKey = 0;
  uint32_t timeOffset = 0;
  uint32_t currentKeyFrame = 0;
  int32_t frameTime = 30;
  uint32_t motionStartTime = 0;
  KNObject* owner = nullptr;
  KNEffectSWSwing* rightTrail = nullptr;
  KNEffectSWSwing* leftTrail = nullptr;
  float gripOffset = 0.1f;
  uint8_t rightGripReversed = 0, leftGripReversed = 0;
  uint8_t levelOverlay = 1, blendFlag = 1;
  D3DXMATRIX baseRotation;
  uint32_t pulseStart = 0;
  uint16_t mirrorFlag = 0;
  uint16_t costume = 0;
  int32_t partFlag = 0;
  int32_t sparkleFlag = 0;
  int32_t partCounter = 1;

private:
  SkinFrame* NewNode(int32_t boneId);
  void BuildTree(const SkinRecord& skin);
  void BuildParts(const SkinRecord& skin);
  void HangPart(CMesh* part, const std::string& meshName);
  CMesh* NewPart(int part, const std::string& texture);
  void DropTrail(KNEffectSWSwing*& trail);
  void FillTrail(KNEffectSWSwing* trail, int handBone, const SkinRecord& skin);
  const D3DXMATRIX* Key(const SkinRecord& skin, uint64_t key) const;
  void Pulse();
  // Four short sparks at the owner's first bone anchors (skin type 31, sparkle flag set).
  void ThrowSparkles();

  std::vector<std::unique_ptr<SkinFrame>> nodes_;  // every node of the tree, owned
};

// The first node with that id: the root, then its child subtree, then its sibling subtree.
SkinFrame* FindFrameFromRoot(SkinFrame* root, int32_t boneId);
