/*
 * Turns a character's skin type, mount state, item classes and hand kinds into a stance number and
 * two trail flags. ChooseStance picks one row function by skin type, with types 0 and 1 sharing
 * the mounted one, and that function tests its rows from the top until one matches. The order of
 * the rows is therefore part of the rules: moving a general row above a special one changes the
 * result. Nothing is stored here, so the caller passes in the present stance for the rows that
 * keep it.
 */
#include "game/characters/look/WeaponStance.h"

#include <initializer_list>

namespace {

bool OneOf(int v, std::initializer_list<int> list) {
  for (int x : list)
    if (x == v) return true;
  return false;
}

// The braces fill stance, left trail and right trail in that order.
StanceChoice Left(int stance) { return {stance, 1, 0}; }
StanceChoice NoTrail(int stance) { return {stance, 0, 0}; }
StanceChoice Both(int stance) { return {stance, 1, 1}; }

// Two-weapon rows: both trails in stance 4 for a hand kind of 196, else the stance stays.
StanceChoice Paired(const StanceInput& in) { return in.rightHand == 196 ? Both(4) : NoTrail(in.current); }

StanceChoice SkinZeroOnFoot(const StanceInput& in) {
  const int lc = in.leftClass;
  const bool fine = in.leftHand == 64;
  if (lc == 0 && in.rightHand == 128) return NoTrail(2);
  // Comes before the class rows: left class 1 with both hands of kind 192 must give stance 4 with
  // both trails, where the class 1 row would go through Paired and keep the old stance.
  if (in.leftHand == 192 && in.rightHand == 192) return Both(4);
  // With left class 1, an empty right hand or kind 128 gives stance 1. A right item with a class
  // and kind 196 gives stance 4 with both trails.
  if (OneOf(lc, {1, 11, 31, 61})) return in.rightClass != 0 && in.rightHand != 128 ? Paired(in) : Left(1);
  if (OneOf(lc, {2, 12, 62})) {
    // Tested before the right class, because an item of kind 128 may have a class too and would
    // then be taken for a second weapon.
    if (in.rightHand == 128) return Left(3);
    return in.rightClass != 0 ? Paired(in) : Left(5);
  }
  if (OneOf(lc, {3, 63})) return Left(6);
  if (lc == 13 && fine) return Left(7);
  if (lc >= 21 && lc <= 23 && fine) return Left(8);
  if (OneOf(lc, {32, 33})) return Left(5);
  if (lc == 41) return Both(0);
  if (lc == 101) return Left(3);
  if (OneOf(lc, {102, 103}) && fine) return Left(10);
  if (lc == 104 && fine) return Left(9);
  return NoTrail(0);
}

StanceChoice HumanMounted(const StanceInput& in) {
  const int lc = in.leftClass;
  if (lc == 0 && in.rightHand == 128) return NoTrail(3);
  if (in.leftHand == 192 && in.rightHand == 192) return Both(2);
  // The stance is 1 in each case; a second weapon in the right hand only takes the left trail
  // away.
  if (OneOf(lc, {1, 2, 11, 12, 31, 61, 62})) return {1, in.rightClass == 0 || in.rightHand == 128 ? 1 : 0, 0};
  if (OneOf(lc, {3, 13, 21, 22, 23, 32, 33, 63}) && in.leftHand == 64) return Left(4);
  if (lc == 41) return Both(0);
  if (lc == 101) return Left(5);
  if (OneOf(lc, {102, 103}) && in.leftHand == 64) return Left(1);
  return NoTrail(0);
}

StanceChoice SkinOneOnFoot(const StanceInput& in) {
  const int lc = in.leftClass;
  const bool fine = in.leftHand == 64;
  if (lc == 0 && in.rightHand == 128) return NoTrail(2);
  if (in.leftHand == 192 && in.rightHand == 192) return Both(4);
  if (OneOf(lc, {1, 2, 11, 12, 31, 61, 62})) {
    if (in.rightClass == 0) return Left(1);
    return in.rightHand == 128 ? Left(3) : Paired(in);
  }
  if (OneOf(lc, {3, 63})) return Left(10);
  if (lc == 13) return Left(7);
  if (lc >= 21 && lc <= 23) return Left(5);
  if (OneOf(lc, {32, 33}) && fine) return Left(9);
  if (lc == 41) return Both(0);
  if (lc == 101 && fine) return Left(6);
  if (OneOf(lc, {102, 103}) && fine) return Left(3);
  return NoTrail(0);
}

// The last row of skin types 2 and 4: a left item of another class still draws a trail.
StanceChoice OtherClass(const StanceInput& in) { return {0, in.leftHand != 0 ? 1 : 0, 0}; }

StanceChoice SkinTwo(const StanceInput& in) {
  const int lc = in.leftClass;
  if (in.mounted) {
    if (OneOf(lc, {1, 11, 12, 13, 31, 32, 33})) return Left(5);
    if (lc == 101) return NoTrail(1);
    return OtherClass(in);
  }
  if (lc == 101) return NoTrail(1);
  if (lc == 12) return Left(2);
  // Stands above the class rows on purpose: class 13 with right hand kind 128 takes stance 5, not
  // 3. Classes 101 and 12 have already returned.
  if (in.rightHand == 128) return Left(5);
  if (OneOf(lc, {1, 11})) return Left(5);
  if (OneOf(lc, {13, 21})) return Left(3);
  if (lc >= 31 && lc <= 33) return Left(4);
  return OtherClass(in);
}

// The head mesh decides here, not the items: on foot, mesh 0 gives stance 0, mesh 1 gives stance 1
// and others keep the present one. No trail is drawn in any case.
StanceChoice SkinThree(const StanceInput& in) {
  if (in.mounted || in.headMesh == 0) return NoTrail(0);
  return NoTrail(in.headMesh == 1 ? 1 : in.current);
}

StanceChoice SkinFour(const StanceInput& in) {
  const int lc = in.leftClass;
  if (OneOf(lc, {1, 11, 61})) return Left(1);
  if (lc == 13 || (lc >= 21 && lc <= 23)) return Left(2);
  if (OneOf(lc, {102, 103})) return NoTrail(3);
  return OtherClass(in);
}

}  // namespace

StanceChoice ChooseStance(const StanceInput& in) {
  switch (in.skinType) {
    case 0: return in.mounted ? HumanMounted(in) : SkinZeroOnFoot(in);
    case 1: return in.mounted ? HumanMounted(in) : SkinOneOnFoot(in);
    case 2: return SkinTwo(in);
    case 3: return SkinThree(in);
    case 4: return SkinFour(in);
    // A skin type without rows keeps its stance but loses both trails.
    default: return NoTrail(in.current);
  }
}
