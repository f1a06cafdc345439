#pragma once
// A shield bubble around a character that flashes for a second each time it is triggered.
// A character owns five, one per look (mode 0..4), for its whole life: they stay in the
// effect layer, idle and invisible, until triggered.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNMesh;

class KNSkillMagicShield : public KNEffect {
public:
  // A shield of look `shieldMode` (0..4) following `owner`, placed at the owner.
  KNSkillMagicShield(int32_t shieldMode, TreeNode* owner, float px, float pheight, float pz);

  int FrameMove(uint32_t now) override;
  int Render() override;
  // The base rule with the scale of the bubble's inner mesh.
  int IsVisible() override;
  // Starts a flash, or starts it again; the argument is not used.
  void Trigger(int32_t);
  virtual void SetColor(uint32_t argb);

  int32_t channels[4] = {255, 255, 255, 255};  // A, R, G, B
  float shieldScale = 1.0f;  // size factor of mode 4
  uint32_t start = 0;        // the last trigger
  uint32_t duration = 1000;  // ms of one flash
  int32_t active = 0;
  float spinAngle = 0;
  float progress = 0;
  int32_t mode = 0;
  float heightOffset = 0;  // the owner sets it before its periodic triggers

private:
  bool Wide() const { return mode == 4; }
  // The two meshes of the mode's look, or false when either is missing.
  bool Meshes(KNMesh** first, KNMesh** second) const;
  // The owner rides.
  bool OwnerMounted() const;
  void Recolour(KNMesh& mesh) const;
  void DrawWide(KNMesh& a, KNMesh& b) const;
  void DrawLayers(KNMesh& a, KNMesh& b) const;
};
