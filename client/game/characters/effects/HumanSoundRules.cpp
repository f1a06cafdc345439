/*
 * Chooses sound numbers for blows, weapon swings, whooshes and four-legged steps from plain
 * values, without playing anything or keeping state. Blows go through an ordered table of rows,
 * where the first row that matches and has an entry for the motion decides. Swings and whooshes go
 * through ordered tests on weapon kinds, and steps through a grid of step and ground. Since the
 * first match wins in the table and the swing tests, moving a row or a test can change the result.
 */
#include "game/characters/effects/HumanSoundRules.h"

#include <cstddef>
#include <initializer_list>

namespace {

// A cell of the blow table: no entry (the row does not speak for that motion), the
// key-frame sound plus a step, or a fixed sound; `final` keeps the last row away.
struct BlowCell {
  enum Kind : uint8_t { None, Offset, Fixed } kind = None;
  int32_t value = 0;
  bool final = false;
};
// An offset of 0 is still an entry: it keeps the key-frame sound but ends the search, unlike
// kNone, which lets later rows try.
constexpr BlowCell T(int32_t add = 0, bool final = false) { return {BlowCell::Offset, add, final}; }
constexpr BlowCell S(int32_t sound, bool final = false) { return {BlowCell::Fixed, sound, final}; }
constexpr BlowCell kNone{};

struct BlowRow {
  bool (*matches)(const BlowSubject&);
  BlowCell cells[3];  // attack, hit, death
};

// Narrow rows must stand before wide ones: class 33 with look 1 comes before class 33 alone, which
// would otherwise take it.
constexpr BlowRow kBlowRows[] = {
    {[](const BlowSubject& w) { return w.skinType == 2 && w.classCode == 25; }, {T(10), T(10, true), T(10, true)}},
    {[](const BlowSubject& w) { return w.skinType == 2 && w.look == 4; }, {S(226), kNone, kNone}},
    {[](const BlowSubject& w) { return w.skinType == 2 && (w.look == 5 || w.look == 6); }, {S(222), S(223), S(224)}},
    {[](const BlowSubject& w) { return w.skinType == 4 && w.look == 3; }, {T(4), T(4), T(4)}},
    {[](const BlowSubject& w) { return w.skinType == 21 && w.look >= 2; }, {T(171), T(171), T(171)}},
    {[](const BlowSubject& w) { return w.skinType == 3 && w.look == 1; }, {T(4), T(4), T(4)}},
    {[](const BlowSubject& w) { return w.skinType == 20 && (w.look == 4 || w.look == 7) && w.scale < 0.6f; },
     {S(208), S(208), S(209)}},
    {[](const BlowSubject& w) { return w.skinType == 2 && (w.look == 7 || w.look == 9); }, {S(201), S(261), S(262)}},
    {[](const BlowSubject& w) { return w.skinType == 2 && w.look == 8; }, {S(201), S(261), S(263)}},
    {[](const BlowSubject& w) { return w.classCode == 35; }, {T(-89), T(-89, true), T(-89, true)}},
    {[](const BlowSubject& w) { return w.classCode == 34; }, {T(), S(258, true), S(259, true)}},
    {[](const BlowSubject& w) { return w.classCode == 36 || w.classCode == 37; }, {T(), T(), S(264)}},
    {[](const BlowSubject& w) { return w.classCode == 39; }, {T(), T(), S(268)}},
    {[](const BlowSubject& w) { return w.classCode == 30 && w.look == 4; }, {S(265), S(265), S(268)}},
    {[](const BlowSubject& w) { return w.classCode == 33 && w.look == 1; }, {S(265), S(265), S(268)}},
    {[](const BlowSubject& w) { return w.classCode == 33; }, {T(), T(0, true), T(0, true)}},
    {[](const BlowSubject& w) { return w.classCode == 60; }, {T(), S(364, true), S(365, true)}},
};

bool OneOf(int32_t v, std::initializer_list<int32_t> list) {
  for (int32_t x : list)
    if (v == x) return true;
  return false;
}

}  // namespace

int32_t BlowSound(const BlowSubject& who, BlowMotion motion, int32_t keyFrameSound) {
  // The enum value is the column index, so BlowMotion must keep the order of the cells: attack,
  // hit, death.
  const auto column = static_cast<std::size_t>(motion);
  int32_t sound = keyFrameSound;
  bool final = false;
  for (const BlowRow& row : kBlowRows) {
    const BlowCell& cell = row.cells[column];
    // A row without an entry for this motion is passed over even if it matches, so a hit by skin
    // type 2 with look 4 can still be decided by a later class row.
    if (cell.kind == BlowCell::None || !row.matches(who)) continue;
    // With a key-frame sound of 100, T(10) gives 110 and S(226) gives 226 whatever the key-frame
    // sound is.
    sound = cell.kind == BlowCell::Fixed ? cell.value : keyFrameSound + cell.value;
    final = cell.final;
    break;
  }
  // The last rule: the class-4 creature of look 15 has its own cries.
  if (!final && who.classCode == 4 && who.look == 15) {
    if (motion == BlowMotion::Hit) sound = 312;
    if (motion == BlowMotion::Death) sound = 299;
  }
  return sound;
}

int32_t SwingSound(int hand, int32_t motion, bool special, int32_t handKind, int32_t leftKind, bool heavy,
                   int32_t rightHandKind) {
  // Tested before special, so an empty hand stays silent for those characters too. The second hand
  // is also silent for kind 128.
  const bool skipped = (hand == 0 && leftKind == 0) || (hand == 1 && (rightHandKind == 0 || rightHandKind == 128));
  if (skipped) return 0;
  if (special) return 121;
  const bool even = motion % 2 == 0;
  // Odd motions use the given number and even ones the number below it: 122 becomes 121 on motion
  // 4.
  auto evenLower = [even](int32_t sound) { return even ? sound - 1 : sound; };
  switch (handKind) {
    // Only the first hand takes the heavy sound: 125 on odd motions and 124 on even ones, against
    // 122 and 121 otherwise.
    case 1: return evenLower(hand == 0 && heavy ? 125 : 122);
    case 2: return evenLower(125);
    case 3: return evenLower(127);
    default: break;
  }
  // Looks at the swinging hand's own kind, so it goes before the tests on the first hand's weapon.
  if (OneOf(handKind, {11, 12, 31, 32, 61, 62})) return evenLower(129);
  // The remaining kinds sound by the first hand's weapon.
  if (OneOf(leftKind, {13, 33, 63})) return even ? 131 : 132;
  if (leftKind >= 21 && leftKind <= 23) return evenLower(138);
  if (leftKind == 41) return evenLower(136);
  // Negative rather than 0, so the caller can tell this apart from plain silence and leave the
  // swing hand unrecorded.
  if (leftKind == 101) return kKeepSwingHand;
  if (leftKind == 102) return 139;
  if (leftKind == 103 || leftKind == 104) return 140;
  return 121;
}

int32_t WhooshSound(bool special, int32_t kind) {
  if (special) return 27;
  // Kinds 1, 2 and 3 give sounds 21, 22 and 23.
  if (kind >= 1 && kind <= 3) return 20 + kind;
  if (OneOf(kind, {11, 31, 61})) return 25;
  if (OneOf(kind, {12, 32, 62})) return 26;
  if ((kind >= 21 && kind <= 23) || kind == 41) return 28;
  if (kind >= 101 && kind <= 104) return 0;
  // Kinds not listed, 0 among them, share the sound of the special case.
  return 27;
}

int32_t FourLeggedStepSound(uint32_t frame, int groundKind) {
  // Per step of the cycle: ground kinds 1, 8, 82, 83, then any other.
  static constexpr int32_t kSteps[4][5] = {
      {184, 198, 354, 350, 192}, {185, 199, 355, 351, 193}, {196, 180, 356, 352, 194}, {197, 181, 357, 353, 195}};
  // Stays -1 on frames between steps, which makes the function return 0 before the grid is
  // indexed.
  int step = -1;
  if (frame <= 1) step = 0;
  else if (frame == 5 || frame == 6) step = 1;
  else if (frame == 11 || frame == 12) step = 2;
  else if (frame == 13 || frame == 14) step = 3;
  if (step < 0) return 0;
  int column = 4;
  if (groundKind == 1) column = 0;
  else if (groundKind == 8) column = 1;
  else if (groundKind == 82) column = 2;
  else if (groundKind == 83) column = 3;
  // Frame 6 on ground kind 8 is step 1, column 1, which gives sound 199.
  return kSteps[step][column];
}
