// The character's round ground shadow.
#include "game/characters/KNHuman.h"
#include "game/characters/effects/HumanDecalTables.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/decals/KNShade.h"
#include "game/windows/options/OptionGlobals.h"

void KNHuman::UpdateShadow() {
  // Done before any check, so a call with shadows turned off, or for a look that has none, leaves
  // the character without a shadow.
  ReleaseShadow();
  if (g_ShadowLevel < 1 || g_CurrentScene == nullptr || g_CurrentScene->EffectGroup == nullptr) return;
  // Skin type, mount and helm are read only here, so a change in them shows after the next call.
  const ShadowLook look = ShadowOf(skinType, Mounted > 0, LookParts[1].Mesh);
  if (look.gridCells == 0) return;
  auto* shade = CreateEffect<KNShade>(look.gridCells, look.texture, scale);
  if (shade == nullptr) return;
  shade->shadow = 1;
  shade->caster = this;
  shade->SetPosition(0, 0);
  GroundShadow = shade;
  shadowLink_ = shade;
}
