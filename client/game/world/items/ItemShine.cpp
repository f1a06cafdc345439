/*
 * Works out how a ground item is drawn: the shine texture and stage operations from badge and
 * refinement, the model's pitch and lift, and the texture variant. The functions are independent
 * table lookups that keep no state.
 */
#include "game/world/items/ItemShine.h"

#include "platform/d3d9/D3D9Types.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

ItemShine ItemShineFor(int32_t badge, int32_t refine, bool limited) {
  static constexpr int32_t kBadgeBases[4] = {153, 166, 246, 260};  // badges 5..8 and 9..12
  static constexpr int32_t kMarkBases[10] = {275, 288, 301, 314, 327, 340, 353, 366, 425, 392};  // 116..125
  ItemShine s;
  s.stage0 = D3DTOP_MODULATE;
  // A limited device gets plain ADD, and the branches below skip their stage 0 upgrades for it.
  s.stage1 = limited ? D3DTOP_ADD : D3DTOP_ADDSMOOTH;
  if (badge == 4) {
    s.texture = 179 + refine;
    s.stage1 = D3DTOP_MODULATE;
    if (!limited) s.stage0 = D3DTOP_MODULATE2X;
  } else if (In(badge, 5, 12)) {
    // Badges 9..12 reuse the textures of 5..8: badge 10 at refine 3 gives index 1, so 166 + 3 =
    // 169.
    s.texture = kBadgeBases[(badge - 5) % 4] + refine;
    if (!limited && badge >= 9) s.stage0 = D3DTOP_MODULATE2X;
  } else if (In(badge, 116, 125) && refine >= 1) {
    // Refinement counts from 1 here: badge 118 at refine 5 gives 301 + 5 - 1 = 305. At refine 0
    // the badge falls to the last branch instead.
    s.texture = kMarkBases[badge - 116] + refine - 1;
    if (!limited) {
      s.stage0 = D3DTOP_DOTPRODUCT3;
      s.dotWithDiffuse = true;
      s.stage1 = badge == 120 ? D3DTOP_MODULATE : badge == 119 ? D3DTOP_ADDSIGNED : D3DTOP_MODULATE4X;
    }
  } else {
    s.texture = 233 + refine;
    if (!limited && refine >= 7) s.stage0 = D3DTOP_MODULATE2X;
  }
  return s;
}

// The grade sets a first pitch, then the first matching mesh or number row may replace it, so row
// order matters where ranges overlap.
ItemPose ItemPoseFor(int32_t n, int32_t grade, int32_t listMesh, int32_t type) {
  ItemPose pose{kPi / 2, 0};
  if (grade == 4 || grade == 5 || grade == 1 || grade == 2) pose.pitch = 0;
  if (listMesh == 45) {
    pose.pitch = 0;
  } else if (n == 419 || n == 420 || n == 747 || n == 1727 || In(n, 1733, 1736)) {
    pose.pitch = 0;
  } else if (In(n, 1701, 1712) || In(n, 5110, 5133) || In(n, 3197, 3199) || n == 4013 || n == 5137) {
    pose = {-kPi / 2, 0};
  } else if (n == 1752 || In(n, 1760, 1763)) {
    pose = {0, 0.1f};
  } else if (In(n, 1744, 1751) || In(n, 2300, 2329)) {
    pose = {0, 0.3f};
  } else if (In(n, 2330, 2449) || In(n, 2960, 2999)) {
    pose.pitch = 0;
  } else if (n == 3443 || n == 3444 || n == 5135) {
    pose = {0, -0.13f};
  } else if (In(n, 3140, 3550) || In(n, 3980, 3999) || In(n, 4106, 4109)) {
    pose.pitch = 0;
  } else if (n == 5338) {
    pose = {0, -0.15f};
  } else if (n == 5134) {
    pose = {0, -0.1f};
  }
  // Applied last so it overrides every row's pitch, while the lift a row chose is kept.
  if (type == 405 || type == 1607) pose.pitch = 0;
  return pose;
}

// Closes the gaps in mesh 27's variants: 6..9 become 5..8, 11..17 become 9..15, 19 becomes 16, and
// 21 and 22 become 17 and 18. Other values pass unchanged.
int32_t ItemTextureVariant(int32_t listMesh, int32_t v) {
  if (listMesh != 27) return v;
  if (In(v, 6, 9)) return v - 1;
  if (In(v, 11, 17)) return v - 2;
  if (v == 19) return 16;
  if (v == 21 || v == 22) return v - 4;
  return v;
}
