/*
 * Starts one effect sequence at a point of the current scene, or silently does nothing when it
 * cannot. The definition must be a valid index into g_FxSequenceDefs.
 */
#include "game/characters/HumanSequences.h"

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/FxSequence.h"

void StartHumanSequence(int32_t definition, const float at[3], float facingX, float facingZ) {
  constexpr int32_t kStepMs = 125;
  const KNScene* current = g_CurrentScene;
  // The null test comes first because EffectGroup is read through that pointer.
  if (current == nullptr || current->EffectGroup == nullptr || g_FxSequenceCount >= kMaxLiveFxSequences) return;
  CreateEffect<FxSequence>(&g_FxSequenceDefs[definition], D3DXVECTOR3(at[0], at[1], at[2]), 0, kFxNoWindowEnd, 0, 0, 0,
                           kStepMs, 1.0f, facingX, facingZ);
}
