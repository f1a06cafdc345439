// The timers the HUD shows: the own buffs' remaining time, the skill bars' cool-downs
// and the event timer of the event fields.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillSlots.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

struct Threshold {
  int32_t below;
  uint32_t colour;
};
// The first buff's time text turns from black to white as more time is left.
constexpr Threshold kBuffColours[] = {{120, 0xFF000000}, {240, 0xFFFF00FF}, {360, 0xFFFFAA00}, {3360, 0xFFFFFF00},
                                      {3656, 0xFF00FFFF}, {5936, 0xFFAAAAFF}, {7375, 0xFFFFFFFF}};

// The event fields where the event timer counts down.
constexpr int kEventFields[][2] = {{1, 31}, {6, 28}, {8, 27},  {9, 28},  {10, 27}, {10, 11}, {13, 31}, {14, 30},
                                   {15, 31}, {8, 2}, {9, 1}, {10, 2}, {13, 28}, {14, 28}, {1, 1}};

void Hide(SControl* c) {
  if (c != nullptr) c->SetVisible(0);
}

}  // namespace

uint32_t BuffColour(int32_t amount) {
  for (const Threshold& t : kBuffColours)
    if (amount < t.below) return t.colour;
  return 0xFFFFFFFF;
}

// The text of a buff's time: seconds left, or the days to an end date; empty for none.
std::string BuffTimeText(int32_t value, int32_t seconds, int32_t currentYear, int32_t currentDay) {
  char text[32] = {};
  if (value < 1000000) {
    if (seconds >= 86401) std::snprintf(text, sizeof text, "%dD", seconds / 86400);
    else if (seconds >= 3601) std::snprintf(text, sizeof text, "%dH", seconds / 3600);
    else if (seconds >= 601) std::snprintf(text, sizeof text, "%dM", seconds / 60);
    else std::snprintf(text, sizeof text, "%5d", seconds);
    return text;
  }
  const int32_t kind = value / 1000000, year = value % 1000000 / 10000, day = value % 10000;
  const int32_t added = kind == 4 ? 7 : kind == 5 ? 15 : kind == 6 ? 30 : 0;
  const int32_t yearDays = year % 4 == 0 ? 366 : 365;
  std::snprintf(text, sizeof text, "%dD", added + day - yearDays * (currentYear - year) - currentDay);
  return text;
}

void KNFieldScene::StepBuffTimers(uint32_t now) {
  // With the buff bar the icons and their texts are laid out by RefreshBuffIcons earlier in
  // the frame; written again here, the always-on affects would lose "Ativa" (or vanish for
  // lack of time) and a blinking icon would never go dark.
  if (Control(fieldcontrols::kHudButtonPanel) != nullptr) return;
  for (int j = 0; j < kBuffIconTexts; ++j) {
    const uint8_t type = Player->AffectDetails[j][0];
    const int32_t value = static_cast<int32_t>(ReadU32(Player->AffectDetails[j] + 4));
    const int32_t elapsed = static_cast<int32_t>((now - affectChangeTimes[j]) / 1000);
    const int64_t seconds = type != 0 ? int64_t{value} * 8 - elapsed : 0;
    SText* text = buffTimerTexts[j];
    if (seconds <= 0) {
      Hide(buffIcons[j]), Hide(buffFrames[j]);
      if (text != nullptr) text->SetText(""), text->SetVisible(0);
      buffRefreshValue[j] = 0;
      continue;
    }
    const int32_t left = static_cast<int32_t>(std::min<int64_t>(seconds, INT32_MAX));
    if (text != nullptr) {
      const bool silent = type == '9' || type == ':';
      text->SetText(silent ? std::string() : BuffTimeText(value, left, dateBaseA, dateBaseB));
      if (j == 0) text->SetTextColor(BuffColour(left));
    }
    if (buffIcons[j] != nullptr) buffIcons[j]->SetVisible(1);
    if (buffIconOption != 0) SetBuffIcon(buffIcons[j], type);
  }
}

// The cool-down of each skill on the two bars, over its icon.
void KNFieldScene::StepSkillCooldowns(uint32_t now) {
  const CharacterRecord* record = OwnCharacterRecord();
  if (g_ObjectManager == nullptr || record == nullptr) return;
  ApplySkill40Rule(*record);
  for (int slot = 0; slot < 20; ++slot) {
    const int skill = SkillOfSlotByte(g_ObjectManager->SkillBar[slot]);
    if (skill == kNoSkill) continue;
    const uint32_t elapsed = now - skillLastUseTime[skill];
    if (elapsed == 0) continue;
    int32_t delay = SkillCooldownSeconds(skill);
    // Byte 5 of the face item.
    if (record->Equipment[0].Effects[1].Value != 0 && (record->LearnedSkills & 0x40000000) != 0 && skill == 102 &&
        record->Status.Level >= 79)
      delay = 1000;
    SGridControl* grid = skillBarGrids[slot / 10];
    SGridControlItem* cell = grid != nullptr ? grid->GetItemByOrigin(slot % 10, 0) : nullptr;
    if (cell == nullptr) continue;
    // The table's delay is any int: in milliseconds it needs 64 bits.
    const int64_t delayMs = int64_t{delay} * 1000;
    const float fraction = static_cast<float>(elapsed) / static_cast<float>(delayMs);
    if (skill == 103 || skill == 104 || fraction >= 1) {
      cell->cooldownFraction = 1, cell->cooldownSeconds = 0;
      continue;
    }
    const int icon = skill <= 104 ? 5000 + skill : skill <= 152 ? 5295 + skill : 5200 + skill;
    if (fraction > 0 && cell->GetItemData() != nullptr && cell->GetItemData()->ItemIndex == icon) {
      cell->cooldownFraction = fraction;
      cell->cooldownSeconds = static_cast<float>((delayMs - elapsed) / 1000);
    }
  }
}

void KNFieldScene::StepEventTimer(int fieldX, int fieldZ, uint32_t now) {
  if (clockText == nullptr || timeTextState == 0) return;
  const bool eventField = std::any_of(std::begin(kEventFields), std::end(kEventFields),
                                      [&](const int* f) { return f[0] == fieldX && f[1] == fieldZ; });
  if (!eventField) {
    clockText->SetVisible(0);
    timeTextState = 0;
    return;
  }
  // The start value is the server's whole int: the countdown is taken in 64 bits.
  const int64_t remaining = int64_t{serverObjectA} - (now - serverObjectB) / 1000;
  if (remaining <= 0) {
    clockText->SetVisible(0);
    return;
  }
  const auto minutes = static_cast<int32_t>(remaining / 60), seconds = static_cast<int32_t>(remaining % 60);
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
  clockText->SetText(text);
  clockText->SetVisible(minutes < 100 && seconds < 100 ? 1 : 0);
}
