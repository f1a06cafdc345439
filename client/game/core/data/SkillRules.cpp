/*
 * Answers skill questions from the bit masks and attributes of a character record together with
 * g_SkillData, and checks typed text byte by byte. CanUseSkill adds a class test to
 * IsSkillLearned, and GetStatPointCap asks IsSkillLearned about the own record. ComputeSkillValue
 * first sorts by the skill's kind, then takes one of two rank formulas and scales its result. The
 * arithmetic is in integers, so the order of the divisions is part of the rules.
 */
#include "game/core/data/SkillRules.h"

#include <algorithm>
#include <cstring>

#include "game/core/data/GameTables.h"

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool Bit(uint32_t mask, int bit) { return (mask >> bit) & 1u; }

// The skill-tree value of tree t (status bytes 42, 44, 46).
int TreeValue(const CharacterRecord& r, int tree) { return r.Status.Attributes[1 + tree]; }

// Each division truncates on its own, so the terms must not be merged: with q17 = 59, q17 / 3 +
// q17 / 30 is 19 + 1 = 20, while 11 * q17 / 30 would be 21.
int PowerLowRank(int s, const CharacterRecord& r, int f, int g, int e, int a) {
  const int q16 = r.Status.Value32, q17 = r.Status.Value34;
  if (s == 97) return 15 * g + f;
  switch (r.Class) {
    case 0: return In(s, 8, 15) ? g / 2 + f + 3 * (q16 + a) + e : g / 2 + f + q17 / 4 + q17 / 30 + e + a;
    case 1:
    case 2: return g / 2 + f + q17 / 3 + q17 / 30 + e;
    case 3: return s == 79 ? r.Status.Value8 : g / 2 + f + 3 * (q16 + a) + e;
    default: return 0;
  }
}

// Classes 0 to 2 count the full level here instead of half, and classes 1 and 2 count the tree
// value twice; class 3 is the same in both ranks.
int PowerHighRank(int s, const CharacterRecord& r, int f, int g, int e, int a) {
  const int q16 = r.Status.Value32, q17 = r.Status.Value34;
  if (s == 97) return 15 * g + f;
  switch (r.Class) {
    case 0: return In(s, 8, 15) ? f + 3 * (q16 + a) + e + g : f + q17 / 40 + q17 / 4 + e + g + a;
    case 1:
    case 2: return f + q17 / 30 + q17 / 3 + 2 * e + g;
    case 3: return s == 79 ? r.Status.Value8 : g / 2 + f + 3 * (q16 + a) + e;
    default: return 0;
  }
}

int ClassBonusPercent(int cls, int tree) {
  static constexpr int kPercent[4][3] = {{115, 120, 115}, {110, 115, 115}, {110, 100, 100}, {110, 110, 120}};
  // 100 leaves the power unchanged for a class outside the table.
  return In(cls, 0, 3) ? kPercent[cls][tree] : 100;
}

}  // namespace

bool IsSkillLearned(int s, const CharacterRecord& r) {
  // 105..152 are a second numbering of 200..247: skill 110 becomes 205, which is class 0, bit 5.
  if (In(s, 105, 152)) s += 95;
  // The four classes share bits 0..23, so this does not tell whose skill it is; CanUseSkill adds
  // that test. Bits 24..31 hold the common skills 96..103.
  if (In(s, 0, 95)) return Bit(r.LearnedSkills, s % 24);
  if (In(s, 96, 102)) return Bit(r.LearnedSkills, s - 72);
  if (s == 103) return Bit(r.LearnedSkills, 31);
  if (s == 104) return Bit(r.SkillFlags2, 12);
  if (In(s, 200, 247)) return (s - 200) / 12 == r.Class && Bit(r.SkillFlags2, (s - 200) % 12);
  return false;
}

bool CanUseSkill(int s, const CharacterRecord& r) {
  if (In(s, 0, 95) && s / 24 != r.Class) return false;
  return IsSkillLearned(s, r);
}

bool IsSkillLearned(int skill) {
  const CharacterRecord* own = OwnCharacterRecord();
  return own != nullptr && IsSkillLearned(skill, *own);
}

bool CanUseSkill(int skill) {
  const CharacterRecord* own = OwnCharacterRecord();
  return own != nullptr && CanUseSkill(skill, *own);
}

int32_t GetStatPointCap(int a, int k, int n, bool flag) {
  // Level 100 gives 303 / 2 = 151; the limit of 200 is reached at level 133.
  const int base = flag ? 200 : std::min((3 * n + 3) / 2, 200);
  auto learned = [](int skill) { return IsSkillLearned(skill); };
  switch (a) {
    case 0:
      if (k == 0 && learned(205)) return 280;
      if (k == 2 && learned(233)) return 230;
      return base;
    case 1:
      if (k == 3 && learned(238)) return 400;
      if (learned(200)) return 320;
      // Below 96 no class is tested, so 31, 39 and 47 amount to bits 7, 15 and 23 for whichever
      // class the player has. The higher caps are asked first because they override these.
      return learned(31) ? 255 : base;
    case 2:
      if (learned(204)) return 320;
      return learned(39) ? 255 : base;
    default:
      if (learned(208)) return 320;
      return learned(47) ? 255 : base;
  }
}

int32_t ComputeSkillManaCost(int s, int r, int n) {
  if (!In(s, 0, kSkillCount - 1)) return 0;
  // With level 50, cost 40 and reduction 10: 125 * 40 / 100 = 50, then 50 * 90 / 100 = 45.
  return ((n / 2 + 100) * g_SkillData[static_cast<size_t>(s)].ManaCost / 100) * (100 - r) / 100;
}

int32_t SkillManaLevel(int32_t skill, const CharacterRecord& me) {
  if (skill >= 96) return me.Status.Level;
  // Each class has 24 skills in three trees of eight: skill 42 of class 1 gives 18 / 8 = 2, so
  // Attributes[3].
  const int32_t group = (skill - 24 * me.Class) / 8;
  return group >= 0 && group < 3 ? me.Status.Attributes[1 + group] : 0;
}

int32_t ComputeSkillValue(int s, const CharacterRecord* record, int mode, int bonus, int classValue) {
  if (!In(s, 0, kSkillCount - 1) || !record) return 0;
  const CharacterRecord& r = *record;
  const SkillDataEntry& skill = g_SkillData[static_cast<size_t>(s)];
  const int f = skill.BaseValue;
  const int g = std::clamp<int>(r.Status.Level, 0, 400);
  // The tree within the class: skill 45 gives 5 % 3 = 2.
  const int t = (s / 8) % 3;
  const int e = TreeValue(r, t);
  const int rank = classValue % 10;

  switch (skill.Kind) {
    case 0:
      switch (s) {
        case 11: case 45: return skill.BaseValue2 + e / 10;
        case 13: return skill.BaseValue2 + 3 * e;
        case 41: return e / 25 + 2;
        case 43: return skill.BaseValue2 + e / 3 + 15;
        case 44: return (e / 3 + 15) * 5;
        default: return 0;
      }
    case 6: {
      const int h = f + 3 * e / 2;
      // Bit 7 raises skill 29 by a fifth: f = 40 and e = 20 give 70, then 84.
      return s == 29 && Bit(r.LearnedSkills, 7) ? h * 120 / 100 : h;
    }
    case 11: return f;
    default: break;
  }
  if (!In(skill.Kind, 1, 5)) return 2 * r.Byte817;

  int h = rank <= 5 ? PowerLowRank(s, r, f, g, e, bonus) : PowerHighRank(s, r, f, g, e, bonus);
  if (mode == 1 && skill.Kind == 2) h = h * 90 / 100;
  if (mode == 1 && skill.Kind == 5) h = h * 130 / 100;
  if (mode == 2 && skill.Kind == 3) h = h * 120 / 100;
  // Skill 79 keeps the mode percentages but leaves before the scaling and the tree bonus.
  if (s == 79) return h;
  if (s != 97) {
    // These take 5/4 alone; the others are first scaled by Byte817, where 0 is neutral and 25
    // doubles. For h = 80 that makes 100 and 200.
    if ((r.Class == 0 && In(s, 8, 15)) || r.Class == 3) h = 5 * h / 4;
    else h = 5 * ((r.Byte817 + 25) * h * 4 / 100) / 4;
  }
  // Bit 8 * t is the tree's first skill, and having it grants the class percentage for the whole
  // tree.
  if (Bit(r.LearnedSkills, 8 * t)) h = h * ClassBonusPercent(r.Class, t) / 100;
  return h;
}

bool IsSkillFlagged(int id) {
  // Ids 5000..5247 map to entries 0..247 and 5400..5447 to 200..247; those between give entries
  // past the table and fail the range test.
  const int entry = id >= 5400 ? id - 5200 : id >= 5000 ? id - 5000 : id;
  return In(entry, 0, kSkillCount - 1) && g_SkillData[static_cast<size_t>(entry)].Passive == 1;
}

bool IsValidCharacterName(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  // Length is in bytes, so a double-byte character counts as two.
  if (length < 4 || length > 15) return false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (text[i + 1] == '\0') return false;  // a lead byte needs its second byte
      ++i;
      continue;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '-') return false;
  }
  return true;
}

bool IsValidInputText(const char* text, bool allowBlanks) {
  if (!text) return true;
  for (const char* p = text; *p; ++p) {
    if (!allowBlanks && (*p == ' ' || *p == '_')) return false;
    // This pair is refused even when blanks are allowed. Reading p[1] stays within the string, as
    // it is at worst the terminator.
    if (static_cast<unsigned char>(p[0]) == 0xA1 && static_cast<unsigned char>(p[1]) == 0xA1) return false;
  }
  return true;
}

// Walks from the start because a byte alone does not show whether it leads or follows. With a lead
// byte at 2, position 2 gives false and 3 gives true; a null text or a position past the end gives
// true.
bool IsDbcsBoundary(const char* text, int position) {
  for (int i = 0; text && text[i] && i <= position; ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x80) continue;
    if (i == position) return false;
    if (!text[i + 1]) break;
    ++i;
  }
  return true;
}
