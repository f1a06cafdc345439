/*
 * Scatters a number of small additive billboards around a point and then merely times itself. The
 * constructor does the real work: the kind picks a motion mode for each billboard, which is
 * placed, coloured and linked as an effect in its own right. FrameMove removes this node after its
 * life without touching the billboards.
 */
#include "game/effects/bursts/KNEffectParticle.h"

#include <cmath>

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "platform/Random.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr uint32_t kRandomColours[7] = {0xFFFFFFFF, 0xFFFFAAAA, 0xFFFFFFAA, 0xFFAAFFAA,
                                        0xFFAAAAFF, 0xFFAAFFFF, 0xFFFFAAFF};

// The axis turned about the vertical by 0.7..1 rad, then about itself by a random angle:
// a direction on a cone around the axis.
D3DXVECTOR3 ConeDirection(const D3DXVECTOR3& axis) {
  D3DXMATRIX turn;
  // The tilt is about the vertical, so a vertical axis is left unchanged by both turns and the
  // cone closes to the axis itself.
  D3DXMatrixRotationY(&turn, static_cast<float>(platform::rand() % 300 + 700) * 0.001f);
  D3DXVECTOR3 tilted, around;
  D3DXVec3TransformNormal(&tilted, &axis, &turn);
  D3DXMatrixRotationAxis(&turn, &axis, 2 * kEffectPi * static_cast<float>(platform::rand() % 365) / 365.0f);
  D3DXVec3TransformNormal(&around, &tilted, &turn);
  D3DXVECTOR3 direction;
  D3DXVec3Normalize(&direction, &around);
  return direction;
}

// Gives -3 to +1 steps, so the scatter is not centred on the point.
float Offset(float step) { return static_cast<float>(platform::rand() % 5 - 3) * step; }

}  // namespace

KNEffectParticle::KNEffectParticle(float x_, float y_, float z_, int32_t kind_, int32_t count, float sizeStep,
                                   uint32_t argb, int32_t randomColours, int32_t texture, float spread, int32_t,
                                   float axisX, float axisY, float axisZ, uint32_t lifeMs)
    : start(EffectClock()), life(lifeMs), kind(kind_) {
  x = x_, height = y_, z = z_;
  const D3DXVECTOR3 axis(axisX, axisY, axisZ);
  for (int32_t i = 0; i < count; ++i) {
    const float s = static_cast<float>(i & 1) * sizeStep + 0.1f;
    // The lives are staggered by 300 ms so the billboards do not vanish together; kind 4 replaces
    // this life with lifeMs below.
    auto* b = new KNEffectBillBoard(texture, (kind == 4 ? 1000 : 2000) + 300 * i, s, s, s, 0, 1, 80);
    b->additiveBlend = 1;
    b->motionRadius = static_cast<float>(i % 3) * 0.05f + 0.1f;
    switch (kind) {
      case 0:
      // Alternates between neighbours: kind 0 uses modes 1 and 2, kind 1 uses modes 2 and 3.
      case 1: b->motionMode = kind + (i & 1) + 1; break;
      case 2: b->motionMode = 1, b->motionHeight = -3.0f; break;
      case 3: b->motionMode = 1, b->motionHeight = 3.0f; break;
      case 4: {
        b->colourCurve = 4;
        // Mode 13 moves along motionVelocity, here a unit vector, so the billboard ends about 2.3
        // units from its base.
        b->motionMode = 13;
        b->SetLifeTime(static_cast<int32_t>(lifeMs));
        const D3DXVECTOR3 v = ConeDirection(axis);
        b->motionVelocity[0] = v.x, b->motionVelocity[1] = v.y, b->motionVelocity[2] = v.z;
        break;
      }
      case 5: b->motionMode = 2, b->motionHeight = 5.0f; break;
      default: break;
    }
    // Kind 5 starts all its billboards at the exact point; the others are scattered.
    if (kind == 5) {
      b->x = x, b->height = height, b->z = z;
    } else {
      b->x = x + Offset(0.3f * spread);
      b->height = height + Offset(0.1f);
      b->z = z + Offset(0.3f * spread);
    }
    b->motionBase[0] = b->x, b->motionBase[1] = b->height, b->motionBase[2] = b->z;
    b->SetColor(randomColours != 0 ? kRandomColours[platform::rand() % 7] : argb);
    // If linking fails nothing else holds the billboard, so it is deleted here.
    if (!LinkEffect(b)) delete b;
  }
}

int KNEffectParticle::IsVisible() {
  // A fixed scale for the base visibility rule, set before the call that uses it.
  scale = 5.0f;
  return KNEffect::IsVisible();
}

int KNEffectParticle::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  IsVisible();
  // A life of 0 keeps the node until something else removes it.
  if (life != 0 && static_cast<float>(now - start) / static_cast<float>(life) > 1) MarkRemoved(this);
  return 1;
}
