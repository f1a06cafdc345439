#pragma once
// Numbered sound effects from anywhere; both do nothing while there is no sound manager.

// Starts the sound once.
void PlaySoundIndex(int index);
// Starts the sound once, only when no copy of it is sounding.
void PlaySoundIndexIfIdle(int index);
