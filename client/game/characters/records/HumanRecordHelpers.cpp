/*
 * Gives record handlers access to the clock, the scene's controls, the camera target and effect
 * sequences through the global managers. Each helper checks those globals itself and falls back to
 * 0, null, false or doing nothing, so handlers can call them while no scene is up.
 */
#include "game/characters/records/HumanRecordHelpers.h"

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/ui/SControlContainer.h"
#include "game/world/KNCamera.h"

uint32_t ServerNow() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

SControl* CurrentSceneControl(uint32_t id) {
  const KNScene* current = g_CurrentScene;
  return current != nullptr && current->ControlContainer != nullptr ? current->ControlContainer->FindControl(id)
                                                                      : nullptr;
}

// Compares the camera's target by address; without an object manager or camera the answer is
// false, so callers play no sound.
bool IsFollowedByCamera(const KNHuman* human) {
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  return camera != nullptr && camera->GetTarget() == human;
}

// The definition indexes the sequence table directly and must be a valid entry. At the limit of
// live sequences the new one is dropped, not queued.
void StartHumanSequence(int32_t definition, const float at[3], float facingX, float facingZ) {
  constexpr int32_t kStepMs = 125;
  const KNScene* current = g_CurrentScene;
  if (current == nullptr || current->EffectGroup == nullptr || g_FxSequenceCount >= kMaxLiveFxSequences) return;
  CreateEffect<FxSequence>(&g_FxSequenceDefs[definition], D3DXVECTOR3(at[0], at[1], at[2]), 0, kFxNoWindowEnd, 0, 0, 0,
                           kStepMs, 1.0f, facingX, facingZ);
}
