/*
 * Sets the node's tag to -1; both steps just return 0.
 */
#include "game/effects/bursts/KNEffectFireWork.h"

KNEffectFireWork::KNEffectFireWork(const float*, int) { Tag = -1; }

int KNEffectFireWork::FrameMove(uint32_t) { return 0; }

int KNEffectFireWork::Render() { return 0; }
