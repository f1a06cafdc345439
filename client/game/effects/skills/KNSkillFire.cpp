/*
 * Keeps a fire burning by creating a rising billboard each time the flame interval passes. The
 * kind selects life, glow, interval and flame look through separate switches and one table, which
 * must agree on its meaning. FrameMove handles the first wait, the release of the followed object
 * and the end before it tests the interval, then leaves the flame itself to SpawnFlame.
 */
#include "game/effects/skills/KNSkillFire.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr int kSound = 155;

uint32_t LifeOfKind(int32_t kind) {
  switch (kind) {
    case 2:
    case 3:
    case 5:
    case 6:
      return 800;
    case 7:
      return 1000;
    case 8:
      return 100;
    default:
      return 2400;
  }
}

// The grid of the glow under the flames; 0 for the kinds without one.
int32_t DecalGridOfKind(int32_t kind) {
  switch (kind) {
    case 2:
    case 3:
    case 5:
    case 6:
      return 2;
    case 7:
    case 8:
      return 0;
    default:
      return 4;
  }
}

struct FlameLook {
  int32_t texture, life;
  PieceSize size;
  float growth;
  int32_t frames, frameMs;
  float rise;  // motion height
};
// Indexed by kind, 0 to 8; SpawnFlame guards both ends, so a new row needs its upper test raised
// too.
const FlameLook kFlames[9] = {
    {33, 500, 0.7f, 0.001f, 9, 11, 3.0f},
    {33, 1000, {1.2f, 1.0f, 1.2f}, 0.002f, 9, 111, 4.0f},
    {33, 1000, 0.4f, 0.001f, 9, 111, 4.0f},
    {33, 1000, 0.6f, 0.001f, 9, 111, 1.7f},
    {71, 1000, 0.6f, 0.001f, 8, 111, 1.7f},
    {71, 1000, 0.4f, 0.001f, 8, 111, 4.0f},
    {71, 1000, 0.4f, 0.001f, 8, 111, 1.7f},
    {2, 1000, 0.8f, 0.001f, 1, 1, 1.7f},
    {33, 1000, {1.2f, 1.0f, 1.2f}, 0.002f, 9, 111, 2.0f},
};

}  // namespace

KNSkillFire::KNSkillFire(const float position[3], int32_t kind_, TreeNode* followed,
                         uint32_t flameArgb, uint32_t decalArgb)
    : start(EffectClock()),
      life(LifeOfKind(kind_)),
      flameColour(flameArgb),
      decalColour(decalArgb),
      kind(kind_) {
  x = position[0], height = position[1], z = position[2];
  Target = followed;
  // The glow is given 1000 ms more than the fire, and the destructor ends it along with the fire.
  if (const int32_t grid = DecalGridOfKind(kind); grid != 0)
    decal = AddSkillDecal(grid, decalColour, x, z, static_cast<int32_t>(life + 1000));
  PlayEffectSound(kSound);
}

KNSkillFire::~KNSkillFire() {
  EndEffect(decal.get());  // a decal that went first has cleared the link
}

uint32_t KNSkillFire::FlameInterval() const {
  uint32_t ms = 100;
  switch (kind) {
    case 1:
      ms = 300;
      break;
    case 2:
    case 5:
      ms = 180;
      break;
    case 3:
    case 6:
      ms = 10000;
      break;  // a single flame
    case 7:
      ms = 1000;
      break;
    default:
      break;
  }
  const float fps = SkillFrameRate();
  // Slow frame rates stretch the gap: kind 0 at 25 fps waits 100 * 3 = 300 ms between flames.
  return ms * (fps < 10 ? 6 : fps < 20 ? 5 : fps < 30 ? 3 : 1);
}

int KNSkillFire::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (IsVisible() != 1) return 0;
  const float t = AgeRatio(now, start, life);
  if (t < 0.01f) return 1;
  if (t > 0.5f) Target = nullptr;
  if (t > 1) {
    EndEffect(this);
    return 1;
  }
  // Strictly more than the interval must pass. Kind 7 lives 1000 ms with an interval of at least
  // 1000, so it makes one flame.
  if (now - lastFlameTime <= FlameInterval()) return 1;
  // The fire catches up with its object only when a flame is due, so the glow moves in steps as
  // well.
  if (Target != nullptr && NodePosition(Target, &x, &height, &z))
    if (KNShade* d = decal.get()) d->SetPosition(x, z);
  if (g_HideEffects != 0) {
    // The stamp advances while effects are hidden, so flames shown again keep to the same rhythm.
    lastFlameTime = now;
    return 1;
  }
  return SpawnFlame(now);
}

int KNSkillFire::SpawnFlame(uint32_t now) {
  const float j = 0.01f * static_cast<float>(platform::rand() % 5);
  if (kind > 8) return 0;
  const FlameLook& look = kFlames[kind >= 0 ? kind : 0];
  auto* flame = AddSkillBillboard(look.texture, look.life, look.size, look.growth, x + j, height,
                                  z + j, look.frames, look.frameMs);
  if (flame != nullptr) {
    flame->motionMode = 1;  // rising
    flame->motionHeight = look.rise;
    flame->SetColor(flameColour);
  }
  lastFlameTime = now;
  return 1;
}
