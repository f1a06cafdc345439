// The look of an attacker's two weapon trails for an attack: players by the skill, other
// characters by the music (the kind of place) of the field.
#include "game/characters/KNHuman.h"
#include "game/core/sound/MusicStream.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/field/KNFieldScene.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

constexpr int32_t kTrailBase = 216, kDarkTrail = 221;

// The trail of each skill 0..103, added to the base texture (skills 104..127 add 0).
constexpr uint8_t kSkillTrails[104] = {
    1, 5, 3, 5, 1, 5, 5, 5, 4, 0, 5, 0, 0, 5, 5, 5, 2, 2, 4, 1, 3, 2, 4, 5, 1, 5, 3, 1, 5, 5, 5, 5, 3, 1, 1,
    3, 1, 0, 0, 5, 2, 0, 5, 1, 1, 5, 1, 5, 0, 0, 1, 1, 0, 1, 5, 5, 1, 0, 3, 0, 0, 0, 5, 5, 2, 5, 2, 5, 0, 5,
    5, 5, 0, 2, 1, 0, 2, 1, 5, 5, 5, 2, 3, 2, 3, 5, 5, 5, 0, 5, 1, 2, 5, 5, 5, 5, 1, 5, 5, 5, 5, 0, 0, 0};

// A monster's trail: -1 when the music leaves it as it is.
int32_t MonsterTrail(int32_t music, int16_t classWord) {
  switch (music) {
    case 2: return 222;
    case 4: return 223;
    case 5: case 7: return classWord == 287 ? 226 : classWord == 283 ? 227 : 224;
    case 9: return classWord == 175 ? 228 : 225;
    case 3: case 6: case 8: return kDarkTrail;
    default: return -1;
  }
}

}  // namespace

void KNFieldScene::SetWeaponTrail(KNHuman* attacker, uint8_t skill) {
  if (attacker == nullptr || attacker->skinMesh == nullptr) return;
  const bool player = attacker->Id >= 1 && attacker->Id <= 999;
  int32_t texture;
  if (player) {
    texture = static_cast<int8_t>(skill) < 0 ? kDarkTrail : kTrailBase + (skill < 104 ? kSkillTrails[skill] : 0);
  } else {
    texture = MonsterTrail(g_MusicState, attacker->FaceItem);
    if (texture < 0) return;
  }
  for (KNEffectSWSwing* trail : {attacker->skinMesh->rightTrail, attacker->skinMesh->leftTrail}) {
    if (trail == nullptr) continue;
    trail->texture = texture;
    if (player) trail->suppressFlag = skill == 75 ? 1 : 0;
  }
}
