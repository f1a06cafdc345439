/*
 * Maps a skill number to the effect and sound its impact plays. The rows are fixed at compile time
 * and the lookup returns a copy, so callers share no state.
 */
#include "game/characters/combat/SkillVisualTable.h"

namespace {

struct Row {
  int16_t skill;
  SkillVisual visual;
};

constexpr SkillFx kSelf = SkillFx::OnSelf, kTarget = SkillFx::OnTargetOrSelf, kToward = SkillFx::Toward;
// Carries no effect or sound of its own; whoever handles the Special kind has to supply both.
constexpr SkillVisual kSpecial{SkillFx::Special, -1, 0};

// Skill numbers are unique and ascending, though the lookup needs only the first. Skill 44, for
// example, plays effect 33 on the target with sound 159, while 90 has a sound and no effect.
constexpr Row kRows[] = {
    {2, kSpecial},          {3, {kSelf, 21, 0}},     {4, kSpecial},          {8, kSpecial},
    {9, kSpecial},          {10, kSpecial},          {11, {kSelf, 26, 168}}, {12, kSpecial},
    {13, {kSelf, 71, 0}},   {15, kSpecial},          {16, {kToward, 28, 0}}, {17, kSpecial},
    {18, kSpecial},         {19, kSpecial},          {20, kSpecial},         {21, {kToward, 10, 0}},
    {22, {kToward, 27, 0}}, {23, kSpecial},          {24, kSpecial},         {25, {kTarget, 31, 0}},
    {27, {kToward, 5, 0}},  {29, {kToward, 5, 0}},   {31, kSpecial},         {32, {kToward, 2, 0}},
    {34, kSpecial},         {37, kSpecial},          {38, kSpecial},         {40, {kToward, 10, 0}},
    {41, {kTarget, 24, 0}}, {42, kSpecial},          {43, {kTarget, 20, 0}}, {44, {kTarget, 33, 159}},
    {46, kSpecial},         {48, kSpecial},          {49, kSpecial},         {50, kSpecial},
    {51, {kToward, 35, 157}}, {53, {kSelf, 36, 0}},  {54, {kSelf, 22, 0}},   {72, kSpecial},
    {75, {kSelf, 37, 174}}, {76, kSpecial},          {77, {kSelf, 39, 0}},   {79, kSpecial},
    {80, kSpecial},         {81, {kSelf, 38, 0}},    {85, {kSelf, 25, 37}},  {87, kSpecial},
    {88, kSpecial},         {89, kSpecial},          {90, {SkillFx::None, -1, 169}}, {92, {kSelf, 61, 0}},
    {95, {kSelf, 62, 0}},   {105, kSpecial},         {151, kSpecial},        {152, kSpecial},
    {153, kSpecial},
};

}  // namespace

// Scans from the top and stops at the first match, so a second row for the same skill would never
// be read.
SkillVisual SkillVisualOf(int skill) {
  for (const Row& row : kRows)
    if (row.skill == skill) return row.visual;
  return {};
}
