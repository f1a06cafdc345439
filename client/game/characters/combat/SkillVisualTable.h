#pragma once
// The plain rows of the skill impact visuals: an Fx sequence on the caster, on the target
// (or the caster without one) or from the caster towards the target point, with the sound
// played after it. Skills with more to show are built by the character itself.
#include <cstdint>

enum class SkillFx : uint8_t {
  None,           // only the sound
  OnSelf,         // facing along the caster
  OnTargetOrSelf, // facing along the target, else the caster
  Toward,         // at the target point, facing from the caster
  Special,        // built by KNHuman::PlaySkillVisual
};

struct SkillVisual {
  SkillFx kind = SkillFx::None;
  int16_t fx = -1;
  int16_t sound = 0;  // 0 none
};

// The row of a skill number; skills without a visual read {None, -1, 0}.
SkillVisual SkillVisualOf(int skill);
