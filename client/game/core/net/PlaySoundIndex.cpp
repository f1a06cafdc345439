/*
 * Plays sounds by number through g_SoundManager; an index for which GetSound returns null is
 * skipped silently.
 */
#include "game/core/net/PlaySoundIndex.h"

#include "game/core/sound/SoundManager.h"

void PlaySoundIndex(int index) {
  if (!g_SoundManager) return;
  if (CSound* sound = g_SoundManager->GetSound(index)) sound->Play(0);
}

void PlaySoundIndexIfIdle(int index) {
  if (!g_SoundManager) return;
  CSound* sound = g_SoundManager->GetSound(index);
  if (sound && !sound->IsPlaying()) sound->Play(0);
}
