#pragma once
// An effect sequence a character record starts at a point: the whole timeline, endless,
// in steps of 125 ms, only while the scene has an effect layer with room for another
// sequence.
#include <cstdint>

void StartHumanSequence(int32_t definition, const float at[3], float facingX, float facingZ);
