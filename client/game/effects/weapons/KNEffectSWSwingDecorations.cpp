// What a carried weapon shows around its blade besides the swing: the fire or frost aura,
// the timed decorations of the character's states, smoke with its endless glow, and drips.

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr int32_t kDarkSparks = 1, kFrostAura = 4;
constexpr uint32_t kAuraGlowKept = 1400;  // ms a glow is moved along before a new one
constexpr int kAuraParticlesPerUpdate = 4;
constexpr float kGlowLift = 0.2f;

float Rnd5() { return static_cast<float>(platform::rand() % 5); }
// A fresh 0..1 random value.
float Unit() { return static_cast<float>(platform::rand()) / static_cast<float>(platform::kRandMax); }
// A ground jitter of -0.1 .. 0.08.
float Jitter() { return static_cast<float>(platform::rand() % 10 - 5) * 0.02f; }

struct Board {
  int32_t texture, life;
  float sx, sy, sz, growth;
  int32_t frames;
  uint32_t colour;
  int32_t curve;
};

// An additive billboard of 80 ms frames at a point, in the effect layer; null without one.
KNEffectBillBoard* Spawn(const Board& b, const D3DXVECTOR3& at) {
  auto* board = CreateEffect<KNEffectBillBoard>(b.texture, b.life, b.sx, b.sy, b.sz, b.growth, b.frames, 80);
  if (board == nullptr) return nullptr;
  board->additiveBlend = 1;
  board->SetColor(b.colour);
  board->colourCurve = b.curve;
  board->x = at.x, board->height = at.y, board->z = at.z;
  return board;
}

// A billboard that rises (or sinks) from a jittered point over its life.
void SpawnRising(const Board& b, const D3DXVECTOR3& work, float motionHeight) {
  const float jz = Jitter(), jx = Jitter();
  const D3DXVECTOR3 at(work.x + jx, work.y, work.z + jz);
  KNEffectBillBoard* board = Spawn(b, at);
  if (board == nullptr) return;
  board->anchorBottom = 0;
  board->motionMode = 1;
  board->motionHeight = motionHeight;
  board->motionBase[0] = at.x, board->motionBase[1] = at.y, board->motionBase[2] = at.z;
}

D3DXVECTOR3 Lifted(const D3DXVECTOR3& p) { return {p.x, p.y + kGlowLift, p.z}; }

}  // namespace

void KNEffectSWSwing::EmitBladeAura(int32_t mode, uint32_t now) {
  const D3DXVECTOR3 a = BladePoint(0), b = BladePoint(1.5f * bladeLength);
  if (mode != auraMode) {
    auraMode = mode;
    auraNextEmission = now;
    auraGlow = nullptr;  // a previous glow ends by its own life
  }
  const D3DXVECTOR3 glowAt = a + (b - a) * 0.55f;
  if (KNEffectBillBoard* glow = auraGlow.get(); glow != nullptr && now - auraGlowTime < kAuraGlowKept) {
    glow->x = glow->motionBase[0] = glowAt.x;
    glow->height = glowAt.y;
    glow->motionBase[1] = glowAt.y;
    glow->z = glow->motionBase[2] = glowAt.z;
  } else {
    auraGlow = FxSpawnBillBoard(212, 1500, 0.6f, 1.8f, 0, 0, 0, 2.0f, 1.0f, 6.0f, mode == 1 ? 0x6A2C0A : 0x124870,
                                glowAt);
    auraGlowTime = now;
  }
  static constexpr float kAlong[] = {0.2f, 0.6f, 1.0f};
  for (int made = 0; static_cast<int32_t>(now - auraNextEmission) >= 0 && made < kAuraParticlesPerUpdate; ++made) {
    const D3DXVECTOR3 q = a + (b - a) * kAlong[platform::rand() % 3];
    if (mode == 1) {
      const float s = 0.8f + 0.4f * Unit();
      const float qz = q.z + 0.1f * Unit() - 0.05f;
      const float qx = q.x + 0.1f * Unit() - 0.05f;
      const float h = 0.5f + 0.3f * Unit();
      static constexpr int32_t kLives[] = {360, 420, 480};
      const int32_t life = kLives[platform::rand() % 3];
      const int32_t flame = 26 + platform::rand() % 7;
      FxSpawnBillBoard(flame, life, 0.45f * s, 0.65f * s, -0.0005f, 0.0004f, 2, h, 0.05f, 3.0f, 0xFF8A3C,
                       D3DXVECTOR3(qx, q.y, qz));
      if (const float r = Unit(); r < 0.3f)
        FxSpawnBillBoard(2, 420, 0.1f, 0.1f, 0, 0, 1, 0.9f + 0.5f * Unit(), 1.0f, 6.0f, 0xFFC060, q);
      auraNextEmission += 55;
    } else {
      const int32_t life = platform::rand() % 2 != 0 ? 260 : 320;
      const float qx = q.x + 0.16f * Unit() - 0.08f;
      const float qy = q.y + 0.3f * Unit() - 0.15f;
      FxSpawnBillBoard(231, life, 0.32f, 0.32f, 0.0012f, 0.0012f, 0, 2.0f, 1.0f, 6.0f, 0xC0ECFF,
                       D3DXVECTOR3(qx, qy, q.z));
      if (Unit() < 0.5f)
        FxSpawnBillBoard(75 + platform::rand() % 4, 520, 0.4f, 0.5f, 0.0005f, 0.0005f, 1, -(0.5f + 0.3f * Unit()), 1.0f,
                         6.0f, 0x2C5068, q);
      if (Unit() < 0.4f)
        FxSpawnBillBoard(2, 480, 0.1f, 0.1f, 0, 0, 2, -(0.8f + 0.4f * Unit()), 0.08f, 2.0f, 0xE0F4FF, q);
      auraNextEmission += 70;
    }
  }
  // A long frame never leaves a backlog.
  if (static_cast<int32_t>(now - auraNextEmission) > 0) auraNextEmission = now;
}

void KNEffectSWSwing::Decorate(uint32_t now) {
  D3DXVECTOR3 work = BladePoint(0);
  TimedDecorations(now, work);
  if (smokeFlag != 0) {
    SmokeAndGlow(work);
    work = BladePoint(0);
  } else if (KNEffectBillBoard* glow = endlessGlow.get()) {
    EndEffect(glow);
    endlessGlow = nullptr;
  }
  if (dripFlag == 1 && g_HideEffects == 0) Drips(work);
}

// The timed blocks share one last-emission time: the first whose gate is open emits and
// holds back the later ones; the dark sparks leave the time alone.
void KNEffectSWSwing::TimedDecorations(uint32_t now, D3DXVECTOR3& work) {
  auto open = [&](uint32_t gate) { return now - lastEmission > gate; };
  const bool shown = g_HideEffects == 0;
  if (auraKind == kDarkSparks && shown && open(100)) {
    const float r = Rnd5();
    Spawn({11, 1000, 0.1f + 0.3f * r, 0.15f * r, 0.1f + 0.3f * r, 0, 8, 0xFF111105, 1}, work);
  }
  if (auraKind == kFrostAura && fireAuraFlag == 1 && shown && open(30)) {
    const float r = Rnd5();
    work = BladePoint(1.5f * bladeLength);
    Spawn({11, 1000, 0.8f + 0.1f * r, 0.8f + 0.2f * r, 0.8f + 0.1f * r, 0, 8, 0xFF0055FF, 0}, Lifted(work));
    lastEmission = now;
  }
  if (redGlowFlag == 1 && shown && g_HideSkillEffects == 0 && open(50)) {
    const float r = Rnd5();
    Spawn({56, 500, 0.3f, 0.3f, 0.3f, 0.002f, 1, 0xFF550000, 1}, Lifted(work));
    if (KNEffectBillBoard* b =
            Spawn({60, 500, 0.6f + 0.01f * r, 0.3f + 0.01f * r, 0.6f + 0.01f * r, 0.0005f, 1, 0xFF553333, 1},
                  Lifted(work)))
      b->spinAngle = r * kEffectPi / 3;
    lastEmission = now;
  }
  // A point at a random tenth of the blade's reach.
  auto onBlade = [this] {
    const float d = bladeReach - static_cast<float>(platform::rand() % 10) * bladeReach / 10;
    return BladePoint(d);
  };
  if (sparkleFlag == 1 && shown && open(150)) {
    for (int i = 0; i < 3; ++i) {
      work = onBlade();
      const float r = static_cast<float>(platform::rand() % 60), s = 0.2f + 0.01f * r;
      if (KNEffectBillBoard* b = Spawn({56, 500, s, s, s, 0.0005f, 1, 0xFF333355, 1}, work))
        b->spinAngle = r * kEffectPi / 0.1f;
    }
    lastEmission = now;
  }
  if (violetFlag == 1 && shown && open(100)) {
    work = onBlade();
    const float r = Rnd5(), s = 0.1f + 0.009f * r;
    Spawn({101, 500, 0.12f, 0.2f, 0.2f, 0.002f, 8, 0xFF5500FF, 1}, Lifted(work));
    if (KNEffectBillBoard* b = Spawn({101, 500, s, s, s, 0.0005f, 8, 0xFFFFFFFF, 1}, Lifted(work)))
      b->spinAngle = r * kEffectPi / 3;
    lastEmission = now;
  }
}

void KNEffectSWSwing::SmokeAndGlow(const D3DXVECTOR3& work) {
  if (g_HideEffects == 0) {
    const float r = Rnd5();
    SpawnRising({0, 1500, 0.02f + 0.01f * r, 0.02f + 0.05f * r, 0.02f + 0.01f * r, 0.00009f, 1, 0xFF55AAFF, 1}, work,
                1.0f);
  }
  // The glow stays lit where it was made, hidden effects or not, until the smoke stops.
  if (!endlessGlow) endlessGlow = Spawn({56, 0, 1.0f, 1.0f, 1.0f, 0, 1, 0xFF55AAFF, 0}, Lifted(BladePoint(0)));
}

void KNEffectSWSwing::Drips(const D3DXVECTOR3& work) const {
  const float r = Rnd5();
  SpawnRising({0, 1500, 0.01f + 0.01f * r, 0.01f + 0.03f * r, 0.01f + 0.01f * r, 0.0001f, 1, 0xFFFFFF55, 1}, work,
              -1.0f);
}
