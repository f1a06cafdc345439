#pragma once
// Small writers the status display's steps share: every control is optional, so each one
// skips a control the layout lacks or that is not of the kind it writes.
#include <cstdint>
#include <string_view>

#include "game/core/data/CharacterRecord.h"

class KNFieldScene;

namespace statusdisplay {

// Writes a text (and its colour when `colour` is not 0).
void ShowText(const KNFieldScene& scene, uint32_t id, std::string_view text, uint32_t colour = 0);
// The same, right-aligned (alignment 1).
void ShowAlignedText(const KNFieldScene& scene, uint32_t id, std::string_view text);

// The level's place in the experience tables: the cumulative experience at which the
// level starts and the next one starts, their span (never below 1 unless both are 0),
// and which table and flag the portrait shows (0 normal, 1 flag byte set, 2 tier two).
struct ExperienceSpan {
  int64_t current = 0, next = 0, span = 0;
  int32_t tableKind = 0;
};
ExperienceSpan ExperienceSpanOf(const CharacterRecord& record);
// Whether the record reads the second-tier table.
bool UsesTierTwoTable(const CharacterRecord& record);

// The largest base value of each of the four attributes for the record's level, class and
// learned skills.
int32_t AttributeCap(const CharacterRecord& record, int attribute);

// The class the face item gives (written back into the record), or the record's class
// when the face decides nothing (40 and above, or below 0).
uint8_t ClassFromFace(const CharacterRecord& record);

}  // namespace statusdisplay
