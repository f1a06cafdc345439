// The colour curves and motion paths of the first billboard kind, applied each update
// from the progress t (age / life) and the server clock.
#include <cmath>
#include <cstdint>

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"

// Scales the stored channels, not the present vertex colours, so repeated calls do not darken the
// quad further.
void KNEffectBillBoard::ApplyColourCurve(uint32_t now) {
  const float t = progress;
  float f = 1;
  bool alphaOnly = false;
  switch (colourCurve) {
    case 1: f = std::sin(kEffectPi * t); break;
    case 2: {
      const float p = static_cast<float>((InstancePhase(this, 100) * 200 + now) % 3000);
      // The absolute sine peaks twice in 3000 ms, and pulseFloor is its lowest value: a floor of
      // 0.8 keeps the factor between 0.8 and 1.
      f = std::fabs(std::sin(2 * kEffectPi * p / 3000)) * (1 - pulseFloor) + pulseFloor;
      break;
    }
    case 3: f = std::sin(kEffectPi * t), alphaOnly = true; break;
    // A quick rise and a slow fall of the alpha: t = 0.3 gives about 1, t = 0.65 about 0.5 and t =
    // 1 nearly 0.
    case 4: f = t < 0.3f ? t * 3.33f : 1 - (t - 0.3f) * 1.428f, alphaOnly = true; break;
    case 5: f = 1 - (1 - t) * (1 - t); break;
    default: return;  // 0 and unknown curves keep the colours as set
  }
  const uint32_t colour = ScaleArgb(channels, f, alphaOnly);
  for (EffectVertex& v : vertices) v.colour = colour;
}

// Most paths are computed from motionBase, so the creator must fill it after placing the billboard
// or the first update moves it elsewhere. Modes 10 and 16 instead add to the current position, and
// 14 and 15 set just the angle that BuildWorld uses.
void KNEffectBillBoard::ApplyMotion(uint32_t now, uint32_t age) {
  const float* b = motionBase;
  const float r = motionRadius, h = motionHeight, k = motionFrequency, t = progress;
  const float* v = motionVelocity;
  // With a frequency of 1, turn covers half a circle over the life and wave covers three full
  // ones.
  const float turn = kEffectPi * k * t, wave = 6 * kEffectPi * k * t;
  auto circle = [&](uint32_t phase) {  // modes 10 and 16 add a small circling to the place
    const float a = 2 * kEffectPi * static_cast<float>(phase % 2000) / 2000;
    x += r * std::sin(a), z += r * std::cos(a), height += h * std::cos(a);
  };
  switch (motionMode) {
    case 1: height = b[1] + h * t; break;
    case 2: height = b[1] + h * t, x = b[0] + r * std::sin(turn); break;
    case 3: height = b[1] + h * t, x = b[0] + r * std::sin(turn), z = b[2] + r * std::cos(turn); break;
    case 4: height = b[1] + h * t, x = b[0] + r * std::sin(turn), z = b[2] + r * t; break;
    case 5: height = b[1] + h * t, x = b[0] + r * t, z = b[2] + r * std::sin(turn); break;
    case 6: height = b[1] + h * std::sin(wave), x = b[0] + r * t, z = b[2] + r * std::sin(turn); break;
    case 7: height = b[1] + h * std::cos(wave), x = b[0] + r * std::cos(turn), z = b[2] + r * t; break;
    case 8:
      height = b[1] + h * std::cos(wave), x = b[0] + r * t * std::cos(turn), z = b[2] + r * t * std::sin(turn);
      break;
    case 9: {
      // Towards the followed object; once it is gone the billboard stays where it is.
      float ox = 0, oh = 0, oz = 0;
      if (Target == nullptr || !FollowedPosition(Target, &ox, &oh, &oz)) break;
      const float u = 1 - t;
      // Blends from the base to a point one unit above the object's present position, so the path
      // bends as the object moves: at t = 0.25 it is three quarters base and one quarter target.
      x = u * b[0] + t * ox, height = u * b[1] + t * (oh + 1), z = u * b[2] + t * oz;
      if (attachedShade != nullptr) attachedShade->SetPosition(x, z);
      break;
    }
    case 10: circle(now); break;
    case 11: x = b[0] + r * t, height = b[1] + h * t; break;
    case 12: x = b[0] + r * t, height = b[1] + h * t, z = b[2] + r * t; break;
    case 13: {
      // Shoots out during the first fifth of the life, reaching nearly 2 lengths of the velocity
      // vector, then creeps from 2.06 to 2.3 lengths by the end.
      const float burst = t < 0.2f ? 10 * t : 0;
      const float drift = t < 0.2f ? 0 : 0.3f * t;
      const float lead = t < 0.2f ? 0 : 2;
      x = b[0] + (burst + lead + drift) * v[0];
      height = b[1] + (burst + lead + drift) * v[1];
      z = b[2] + (burst + lead + drift) * v[2];
      break;
    }
    case 14: axisAngle = 0.1f * kEffectPi * t; break;
    case 15: axisAngle = -0.1f * kEffectPi * t; break;
    // Circles by its own age, whereas mode 10 uses the clock and so keeps billboards in step with
    // one another.
    case 16: circle(age); break;
    case 17: x = b[0] + 5 * t * v[0], height = b[1] + 5 * t * v[1], z = b[2] + 5 * t * v[2]; break;
    default: break;
  }
}
