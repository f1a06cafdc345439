/*
 * Lays counter-turning rings on the ground from a table of looks and, for some kinds, a turning
 * mesh. The constructor clamps the kind and picks one of two builders, which also set the life.
 * Two rings are held through links so that the destructor can end them; a middle ring or a mesh
 * runs on its own life.
 */
#include "game/effects/skills/KNSkillJudgement.h"

#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/skills/SkillPieces.h"

namespace {

constexpr int kSound = 38, kRingMesh = 10, kThirdRingTexture = 419;

struct Look {
  int32_t texture;
  int32_t ringLife;  // ms; 0 endless
  float size;
  int32_t spin;  // ms per turn
  uint32_t inner, outer;
};
// Kinds 0..8; kind 6 has fixed rings of its own and no row is read for it.
constexpr Look kLooks[9] = {{124, 3000, 1.0f, 5000, 0x88333355, 0x88555555},
                            {124, 0, 0.5f, 5000, 0x88335533, 0x88555555},
                            {416, 1500, 0.7f, 0, 0x883333FF, 0x885555FF},
                            {418, 3000, 0.7f, 600, 0x883333FF, 0xFFAAAAAA},
                            {421, 3000, 0.3f, 0, 0x88227777, 0xFF77FFFF},
                            {124, 10000, 8.0f, 8000, 0x66995533, 0x88555555},
                            {124, 3000, 1.0f, 5000, 0x88333355, 0x88555555},
                            {418, 1500, 0.7f, 600, 0xFFAAAAAA, 0xFFAAAAAA},
                            {421, 1500, 0.3f, 500, 0x88227777, 0xFF77FFFF}};

// Keeps the table index in range: -1 and 9 both become 0.
int32_t LookKind(int32_t kind) {
  return kind >= 1 && kind <= 8 ? kind : 0;
}

KNEffectBillBoard2* AddJudgementRing(int32_t texture, int32_t life, float size, int32_t spin,
                                     const float p[3], float lift, uint32_t argb) {
  KNEffectBillBoard2* ring = AddSkillRing(texture, life, size, 0, spin, p[0], p[1] + lift, p[2]);
  if (ring == nullptr) return nullptr;
  ring->colourCurve = 1;
  ring->SetColor(argb);
  return ring;
}

// Kinds 2 and 4 use equal scales and turn once per ring life. The others grow taller with the
// kind: kind 5 has u = 8, so 32 wide and 5 + 32 = 37 high.
void AddRingMesh(int32_t kind, const Look& look, float u, const float p[3]) {
  const bool flat = kind == 2 || kind == 4;
  auto* mesh = CreateEffect<KNEffectMesh>(kRingMesh, look.inner, flat ? 0 : kind + 2, 0.0f);
  if (mesh == nullptr) return;
  mesh->scaleXZ = flat ? 5 * u : 4 * u;
  mesh->scaleY = flat ? 5 * u : static_cast<float>(kind) + 4 * u;
  mesh->x = p[0], mesh->height = p[1], mesh->z = p[2];
  mesh->life = static_cast<uint32_t>(look.ringLife);
  mesh->period = flat ? static_cast<uint32_t>(look.ringLife) : 3000;
}

}  // namespace

// The base gets the clamped kind and a life of 0; whichever builder runs must set the real life.
KNSkillJudgement::KNSkillJudgement(const float p[3], int32_t kind_, float ringScale)
    : KNSkillTimer(p, 0, LookKind(kind_)) {
  if (kind == 6)
    BuildFixedRings(p);
  else
    BuildRings(p, ringScale);
}

void KNSkillJudgement::BuildFixedRings(const float p[3]) {
  // 50 ms less than the rings' 3000, so the effect goes first and ends them itself.
  life = 2950;
  firstRing = AddJudgementRing(418, 3000, 4.0f, 1000, p, 0.51f, 0x4433FF33);
  secondRing = AddJudgementRing(418, 3000, 6.4f, -2000, p, 0.61f, 0xFFAAFFAA);
}

void KNSkillJudgement::BuildRings(const float p[3], float ringScale) {
  const Look& look = kLooks[kind];
  // Kind 1 has endless rings with a ringLife of 0, and 0 - 50 would wrap to a huge unsigned life,
  // so it gets 300 ms. The others end 50 ms before their rings: 3000 becomes 2950.
  life = kind == 1 ? 300 : static_cast<uint32_t>(look.ringLife - 50);
  const bool scaled = kind == 7 || kind == 8;
  // Only kinds 7 and 8 take the caller's scale: kind 7 with ringScale 2 has u = 1.4, so a first
  // ring of 11.2 and a third of 7.
  float u = scaled ? look.size * ringScale : look.size;
  firstRing = AddJudgementRing(look.texture, look.ringLife, 8 * u, look.spin, p, 0.31f, look.inner);
  const float spin = static_cast<float>(look.spin);
  // The sign is flipped again for the second ring. Kind 3 gives -900, so the rings get 600, 900
  // and -900; kind 0 gives 5000, so its two get 5000 and -5000. For kinds 7 and 8 a larger
  // ringScale also lengthens the turn.
  const int32_t counter = kind == 3 ? static_cast<int32_t>(-1.5f * spin)
                          : scaled  ? static_cast<int32_t>(-1.5f * spin * ringScale)
                                    : look.spin;
  secondRing = AddJudgementRing(look.texture, look.ringLife, 8 * u, -counter, p, 0.3f, look.outer);
  // The third ring takes the second's place as the kept one: the middle ring is left to
  // its own life.
  if (kind == 3) {
    // Halves only the third ring, as the first two are already made: 5.6 against 2.8.
    u /= 2;
    secondRing =
        AddJudgementRing(kThirdRingTexture, look.ringLife, 8 * u, counter, p, 0.3f, look.outer);
  } else if (scaled) {
    secondRing =
        AddJudgementRing(kThirdRingTexture, look.ringLife, 5 * u, counter, p, 0.3f, look.inner);
  }
  // The kinds with a third ring get no mesh.
  if (kind != 3 && !scaled) AddRingMesh(kind, look, u, p);
  if (kind == 0) PlayEffectSound(kSound);
}

// The rings are effects of their own and may be gone already, so they are reached through the
// links. For kind 1 this is what ends the endless rings.
KNSkillJudgement::~KNSkillJudgement() {
  // Ends them as the object manager removes a node, leaving their visible flags alone.
  MarkRemoved(firstRing.get());
  MarkRemoved(secondRing.get());
}
