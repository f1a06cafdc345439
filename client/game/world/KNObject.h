#pragma once
// The base of everything that stands in the world and is not a pure effect: scenery,
// houses, trees, creatures, ground items, the sky dome and every character. It keeps the
// object's place and the field-object record it came from, answers the culling queries
// (active area, view range, on screen, hiding the followed character), reads the world
// attribute map under it, draws a plain static mesh and stamps its footprint into the
// terrain's walk heights.
#include <cstdint>
#include <cstdio>

#include "game/core/scene/TreeNode.h"

class KNCamera;
class KNGround;
class KNMesh;
class KNScene;
class KNSkinMesh;

// A point in world space (x east, y up, z north).
struct WorldPoint {
  float x = 0, y = 0, z = 0;
};

// Points of a body that its skinned model writes into the owner every frame: entries 0..9
// are the bone anchors, 10..12 the hand points A, B and C. Effects placed on a character
// index the first eleven; entry 0 is also the point hits are shown at.
inline constexpr int kBodyPoints = 13;
inline constexpr int kHandPointA = 10;

// Meshes of world objects stay cached this long after each query.
inline constexpr uint32_t kObjectMeshLife = 180000;

// The area key of a world position: 32 x 32-unit blocks, (z block) x 65536 + (x block).
int32_t AreaKeyOf(int32_t ix, int32_t iz);

class KNObject : public TreeNode {
public:
  // The object id starts at -1 (none): characters take their server id and the field-object
  // loader 0. The off-map report carries it.
  KNObject() { Id = -1; }
  ~KNObject() override;

  int FrameMove(uint32_t time) override;
  int Render() override;

  virtual int InitObject() { return 1; }
  virtual void SetPositionAlias(float px, float pheight, float pz) { SetPosition(px, pheight, pz); }
  virtual void SetAngleAlias(float a, float yaw, float c) { SetAngle(a, yaw, c); }
  virtual void SetPosition(float px, float pheight, float pz);
  virtual void SetAngle(float a, float yaw, float c);
  virtual int IsInViewRange();
  virtual int GetCellBit0();
  virtual int GetCellBit6();
  virtual int ReservedQueryA() { return 0; }
  virtual int IsInSpecialZone();
  virtual int ReservedQueryB() { return 0; }
  virtual int GetCellBit3();
  virtual int IsOnScreen();
  virtual int StampFootprint(KNGround* ground, float localX, float localZ);
  // Appends the 28-byte field-object record in world coordinates; the bytes written.
  virtual int Save(std::FILE* file);
  virtual int HitTestCursor(int, int) { return 0; }
  virtual int IsInActiveArea();
  // 0, or 1 / 2 (the eye's own cell blocked) when the object hides the followed character.
  virtual int OccludesCamera();

  // The object's static mesh from the mesh cache (stamped), or null.
  KNMesh* Mesh() const;

  int32_t type = -1;  // record type of the field-object file; for scenery also the mesh
  float x = 0, z = 0, height = 0;
  float angle = 0;  // yaw
  float scale = 1.0f;
  int32_t param1 = -1, param2 = -1;
  int32_t areaCulled = 1;  // 0: always active (houses)
  int32_t visible = 0;     // result of the last view-range test
  int32_t hidden = 0;      // 1: never drawn
  int32_t specialArea = 0; // 1: casts no shadow
  int32_t reserved[3] = {};
  int32_t skinType = 0;
  KNSkinMesh* skinMesh = nullptr;  // owned
  // Written by the skinned model each frame.
  WorldPoint BodyPoints[kBodyPoints];
  float MountSeatX = 0, MountSeatY = 0, MountSeatZ = 0;  // where the body is drawn
  float fadeAlpha = 0;
  int32_t fadeState = 0;
  int32_t fadesWhenOccluding = 0;
  KNScene* scene = nullptr;  // the scene the object lives in

private:
  int CellBit(int bit, int reportCode);
  // IsOnScreen with the mesh and camera already looked up.
  int OnScreen(const KNMesh& mesh, const KNCamera& camera) const;
  void StepFade(int occlusion);
  bool InFadeBlock() const;
  void ApplyMaterial() const;
};
