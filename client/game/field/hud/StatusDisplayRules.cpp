// The status display's rules over the own record: experience spans, attribute caps and the
// class a face item gives; and the small text writers its steps share.
#include <algorithm>
#include <string>

#include "game/core/data/ExperienceTables.h"
#include "game/core/data/SkillRules.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/StatusDisplayText.h"
#include "game/ui/controls/SText.h"

namespace statusdisplay {

namespace {

// The highest levels looked up. ExperienceSpanOf also reads the entry after, so the tables are
// asked for up to 402 and 400.
constexpr int kLastNormalLevel = 401, kLastTierTwoLevel = 399;
constexpr uint32_t kTierTwoSkillBit = 1u << 30;
constexpr int32_t kBaseCapLimit = 200;
constexpr int kMonsterFaces = 40;

}  // namespace

// A colour of 0 leaves the label's colour as it is, so fully transparent black can't be set
// through here.
void ShowText(const KNFieldScene& scene, uint32_t id, std::string_view text, uint32_t colour) {
  auto* label = scene.As<SText>(id);
  if (label == nullptr) return;
  label->SetText(std::string(text));
  if (colour != 0) label->SetTextColor(colour);
}

void ShowAlignedText(const KNFieldScene& scene, uint32_t id, std::string_view text) {
  if (auto* label = scene.As<SText>(id)) label->alignment = 1;
  ShowText(scene, id, text);
}

bool UsesTierTwoTable(const CharacterRecord& record) {
  // The face item's second effect value marks the tier, the learned-skill bit 30 confirms it.
  return record.Equipment[0].Effects[1].Value != 0 && (record.LearnedSkills & kTierTwoSkillBit) != 0;
}

ExperienceSpan ExperienceSpanOf(const CharacterRecord& record) {
  ExperienceSpan s;
  const bool tierTwo = UsesTierTwoTable(record);
  // A negative level (a damaged record) reads the first entries.
  const int level = std::clamp<int>(record.Status.Level, 0, tierTwo ? kLastTierTwoLevel : kLastNormalLevel);
  s.current = tierTwo ? TierTwoExperienceAt(level) : NormalExperienceAt(level);
  s.next = tierTwo ? TierTwoExperienceAt(level + 1) : NormalExperienceAt(level + 1);
  s.span = s.next - s.current;
  // Equal or falling entries would give a span of zero or less; a tenth of their sum stands in, so
  // 1000 and 1000 give 200.
  if (s.span <= 0) s.span = (s.current + s.next) / 10;
  // Kind 1 is a face with the effect value but without the skill bit; it still reads the normal
  // table.
  s.tableKind = tierTwo ? 2 : record.Equipment[0].Effects[1].Value != 0 ? 1 : 0;
  return s;
}

// The base cap grows by one and a half a level, rounded down: level 10 gives 16, level 132 gives
// 199, and from 133 on it stays at 200. A learned skill replaces that cap and doesn't add to it.
int32_t AttributeCap(const CharacterRecord& record, int attribute) {
  const int level = record.Status.Level;
  int32_t cap = UsesTierTwoTable(record) ? kBaseCapLimit : std::min((level * 3 + 3) / 2, kBaseCapLimit);
  const auto learned = [&record](int skill) { return IsSkillLearned(skill, record); };
  switch (attribute) {
    case 0:
      if (record.Class == 0 && learned(205)) cap = 280;
      else if (record.Class == 2 && learned(233)) cap = 230;
      break;
    case 1:
      // The higher cap is tested first, so a record with both skills 200 and 31 gets 320.
      if (record.Class == 3 && learned(238)) cap = 400;
      else if (learned(200)) cap = 320;
      else if (learned(31)) cap = 255;
      break;
    case 2:
      if (learned(204)) cap = 320;
      else if (learned(39)) cap = 255;
      break;
    case 3:
      if (learned(208)) cap = 320;
      else if (learned(47)) cap = 255;
      break;
    default: break;
  }
  return cap;
}

// Faces 0 to 39 hold the class in the tens digit, unless the last digit is 6 or more, when that
// digit less 6 is the class: 23 gives 2, 27 gives 1. Face 32 is an exception and gives 2, not 3.
// Any other index falls back to the record's class.
uint8_t ClassFromFace(const CharacterRecord& record) {
  const int face = record.Equipment[0].ItemIndex;
  if (face < 0 || face >= kMonsterFaces) return record.Class;
  if (face == 32) return 2;
  const int rank = face % 10;
  return static_cast<uint8_t>(rank >= 6 ? rank - 6 : face / 10);
}

}  // namespace statusdisplay
