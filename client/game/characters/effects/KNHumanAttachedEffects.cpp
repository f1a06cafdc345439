// The attached-effect pass: the effects that belong to one character kept in step with
// its state every frame. A suppressed or invisible character shows none of them; the
// player's "hide skill effects" switches hide a subset once; then the pending skill
// impact plays, the state rules make, move and release their effects, and the signature
// visual runs. The character only keeps links: the effect layer owns and ends the effects.
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/scenery/KNButterFly.h"

namespace {

// Runs `clear` on each of the body model's weapon trails that exists.
template <class F>
void ForEachTrail(KNSkinMesh* body, F clear) {
  if (body == nullptr) return;
  for (KNEffectSWSwing* trail : {body->rightTrail, body->leftTrail})
    if (trail != nullptr) clear(*trail);
}

}  // namespace

float KNHuman::HeadHeight() const { return SkinSizeOf(skinType).Height * scale; }

void KNHuman::UpdateAttachedEffects(uint32_t now) {
  if (RemovedTime != 0) return;
  // An invisible stranger shows nothing; the invisible local player sees its own stealth
  // marker (the marker's rule would otherwise never run).
  const bool unseen = Invisible == 1 && !IsLocalPlayer();
  if (unseen) ReleaseKept(CompanionEffect);
  if (Concealed != 0 || unseen) {
    HideAllAttached();
    return;
  }
  if (g_HideSkillEffects == 1 || g_HideSkillEffects2 == 1) HideSkillSubset();
  PlayPendingSkill(now);
  StepPulses(now);
  StepOrbitMeshes(now);
  StepAuras(now);
  StepStealthMarker();
  if (ClassCode == 8 && AffectFlag31 != 1 && BodyEffectsA[0]) ReleaseAll(BodyEffectsA);
  StepHeadMarks();
  StepHoverModel();
  StepHeadMesh();
  StepOrbitEffects(now);
  StepCompanion();
  StepAfterimages(now);
  StepSignatureFx(now);
}

void KNHuman::HideAllAttached() {
  DisableAll(ShieldEffects);
  for (const EffectLink<KNEffect>* link : {&AuxEffectA, &AuxEffectB, &AuxEffectC}) Disable(*link);
  for (const EffectLink<KNEffectBillBoard2>* link : {&HaloEffect, &Affect57AuraA, &Affect57AuraB, &Affect58Aura,
                                                     &StealthMarker})
    Disable(*link);
  DisableAll(HeadMarks);
  DisableAll(StatusEffects);
  Disable(HeadMeshEffect);
  for (const EffectLink<KNEffectMeshRotate>& orbit : OrbitEffects) {
    Disable(orbit);
    if (orbit) Disable(orbit->glow);
  }
  DisableAll(BodyEffectsA);
  DisableAll(BodyEffectsB);
  DisableAll(BodyEffectsC);
  DisableAll(OrbitMeshes);
  Disable(HoverModelEffect);
  Disable(CompanionEffect);
  DisableAll(ButterflyEffects);
  ForEachTrail(skinMesh, [](KNEffectSWSwing& trail) {
    trail.fireAuraFlag = trail.sparkleFlag = trail.redGlowFlag = trail.dripFlag = trail.violetFlag = 0;
    trail.smokeFlag = trail.auraKind = 0;
  });
}

void KNHuman::HideSkillSubset() {
  for (const EffectLink<KNEffectBillBoard2>* link : {&HaloEffect, &Affect57AuraA, &Affect57AuraB, &Affect58Aura})
    Disable(*link);
  for (int i : {0, 1, 3}) Disable(ShieldEffects[i]);
  Disable(HeadMeshEffect);
  for (const EffectLink<KNEffect>* link : {&AuxEffectA, &AuxEffectB, &AuxEffectC, &StatusEffects[2]}) Disable(*link);
  DisableAll(OrbitEffects);
  Disable(HoverModelEffect);
  DisableAll(ButterflyEffects);
  ForEachTrail(skinMesh, [](KNEffectSWSwing& trail) {
    trail.auraKind = trail.smokeFlag = 0;
    trail.violetFlag = trail.dripFlag = 0;
  });
}
