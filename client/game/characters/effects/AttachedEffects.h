#pragma once
// Small steps the attached-effect pass and the skill visuals share: disabling a kept
// effect, placing one, and the orbit colours.
#include <cstdint>
#include <type_traits>

#include "game/effects/EffectLink.h"
#include "game/effects/KNEffect.h"
#include "game/world/KNObject.h"

// The five colours of the orbiting meshes (the pass uses the first two, skill 76 all five).
inline constexpr uint32_t kOrbitColours[5] = {0xFF99BBFF, 0xFF00FFAA, 0xFFFFAA00, 0xFF880088, 0xFFCC8888};

// Disables a kept effect: an effect is no longer enabled, a world object that lives as an
// effect is hidden (its own view test recomputes `visible` every frame). Either stays so
// until it is released and made anew.
template <class T>
void Disable(const EffectLink<T>& link) {
  T* node = link.get();
  if (node == nullptr) return;
  if constexpr (std::is_base_of_v<KNEffect, T>)
    node->enabled = 0;
  else
    node->hidden = 1;
}

template <class T, size_t N>
void DisableAll(const EffectLink<T> (&links)[N]) {
  for (const EffectLink<T>& link : links) Disable(link);
}

template <class T, size_t N>
void ReleaseAll(EffectLink<T> (&links)[N]) {
  for (EffectLink<T>& link : links) ReleaseKept(link);
}

inline void PlaceEffect(KNEffect& effect, float px, float pheight, float pz) {
  effect.x = px, effect.height = pheight, effect.z = pz;
}
