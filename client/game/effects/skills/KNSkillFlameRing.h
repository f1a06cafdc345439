#pragma once
// A ring of fire that sweeps twice around a point in 820 ms: tongues of flame with smoke,
// sparks flying outwards, two ground rings and a last burst. Crowds of rings thin out:
// every second piece from the fourth live ring (or below 30 fps), all but the decal and
// the ground rings from the seventh.
#include <cstdint>

#include "game/effects/KNEffect.h"

// The live flame rings.
extern int32_t g_FlameRingCount;

class KNSkillFlameRing : public KNEffect {
public:
  explicit KNSkillFlameRing(const float position[3]);
  ~KNSkillFlameRing() override;

  // Spawns what is due by the ring's age; always 1.
  int FrameMove(uint32_t now) override;

  uint32_t start = 0;
  int32_t reductionLevel = 0;  // 0 full, 1 every second piece, 2 none
  int32_t tongueCounter = 0;
  int32_t sparkCounter = 0;
  int32_t burstCounter = 0;
  uint8_t firstRing = 0;
  uint8_t secondRing = 0;

private:
  bool Allowed(int32_t piece) const;
  void SpawnTongues(uint32_t age);
  void SpawnSparks(uint32_t age);
  void SpawnGroundRings(uint32_t age);
  void SpawnBursts(uint32_t age);
  float Ground(float px, float pz) const;
  void AddTongue(float px, float pz, int32_t life, float width, float tall, uint32_t argb) const;
  void AddSmoke(float px, float pz, int32_t life, float size) const;
  void AddSpark(int32_t k) const;
  void AddGroundRing(int32_t texture, int32_t life, float size, float growth, int32_t spin,
                     uint32_t argb) const;
};
