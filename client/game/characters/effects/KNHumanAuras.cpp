// The auras some creatures show while they are drawn: their persistent aura effects moved
// onto the body points, or short-lived sparks, smoke and footprints scattered around them.
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/effects/AuraRules.h"
#include "game/core/data/Weather.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Gives a random multiple of `step`, from -centre to range - 1 - centre. Jitter(10, 5, 0.05f) runs
// from -0.25 to 0.20, so the spread is not quite even about the point. `range` must be above 0,
// because it divides.
float Jitter(int range, int centre, float step) {
  return static_cast<float>(platform::rand() % range - centre) * step;
}

// A billboard of the auras (mode 1, parameter 80) at a point.
KNEffectBillBoard* AuraBoard(int texture, int life, float sx, float sy, float sz, float growth, uint32_t colour,
                             bool additive, float px, float py, float pz) {
  auto* board = CreateEffect<KNEffectBillBoard>(texture, life, sx, sy, sz, growth, 1, 80);
  if (board == nullptr) return nullptr;
  board->additiveBlend = additive ? 1 : 0;
  board->SetColor(colour);
  board->x = px, board->height = py, board->z = pz;
  return board;
}

// Drifts a billboard up (or down, for a negative speed) from where it stands.
void Drift(KNEffectBillBoard* board, float speed) {
  // Null is accepted so that AuraBoard's result can be passed straight in, even when the board
  // could not be made.
  if (board == nullptr) return;
  board->motionMode = 1;
  board->motionHeight = speed;
  // The base is copied from the board's position, so the board has to be placed before it drifts.
  board->motionBase[0] = board->x, board->motionBase[1] = board->height, board->motionBase[2] = board->z;
}

// Moves a persistent aura effect onto a point and lets it update there.
void Follow(KNEffect* effect, const WorldPoint& point, float raise = 0) {
  // An empty link gives null, so the rules may walk over links that were not filled.
  if (effect == nullptr || effect->Removed != 0) return;
  effect->x = point.x, effect->height = point.y + raise, effect->z = point.z;
  effect->FrameMove(0);
}

// A spark: a small additive glint near a point.
void Spark(const WorldPoint& at, float size, int life, uint32_t colour) {
  const float dx = Jitter(10, 5, 0.05f), dz = Jitter(10, 5, 0.05f);
  AuraBoard(0, life, size, size, size, 0.001f, colour, true, at.x + dx, at.y, at.z + dz);
}

// Two sparks of 1500 and 1900 ms on two consecutive body points.
void SparkChain(const WorldPoint* points, int first, uint32_t colour) {
  Spark(points[first], 0.1f, 1500, colour);
  Spark(points[first + 1], 0.1f, 1900, colour);
}

}  // namespace

// Picks one rule a call through AuraRule, then, whatever the rule, moves the weapon trails' glow.
// Persistent effects are placed on every call, while many scattered ones wait for a period. Those
// without one, such as cases 10 and 11, add effects at the rate this method is called.
void KNHuman::SpawnAuras() {
  if (IsRemoved()) return;
  // Most characters wear no timed aura: the clock is read only when a rule asks for it.
  uint32_t time = 0;
  bool timeRead = false;
  const auto now = [&]() {
    if (!timeRead) time = EffectClock(), timeRead = true;
    return time;
  };
  AuraSubject who;
  who.classCode = ClassCode;
  who.look = LookParts[0].Mesh, who.lookTexture = LookParts[0].Texture, who.thirdLook = LookParts[2].Mesh;
  who.scale = scale, who.motion = Motion, who.side = Side, who.costumeItem = CostumeItem;
  who.hasBodyEffect = static_cast<bool>(BodyEffectsA[0]);
  who.affect31 = AffectFlag31 != 0, who.invisible = Invisible != 0;
  who.zoneType = g_ZoneType;
  const WorldPoint* p = BodyPoints;
  // The rules that use this share AuraTime, which works because a call runs one rule. The stamp
  // stays put until the period has passed.
  auto every = [&](uint32_t period) {
    if (now() - AuraTime <= period) return false;
    AuraTime = now();
    return true;
  };
  switch (AuraRule(who)) {
    case 1: {
      // The same points in the same order as BuildRingEffects uses for BodyEffectsA, so link i
      // stays on the point where it was made. The two tables have to change together.
      static constexpr int kPoints[kBodyEffectLinks] = {8, 9, 1, 6, 7, 2, 3};
      static constexpr float kRaise[kBodyEffectLinks] = {0, 0, 0, 0.1f, 0.1f, 0.3f, 0.3f};
      for (int i = 0; i < kBodyEffectLinks; ++i) Follow(BodyEffectsA[i].get(), p[kPoints[i]], kRaise[i] * scale);
      break;
    }
    case 2: AuraClass32(now()); break;
    case 3: Follow(BodyEffectsA[0].get(), p[0]), Follow(BodyEffectsA[1].get(), p[1]); break;
    case 4:
      if (every(300))
        for (int i = 1; i <= 7; ++i) Spark(p[i], 1.5f * scale, 2500, 0xFF00AA66);
      break;
    case 5:
      if (every(300)) Spark(p[0], 0.1f * scale, 2500, 0xFFAAAAAA);
      // Outside the timer: links 1 and 2 have to follow points 8 and 9 on every call, or they
      // would lag behind between sparks.
      Follow(BodyEffectsB[1].get(), p[8]), Follow(BodyEffectsB[2].get(), p[9]);
      break;
    case 6:
      if (every(300)) Spark(p[0], 0.005f * scale, 2500, 0xFFAAAAAA);
      break;
    case 7:
      if (every(100)) SparkChain(p, ClassCode == 30 ? 1 : 2, 0xFFFF6666);
      break;
    case 8: SpawnFootprints(now()); break;
    case 9:
      if (every(1000)) {
        for (int i = 0; i < 6; ++i) {
          // At scale 1 the size runs from 0.2 to 0.6: the random part adds 0 to 0.4 and does not
          // grow with the character.
          const float size = static_cast<float>(platform::rand() % 5) * 0.1f + 0.2f * scale;
          const WorldPoint at = i % 2 == 0 ? WorldPoint{x, height + 1, z} : p[0];
          // The six lives run from 1500 to 3500 ms in steps of 400, so the group thins out instead
          // of vanishing together.
          Drift(AuraBoard(0, 1500 + 400 * i, size, size, size, 0.001f, 0xFF00FF00, false, at.x, at.y, at.z), -1.0f);
        }
      }
      break;
    case 10: {
      const float b = static_cast<float>(platform::rand() % 5);
      const float dx = Jitter(10, 5, 0.02f), dz = Jitter(10, 5, 0.02f);
      const uint32_t colour = ClassCode == 27 ? 0xFFFFDD88 : 0xFFFFFFCC;
      Drift(AuraBoard(0, 1500, b * 0.01f + 0.01f, b * 0.03f + 0.01f, b * 0.01f + 0.01f, 0.0001f, colour, true,
                      p[0].x + dx, p[0].y, p[0].z + dz),
            -1.0f);
      break;
    }
    case 11: SparkChain(p, 0, 0xFFFF6666); break;
    case 12:
      if (every(100)) SparkChain(p, 1, ClassCode == 30 ? 0xFF66FF66 : 0xFFFF6666);
      break;
    case 13:
      if (every(100)) {
        for (const int life : {1500, 1900}) {
          Spark(p[1], 0.1f, life, 0xFFFFAA66);
          Spark(p[2], 0.1f, life, 0xFFFFAA66);
        }
      }
      break;
    case 14: Follow(BodyEffectsA[0].get(), p[0]); break;
    case 15:
      for (int i = 1; i <= 6; ++i) Follow(BodyEffectsA[i].get(), p[i]);
      break;
    case 16:
      for (int i = 0; i < kBodyEffectLinks; ++i) {
        // dynamic_cast gives null for an empty link and for an effect that is no billboard;
        // neither is coloured, and Follow does its own null test.
        if (auto* board = dynamic_cast<KNEffectBillBoard*>(BodyEffectsA[i].get())) board->SetColor(0xFFFF5500);
        Follow(BodyEffectsA[i].get(), p[i], 0.3f * scale);
      }
      break;
    case 17:
      if (every(100)) {
        const WorldPoint at{x, height + 0.2f, z};
        Spark(at, 0.1f, 1500, 0xFFFF8800);
        Spark(at, 0.1f, 1900, 0xFFFF8800);
      }
      break;
    case 18: {
      static constexpr int kPoints[4] = {6, 7, 2, 3};
      for (int i = 0; i < 4; ++i) Follow(BodyEffectsA[i].get(), p[kPoints[i]]);
      break;
    }
    case 19: AuraLargeBody(); break;
    case 20: AuraClass66(); break;
    case 21: AuraClass67(now()); break;
    case 22:
      if (every(800)) {
        if (auto* glint = AuraBoard(56, 200, 0.1f, 0.1f, 0.1f, 0.0f, 0xFFFF5500, true, p[10].x, p[10].y, p[10].z))
          glint->colourCurve = 0;
      }
      break;
    default:
      if (MountMesh != nullptr && MountMesh->skinType == 31 && MountMesh->look[0][0] == 8) MountMesh->sparkleFlag = 1;
      break;
  }
  // While affect 27 is on, the glow each weapon trail carries rides on its hand (the right
  // hand's trail on point 6, the left's on point 7).
  if (AffectFlag27 != 0 && skinMesh != nullptr) {
    if (KNEffectSWSwing* right = skinMesh->rightTrail) Follow(right->endlessGlow.get(), p[6]);
    if (KNEffectSWSwing* left = skinMesh->leftTrail) Follow(left->endlessGlow.get(), p[7]);
  }
}

// Look 2 moves the six boards that BuildClassEffects made; look 1 with texture 0 scatters six new
// ones each time. With a period above 500 ms and a life of 3000 ms, up to six rounds, or 36
// boards, are alive together.
void KNHuman::AuraClass32(uint32_t now) {
  const LookPart& head = LookParts[0];
  if (head.Mesh == 2) {
    for (int i = 0; i < 6; ++i) Follow(BodyEffectsA[i].get(), BodyPoints[i], 0.5f * scale);
  } else if (head.Mesh == 1 && head.Texture == 0 && now - AuraTime > 500) {
    for (int i = 0; i < 6; ++i) {
      const WorldPoint& at = BodyPoints[i];
      if (auto* board = AuraBoard(119, 3000, scale + 0.1f, scale + 0.3f, scale + 0.1f, 0.0001f, 0xFFFFFFFF, false,
                                  at.x, at.y, at.z))
        board->colourCurve = 3;
    }
    AuraTime = now;
  }
}

void KNHuman::AuraLargeBody() {
  // StepPulses triggers shield 4 while flag 32 is set, so raising it here starts the pulses. The
  // raised flag also keeps this set-up from being repeated until something clears it.
  if (auto* shield = ShieldEffects[4].get(); shield != nullptr && AffectFlag32 == 0) {
    AffectFlag32 = 1;
    shield->duration = 3000;
    shield->heightOffset = -static_cast<float>(platform::rand() % 50) / 100.0f;
    shield->SetColor(0xFFFFFFFF);
  }
  const float a = static_cast<float>(platform::rand() % 5);
  const float dx = Jitter(40, 5, 0.02f), dz = Jitter(10, 5, 0.02f);
  const WorldPoint& at = BodyPoints[0];
  Drift(AuraBoard(0, 1500, 0.4f * a + 0.2f, 0.7f * a + 0.9f, 0.5f * a + 0.5f, 0.0001f, 0xFFFF7777, true, at.x + dx,
                  at.y, at.z + dz),
        -3.0f);
}

// Changes shared state as well as drawing: the lights flag is set on each call, the hour, weather
// and zone type at most once per 100 ms. SpawnAuras passes g_ZoneType to AuraRule and
// BuildClassEffects tests it, so the change can reach other characters too.
void KNHuman::AuraClass67(uint32_t now) {
  if (KNFieldScene* field = CurrentFieldScene()) field->DarkLightsFlag = 1;
  if (now - AuraTime > 100) {
    if (KNFieldScene* field = CurrentFieldScene()) field->ForcedHour = 12;
    // The creature's darkness: the zone stays a dungeon until the next field loads.
    g_WeatherType = 0;
    g_ZoneType = 1;
    for (const int point : {8, 9}) {
      const WorldPoint& at = BodyPoints[point];
      if (auto* glint = AuraBoard(56, 500, 0.1f, 0.1f, 0.1f, 0.0f, 0xFF0088FF, true, at.x, at.y, at.z))
        glint->colourCurve = 0;
    }
    AuraTime = now;
  }
  const float b = static_cast<float>(platform::rand() % 20);
  const float dx = Jitter(6, 3, 0.02f), dz = Jitter(40, 20, 0.02f);
  const WorldPoint& at = BodyPoints[10];
  Drift(AuraBoard(0, 1500, 0.01f * b + 0.02f, 0.1f * b + 0.02f, 0.01f * b + 0.06f, 0.0001f, 0xFFAAAAFF, true,
                  at.x + dx, at.y, at.z + dz),
        -0.5f);
}

void KNHuman::AuraClass66() {
  struct Wisp {
    int point;
    float lift;
    int life;
    // One random a from 0 to 19 serves all three axes: size = factor * a + constant. For the first
    // row a = 10 gives 0.4, 1.004 and 0.1; the third row has factors of 0 and keeps its size.
    float size[3][2];  // per axis: a factor and a constant
    float drift;
    uint32_t colour;
  };
  static constexpr Wisp kWisps[5] = {
      {8, 0.6f, 500, {{0, 0.4f}, {0.1f, 0.004f}, {0.01f, 0}}, 0.9f, 0xFFAAAACC},
      {8, 0.6f, 500, {{0, 0.3f}, {0.1f, 0.003f}, {0.01f, 0.09f}}, 0.5f, 0xFF9999AA},
      {8, 0.6f, 500, {{0, 1.5f}, {0, 1.5f}, {0, 0.45f}}, 0.5f, 0xFF1111AA},
      {9, 0, 700, {{0.01f, 0.1f}, {0.1f, 0.001f}, {0.01f, 0.03f}}, -0.5f, 0xFFFFAAAA},
      {10, 0, 700, {{0.01f, 0.1f}, {0.1f, 0.001f}, {0.01f, 0.03f}}, -0.5f, 0xFFFFAAAA},
  };
  // There is no timer: every call adds all five. At 60 calls a second the three 500 ms rows hold
  // about 30 boards each and the two 700 ms rows about 42 each, some 174 together.
  for (const Wisp& w : kWisps) {
    const float a = static_cast<float>(platform::rand() % 20);
    const float dx = Jitter(6, 3, 0.02f), dz = Jitter(40, 20, 0.02f);
    const WorldPoint& at = BodyPoints[w.point];
    Drift(AuraBoard(0, w.life, w.size[0][0] * a + w.size[0][1], w.size[1][0] * a + w.size[1][1],
                    w.size[2][0] * a + w.size[2][1], 0.0001f, w.colour, true, at.x + dx, at.y + w.lift, at.z + dz),
          w.drift);
  }
}

void KNHuman::SpawnFootprints(uint32_t now) {
  if (now - FootprintTime <= 1000) return;
  const int e = platform::rand() % 3;
  for (int i = 0; i < 2; ++i) {
    // The first puff has i = 0 and gets no shift. For the second, e = 2 gives v = 0.6: it moves
    // 0.6 along x and z and starts 0.6 lower.
    const float v = 0.3f * static_cast<float>(i * e);
    const float across = 1.2f * scale + 0.1f * static_cast<float>(e);
    Drift(AuraBoard(89, i == 0 ? 2400 : 3000, across, scale + 0.3f, across, 0.0005f, 0xFFFFFFFF, false, x + v,
                    height + 1.6f * scale - v, z + v),
          -2.0f);
  }
  // The scene has no layer of its own for ground decals: the print joins the effect layer.
  if (auto* print = CreateEffect<KNShade>(2, 89, 1.0f)) {
    print->life = 3000;
    print->textureAngle = static_cast<float>(e) * kPi / 6;
    print->SetColor(0xCCCCCCCC);
    // Taking pi from the angle flips both signs: the print lies at x - 0.5 cos(angle), z + 0.5
    // sin(angle), half a unit from the centre, before the random shift of 0, 0.2 or 0.4 on both
    // axes.
    print->SetPosition(x + 0.5f * std::cos(angle - kPi) + 0.2f * static_cast<float>(e),
                       z - 0.5f * std::sin(angle - kPi) + 0.2f * static_cast<float>(e));
  }
  FootprintTime = now;
}
