/*
 * Stretches a ribbon billboard from start to end over growTime, then fades it over fadeTime by
 * narrowing it or dimming its colour. FrameMove creates the ribbon when it is due, sets its shape
 * from the elapsed time on each update, and calls Finish when both times are over. Finish hands
 * the ribbon over to its own lifetime and ends the beam.
 */
#include "game/effects/sequences/FxBeam.h"

#include <cmath>

#include "game/effects/EffectDraw.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"

namespace {

constexpr int32_t kBeamTexture = 410;
constexpr int32_t kRibbonAfterglow = 200;  // ms the ribbon outlives the beam

}  // namespace

// The ribbon begins with no length, both ends at the start point. If creation fails, the pointer
// stays null and the next update tries again.
void FxBeam::CreateRibbon() {
  ribbon = CreateEffect<KNEffectBillBoard3>(start[0], start[1], start[2], start[0], start[1], start[2], kBeamTexture,
                                            colour | 0xFF000000u, 0u, halfWidth, halfWidth);
  if (ribbon == nullptr) return;
  ribbon->additiveBlend = 1;
  ribbon->fade = 0;
}

int FxBeam::FrameMove(uint32_t) {
  if (finished != 0) return 1;
  const auto elapsed = static_cast<int32_t>(EffectClock() - startTime);
  if (elapsed < 0) return 1;
  if (ribbon == nullptr) CreateRibbon();
  // Tested before the null check below, so a beam that never got its ribbon still ends.
  if (elapsed >= growTime + fadeTime) {
    Finish();
    return 1;
  }
  if (ribbon == nullptr) return 1;
  if (elapsed < growTime) {
    const float k = static_cast<float>(elapsed) / static_cast<float>(growTime);
    ribbon->SetEndpoints(start[0], start[1], start[2], start[0] + (end[0] - start[0]) * k,
                         start[1] + (end[1] - start[1]) * k, start[2] + (end[2] - start[2]) * k);
    return 1;
  }
  // Runs from 0 towards 1: growTime 125 and fadeTime 260 at 255 ms give 0.5, which means half the
  // width, or about 0.71 of the colour and an alpha of 180.
  const float t = static_cast<float>(elapsed - growTime) / static_cast<float>(fadeTime);
  if (colourFade != 0) {
    const float c = std::cos(t * kEffectPi / 2);
    ribbon->SetColor(PackArgb(static_cast<int>(255 * c), static_cast<int>(static_cast<float>((colour >> 16) & 0xFF) * c),
                              static_cast<int>(static_cast<float>((colour >> 8) & 0xFF) * c),
                              static_cast<int>(static_cast<float>(colour & 0xFF) * c)));
  } else {
    ribbon->halfWidth = (1 - t) * halfWidth;
  }
  // The last growing update usually stops short of the target, so the full length is set here.
  ribbon->SetEndpoints(start[0], start[1], start[2], end[0], end[1], end[2]);
  return 1;
}

// The life counts from the ribbon's own start, so its age so far is added to the afterglow: a
// ribbon 385 ms old gets 585. The pointer is dropped because the ribbon may now end at any time
// without the beam.
void FxBeam::Finish() {
  if (ribbon != nullptr) {
    ribbon->halfWidth = 0;
    ribbon->SetEndpoints(start[0], start[1], start[2], end[0], end[1], end[2]);
    // From now on the ribbon ends by its own life.
    ribbon->life = EffectClock() - ribbon->start + kRibbonAfterglow;
    ribbon = nullptr;
  }
  finished = 1;
  EndEffect(this);
}
