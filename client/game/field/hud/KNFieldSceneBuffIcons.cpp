// The own buff bar on the HUD: an icon per shown affect, in order, with its remaining time
// under it, or its names and time beside it while the pointer is over it; an affect about
// to run out blinks faster as it nears its end.
#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/BuffIconControls.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/status/CharStateSkin.h"

namespace {

// Affect type -> icon cell of the buff sheet; types 122 and above have none.
constexpr int16_t kBuffIconTable[122] = {
    -1,  1,   41,  16,  165, 119, 105, 19,  161, 44,  51,  43,  84,  11,  3,   45,  71,  5,   46,  76,  40,
    77,  37,  54,  13,  53,  89,  75,  95,  102, 163, 85,  47,  96,  164, 125, 92,  81,  87,  162, 96,  26,
    121, 129, 99,  114, 130, 147, 140, 165, 0,   0,   0,   0,   0,   0,   0,   103, 104, 1,   53,  115};

constexpr int kTopLayer = 29;
constexpr int32_t kSkillIconSheet = 199;
constexpr int32_t kAlwaysOnA = 57, kAlwaysOnB = 58;

constexpr int32_t kSwitchesType = 8;  // its sub-value's bits are switches with names of their own
constexpr uint32_t kSmallBar = 65625;
constexpr float kTimeTextWidth = 40, kTooltipWidth = 220;
constexpr uint32_t kTooltipBackground = 0xCC101018;

bool AlwaysOn(int32_t type) { return type == kAlwaysOnA || type == kAlwaysOnB; }

// A name field of the effect-name files, which need not end in a zero.
std::string Bounded(const char (&field)[kEffectNameSize]) { return std::string(field, strnlen(field, kEffectNameSize)); }

// The own affects' names: the two always-on ones have theirs, the others the effect names.
std::string OwnAffectName(int32_t type) {
  if (type == kAlwaysOnA) return "Imolacao";
  if (type == kAlwaysOnB) return "Armadura de Gelo";
  return EffectName(type);
}

// A text at `left` moved left so that it and 60 pixels more stay on the screen.
float KeptOnScreen(float left, float width) { return std::min(left, fieldplacing::ScreenWidth() - width - 60); }

// The bar's row: lower under the character-state skin's frame, lower still while its
// small bar shows.
float BarTop(const SControl* smallBar) {
  const CharStateSkin* skin = GetCharStateSkin();
  if (skin == nullptr || skin->applied == 0) return 80 * g_UIScaleY;
  return (smallBar != nullptr && smallBar->visible != 0 ? 103 : 87) * g_UIScaleY;
}

// Whether a time text is a bare number (it then sits further left, under the icon's middle).
bool DigitsOnly(const std::string& text) {
  return text.find_first_not_of("0123456789 ") == std::string::npos;
}

// The icon flashes every 3 v^2 + 200 ms in its last ten seconds (v its raw time value).
void Blink(SControl& icon, uint32_t& stamp, int64_t seconds, int32_t value, uint32_t now) {
  if (stamp == 0) {
    if (seconds >= 2 && seconds <= 10) stamp = now;
    else icon.SetVisible(1);
  } else if (seconds < 10) {
    const int64_t period = 3 * int64_t{value} * value + 200;
    if (int64_t{now - stamp} >= period) {
      icon.SetVisible(icon.visible != 0 ? 0 : 1);
      stamp = now;
    }
  } else {
    icon.SetVisible(1);
  }
  if (value >= 10) icon.SetVisible(1), stamp = 0;
}

}  // namespace

int32_t BuffIconCell(int32_t type) { return type >= 0 && type < 122 ? kBuffIconTable[type] : 0; }

std::string EffectName(int32_t type) {
  if (type < 1 || type >= kEffectNameCount) return "";
  return Bounded(g_EffectNames[type]);
}

std::string TargetBuffText(uint8_t timeUnits, int32_t secondsLeft) {
  char text[16] = {};
  if (timeUnits == 255 || secondsLeft > 1800) std::snprintf(text, sizeof text, "30+");
  else if (secondsLeft >= 600) std::snprintf(text, sizeof text, "%dM", secondsLeft / 60);
  else if (secondsLeft >= 1) std::snprintf(text, sizeof text, "%d", secondsLeft);
  return text;
}

void KNFieldScene::SetBuffIcon(SControl* icon, int32_t type) {
  auto* panel = dynamic_cast<SPanel*>(icon);
  if (panel == nullptr) return;
  if (AlwaysOn(type)) {
    const int item = type == kAlwaysOnA ? 5103 : 5105;
    const auto cell = static_cast<int32_t>(g_ItemIcons[item]);
    panel->sprite.textureIndex = kSkillIconSheet;
    panel->sprite.setEntry = cell > 0 ? cell : (type == kAlwaysOnA ? 103 : 104);
  } else {
    panel->sprite.setEntry = BuffIconCell(type);
  }
  panel->drawLayer = kTopLayer;
}

void KNFieldScene::BuildOwnBuffBar() {
  for (int i = 0; i < kBuffIconTexts; ++i) {
    buffIcons[i] = bufficons::NewIcon(*ControlContainer);
    buffTimerTexts[i] = bufficons::NewTimeText(*ControlContainer, kTimeTextWidth);
    buffNameLabels[i] = As<SText>(fieldcontrols::kBuffNameLabels + static_cast<uint32_t>(i));
  }
  buffTooltipText = new SText(-2, "", 0xFFFFFFFF, 0, 0, kTooltipWidth, 14, 1, kTooltipBackground, 0, 0);
  buffTooltipText->SetVisible(0);
  ControlContainer->AddControl(buffTooltipText);
}

void KNFieldScene::ShowBuffTooltip(const SControl& icon, int slot, const std::string& time) {
  if (buffTooltipText == nullptr) return;
  const uint8_t* affect = Player->AffectDetails[slot];
  std::string text;
  if (affect[0] == kSwitchesType) {
    const uint16_t bits = ReadU16(affect + 2);
    for (int k = 0; k < kEffectSubNameCount; ++k)
      if ((bits >> k & 1) != 0) text.append(" ").append(Bounded(g_EffectSubNames[k]));
  } else {
    text = OwnAffectName(affect[0]);
  }
  buffTooltipText->SetText(text + " : " + time);
  buffTooltipText->SetPos(KeptOnScreen(icon.x, buffTooltipText->width), icon.y + 40);
  buffTooltipText->SetVisible(1);
}

int KNFieldScene::RefreshBuffIcons(uint32_t now) {
  if (Player == nullptr || Control(fieldcontrols::kHudButtonPanel) == nullptr) return 0;
  const float sx = g_UIScaleX;
  const float top = BarTop(Control(kSmallBar));
  if (buffTooltipText != nullptr) buffTooltipText->SetVisible(0);
  int placed = 0;
  for (int i = 0; i < kBuffIconTexts; ++i) {
    SControl* icon = buffIcons[i];
    SText* text = buffTimerTexts[i];
    const int32_t type = Player->AffectDetails[i][0];
    const auto value = static_cast<int32_t>(ReadU32(Player->AffectDetails[i] + 4));
    const int64_t seconds = int64_t{value} * 8 - (now - affectChangeTimes[i]) / 1000;
    const bool listed = type >= 1 && type <= 121 && (type <= 50 || BuffIconCell(type) > 0 || AlwaysOn(type));
    const bool present = i == 0 ? value > 0 : type != 0;
    if (icon == nullptr || !listed || !present || (!AlwaysOn(type) && seconds <= 0)) {
      if (icon != nullptr) icon->SetVisible(0), icon->hovered = 0;
      if (text != nullptr) text->SetText(""), text->SetVisible(0);
      if (buffNameLabels[i] != nullptr) buffNameLabels[i]->SetVisible(0);
      buffRefreshValue[i] = 0;
      continue;
    }
    if (icon->visible == 0 && text != nullptr) text->SetVisible(0);
    SetBuffIcon(icon, type);
    const std::string time = AlwaysOn(type) ? "Ativa"
                                            : BuffTimeText(value, static_cast<int32_t>(std::min<int64_t>(seconds, INT32_MAX)),
                                                           dateBaseA, dateBaseB);
    icon->SetPos(36.1875f * sx + (1.20625f * sx + icon->width) * static_cast<float>(placed + 1), top);
    if (icon->hovered != 0) {
      // The tooltip says the time: the text under the icon gives way to it.
      if (text != nullptr) text->SetVisible(0);
      ShowBuffTooltip(*icon, i, time);
    } else if (text != nullptr) {
      text->SetText(time);
      const float left = icon->x + (!AlwaysOn(type) && DigitsOnly(time) ? -8 : 3);
      text->SetPos(KeptOnScreen(left, text->width), icon->y + 24);
      text->SetVisible(1);
    }
    ++placed;
    Blink(*icon, buffRefreshValue[i], seconds, value, now);
  }
  RefreshTargetBuffIcons(now);
  RefreshPartyBuffIcons();
  return 1;
}
