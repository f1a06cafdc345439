// The permanent body effects of some classes and the shield pulses of the player classes,
// made anew by every skin build after the old ones are released.
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/world/scenery/KNButterFly.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The node linked into the effect layer, or null (and freed) without one.
template <class T>
T* Linked(T* effect) {
  // Takes over a node just made with new: once linked, the effect layer owns it; otherwise it is
  // freed here and the null leaves the caller's link empty.
  if (LinkEffect(effect)) return effect;
  delete effect;
  return nullptr;
}

}  // namespace

// Makes an endless board at the place the body point has now. Nothing here ties it to the point;
// SpawnAuras moves it from then on where a rule does so.
KNEffectBillBoard* KNHuman::AddBillboard(int texture, float sizeX, float sizeY, float sizeZ, int mode, uint32_t colour,
                                int point, int fadeMode) {
  auto* board = CreateEffect<KNEffectBillBoard>(texture, 0, sizeX, sizeY, sizeZ, 0.0f, mode, 80);
  if (board == nullptr) return nullptr;
  board->additiveBlend = 1;
  board->colourCurve = fadeMode;
  board->SetColor(colour);
  const WorldPoint& at = BodyPoints[point];
  board->x = at.x, board->height = at.y, board->z = at.z;
  return board;
}

void KNHuman::BuildClassEffects() {
  // The links go first: these effects have no life to end them, so overwriting a link would leave
  // the old one standing in the layer.
  ReleaseAll(BodyEffectsA);
  ReleaseAll(BodyEffectsB);
  ReleaseAll(BodyEffectsC);
  if (ClassCode == 36 || ClassCode == 37) BuildRingEffects();
  ReleaseAll(ButterflyEffects);
  const LookPart head = LookParts[0];
  const float s = scale;
  if ((ClassCode == 21 && head.Mesh == 10) || (ClassCode == 28 && head.Mesh == 2) ||
      (ClassCode == 25 && ((head.Mesh == 3 && head.Texture == 8) || head.Mesh == 12)))
    BuildButterflies();
  if ((ClassCode == 21 && head.Mesh == 10) || ClassCode == 23 || ClassCode == 34) {
    const uint32_t colour = ClassCode == 34 ? 0xFFFFAAFF : ClassCode == 23 ? 0xFF33FF66 : 0xFFEE8800;
    const int texture = ClassCode == 21 ? 60 : 71;
    for (int i = 0; i < (ClassCode == 23 ? 2 : 1); ++i) BodyEffectsA[i] = AddBillboard(texture, 1, 1, 1, 1, colour, 0);
    // Flag 26 gives the after-images in StepAuras. ClearAffectFlags(true) keeps it for class 34
    // and this look of class 21, so setting it once per build is enough.
    AffectFlag26 = ClassCode == 23 ? 0 : 1;
  }
  if (ClassCode == 29 && head.Mesh == 1) BodyEffectsA[0] = AddBillboard(71, 1, 1, 1, 1, 0xFFFF00FF, 0);
  if (ClassCode == 32 && head.Mesh == 2)
    for (int i = 0; i < 6; ++i) BodyEffectsA[i] = AddBillboard(11, s * 1.2f, s * 1.8f, s * 1.2f, 8, 0xFFAA8800, i);
  if (ClassCode == 16 && head.Mesh == 0 && head.Texture == 1 && FaceItemKind != 4) {
    BodyEffectsB[1] = AddBillboard(101, s * 0.4f, s * 0.4f, s * 0.4f, 8, 0xFF88FFAA, 8);
    BodyEffectsB[2] = AddBillboard(101, s * 0.4f, s * 0.4f, s * 0.4f, 8, 0xFF88FFAA, 9);
  }
  if (ClassCode == 39)
    for (int i = 0; i < 4; ++i) BodyEffectsA[i] = AddBillboard(i < 2 ? 56 : 101, s, s, s, i < 2 ? 1 : 8, 0xFFFF5500, 0);
  if (ClassCode == 38 && Side > 0 && !BodyEffectsA[1]) {
    static constexpr float kX[] = {0.2f, 0.8f, 0.6f, 0.6f, 0.8f, 0.8f}, kY[] = {0.3f, 1.0f, 0.8f, 0.8f, 1.0f, 1.0f};
    static constexpr int kPoints[] = {9, 1, 6, 7, 2, 3};
    const uint32_t colour = LookParts[7].Mesh == 930 ? 0xFF008855 : 0xFF005588;
    for (int i = 0; i < 6; ++i)
      BodyEffectsA[i + 1] = AddBillboard(123, s * kX[i], s * kY[i], s * kX[i], 1, colour, kPoints[i], 2);
  }
  // The zone is tested when the skin is built, so a change to zone type 2 shows nothing here until
  // the next build.
  if (ClassCode == 33 && head.Mesh == 1 && g_ZoneType == 2 && !BodyEffectsA[0])
    for (int i = 0; i < kBodyEffectLinks; ++i) BodyEffectsA[i] = AddBillboard(101, s * 2, s * 3, s * 2, 8, 0xFFFF5500, i, 2);
}

void KNHuman::BuildRingEffects() {
  // v picks the colour and the set of links. The class gives 0 or 3, but either of the two look
  // values replaces it, so class 37 with mesh 10 ends as 2.
  int v = ClassCode == 36 ? 0 : 3;
  if (LookParts[1].Mesh == 11) v = 1;
  if (LookParts[1].Mesh == 10) v = 2;
  if (v == 2 && LookParts[7].Mesh != 930) {
    static constexpr int kKinds[] = {3, 6, 4, 7, 5, 6, 7};
    for (int i = 0; i < kBodyEffectLinks; ++i)
      BodyEffectsC[i] = Linked(new KNEffectMeshRotate(x, height + 0.8f + 0.2f * static_cast<float>(i), z, kKinds[i],
                                                      this, 150 * i, 0));
  }
  static constexpr float kX[] = {0.2f, 0.8f, 0.2f, 0.6f, 0.8f, 0.6f, 0.8f};
  static constexpr float kY[] = {0.3f, 1.0f, 0.3f, 0.8f, 1.0f, 0.8f, 1.0f};
  static constexpr int kPoints[] = {8, 9, 1, 6, 7, 2, 3};
  static constexpr uint32_t kColours[] = {0xFF005555, 0xFF885500, 0xFF550000, 0xFF005500};
  const float s = scale;
  for (int i = 0; i < kBodyEffectLinks; ++i) {
    // Skipped links stay empty. Variants 0 and 3 fill links 0 to 4, variant 1 fills 0, 1, 3 and 4,
    // and variant 2 fills all but link 2.
    if ((i == 2 && (v == 1 || v == 2)) || (i >= 5 && v != 2)) continue;
    BodyEffectsA[i] = AddBillboard(101, s * kX[i], s * kY[i], s * kX[i], 8, kColours[v], kPoints[i]);
  }
}

void KNHuman::BuildButterflies() {
  for (int i = 0; i < 4; ++i) {
    const auto f = static_cast<float>(i);
    auto* fly = new KNButterFly(6, 3, this);
    fly->InitObject();
    fly->SetAngleAlias(0, f * kPi / 6, 0);
    fly->SetPositionAlias(x + 0.2f * f, height + 1.5f + 0.2f * f, z + 0.2f * f);
    // Both halvings scale what the butterfly already holds, so they stay after InitObject.
    fly->swingRadius *= 0.5f;
    fly->bobAmplitude *= 0.5f;
    // Rates of 8, 9, 10 and 11 keep the four from moving in step.
    fly->waveRate = 8.0f + f;
    ButterflyEffects[i] = Linked(fly);
  }
}

void KNHuman::MakeShieldPulses() {
  // Releasing comes before the class test, so a character that changes to a class above 8 loses
  // its shields. StepPulses, StepAuras and AuraLargeBody accept the empty links.
  ReleaseAll(ShieldEffects);
  if (ClassCode > 8) return;
  static constexpr int kModes[] = {2, 3, 1, 0, 4};
  KNSkillMagicShield* shields[5];
  for (int i = 0; i < 5; ++i) shields[i] = new KNSkillMagicShield(kModes[i], this, x, height, z);
  // The order decides how the shields join the effect layer and not which slot they get: shield i
  // goes to link i.
  for (int i : {2, 3, 4, 0, 1}) ShieldEffects[i] = Linked(shields[i]);
}
