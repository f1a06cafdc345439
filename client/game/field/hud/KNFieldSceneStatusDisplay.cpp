// The status display: the HUD's status panel, the character window and the skill window
// rewritten from the own record, in a fixed order. It runs after every change of the
// player data, not every frame; callers that only changed hit or mana points stop it after
// the name, and the affect updates leave the skill window's icons alone.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/TextLines.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/StatusDisplayText.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/windows/status/CharStateSkin.h"

using namespace statusdisplay;

namespace {

constexpr int kStopAfterName = 0x10, kKeepSkillIcons = 1;
constexpr int kRefinedBarItem = 769, kRefinedBarSlot = 13;
constexpr int32_t kPlainHpBar = 538, kPlainPortraits = 541;
constexpr int kRateText = 304, kPlainNameHue = 75, kMostNameHue = 150;
constexpr uint32_t kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF, kGrey = 0xFFAAAAAA;
constexpr int kNameLength = 12;
constexpr uint32_t kQuarterMarkers[3] = {65637, 65638, 65639};
constexpr uint32_t kFirstSegmentBar = 65655, kSegmentBars = 10;
constexpr uint32_t kClassNames = 121;
constexpr int kClasses = 4;

std::string Number(int64_t value) { return std::to_string(value); }

std::string Padded(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d", value);
  return text;
}

// The class names of the string table; no name for a class outside 0..3.
std::string ClassName(int characterClass) {
  return characterClass >= 0 && characterClass < kClasses ? StrDef(static_cast<int>(kClassNames) + characterClass) : "";
}

// The refine of the item in equipment slot 13 picks the HP bar's picture.
int32_t HpBarCode(const CharacterRecord& record) {
  const ItemData& item = record.Equipment[kRefinedBarSlot];
  if (item.ItemIndex != kRefinedBarItem) return kPlainHpBar;
  const int32_t refine = GetItemRefineLevel(&item);
  return refine > 6 ? 545 : refine > 3 ? 546 : refine > 0 ? 547 : kPlainHpBar;
}

}  // namespace

void KNFieldScene::RefreshStatusDisplay(int flags) {
  CharacterRecord* record = OwnCharacterRecord();
  if (Player == nullptr || record == nullptr) return;
  RefreshHpBarLook(*record);
  ShowHitAndManaPoints(*record);
  if ((flags & kStopAfterName) != 0) return;
  const ExperienceSpan span = ExperienceSpanOf(*record);
  ShowExperience(*record, span);
  ShowGoldAndNames(*record);
  ShowAttributes(*record);
  ShowExperienceBar(*record, span);
  record->Class = ClassFromFace(*record);
  if ((flags & kKeepSkillIcons) == 0) RefreshSkillWindowIcons(*record);
  ShowClassTexts(*record);
  ShowCombatValues(*record);
  ShowPercentTexts(*record);
  RefreshBuffList();
  ShowAlignedText(*this, 65689, Padded(g_ObjectManager != nullptr ? g_ObjectManager->storageGold : 0));
  ShowMountPanel(*record);
  ShowAltDisplaySwitch();
}

// The HP bar's picture. With the character-state skin the skin's table picks it;
// without, the bar shows the UI texture of that number.
void KNFieldScene::RefreshHpBarLook(const CharacterRecord& record) {
  SProgressBar* bar = control65621;
  if (bar == nullptr) return;
  const int32_t code = HpBarCode(record);
  if (!SetCharStateIconFrame(bar, code) && bar->sprite.textureIndex >= 0) bar->SetTextureIndex(code);
  bar->Update();
}

// Hit and mana points (clamped into the record) and the name.
void KNFieldScene::ShowHitAndManaPoints(CharacterRecord& record) {
  CharacterStatus& status = record.Status;
  if (status.Hp > status.MaxHp) status.Hp = status.MaxHp;
  if (control65621 != nullptr) control65621->SetMax(status.MaxHp);
  if (hudMpBar != nullptr) hudMpBar->SetMax(status.MaxMp);
  Player->Status.Hp = status.Hp, Player->Status.MaxHp = status.MaxHp;
  Player->Status.Mp = status.Mp, Player->Status.MaxMp = status.MaxMp;
  Player->RefreshOwnHud();
  ShowText(*this, 65729, Number(status.Hp));
  ShowText(*this, 65731, Number(status.Mp));
  const std::string_view name = record.NameText();
  ShowText(*this, 69635, name.substr(0, kNameLength));
}

// Experience, its rate, the level and three record values.
void KNFieldScene::ShowExperience(const CharacterRecord& record, const ExperienceSpan& span) {
  ShowText(*this, 65710, Number(static_cast<int64_t>(record.Experience)));
  const int32_t rate = g_ObjectManager != nullptr ? g_ObjectManager->ExperienceRate : 0;
  int64_t percent = 0;
  if (rate >= 1) percent = span.span > 0 ? std::clamp<int64_t>(int64_t{rate} * 100 / span.span, 1, 999) : 1;
  // The name hue of the second tag when the record carries one, else the character's.
  const ItemData& tag = record.Inventory[kInventorySlots - 1];
  int hue = Player != nullptr ? Player->NameHue : static_cast<uint8_t>(record.Name[12]);
  if (tag.ItemIndex > 0 && tag.Effects[0].Code >= 1 && tag.Effects[0].Code <= kMostNameHue) hue = tag.Effects[0].Code;
  if (hue == 0 || hue > kMostNameHue) hue = kPlainNameHue;
  ShowText(*this, 65767, FillNumbers(StrDef(kRateText), {hue - kPlainNameHue, percent}), percent > 79 ? kRed : kWhite);
  if (auto* portrait = As<SPanel>(69636)) {
    const CharStateSkin* skin = GetCharStateSkin();
    portrait->sprite.textureIndex = skin != nullptr && skin->applied != 0 ? skin->portraits : kPlainPortraits;
    // A class outside the four keeps the frame it shows.
    if (record.Class < kClasses) portrait->sprite.setEntry = span.tableKind + record.Class * 3;
  }
  if (SControl* rateMark = Control(65636)) rateMark->SetVisible(rate > 0 ? 1 : 0);
  statusCounter = record.Status.Level + 1;
  for (uint32_t id : {65713u, 65613u}) ShowText(*this, id, Number(statusCounter));
  ShowText(*this, 65711, Number(span.next));
  const uint32_t ids[3] = {65727, 65765, 65600};
  for (int i = 0; i < 3; ++i) ShowText(*this, ids[i], Number(static_cast<int16_t>(record.RecordValues[i])));
}

// Gold, the bracketed name, the label counters and the class labels.
void KNFieldScene::ShowGoldAndNames(const CharacterRecord& record) {
  statusGold = record.Gold;
  statusValue = g_ObjectManager != nullptr ? g_ObjectManager->SecondCounter : 0;
  for (uint32_t id : {65564u, 1041u}) ShowAlignedText(*this, id, Padded(record.Gold));
  ShowAlignedText(*this, 94221, Padded(statusValue));
  ShowAlignedText(*this, 6408, Padded(static_cast<int32_t>(int64_t{record.Gold} - reelStake)));
  std::string bracketed = "[";
  bracketed.append(record.NameText()).append("]");
  ShowText(*this, 65703, bracketed);
  const std::string counters = Number(Player->BadgeValue) + "/" + Number(Player->BadgeMax);
  if (Player->BadgeText != nullptr) Player->BadgeText->SetText(counters);
  if (hpText != nullptr) hpText->SetText(counters);
  ShowText(*this, 65705, counters, kGrey);
  const int face = record.Equipment[0].ItemIndex;
  if (face >= 40) {
    ShowText(*this, 65707, "Monster");
    ShowText(*this, 65708, " ");
    return;
  }
  ShowText(*this, 65707, ClassName(record.Class));
  ShowText(*this, 65708, face % 10 >= 6 ? ClassName(face / 10) : " ");
}

// Four record values and the attributes against their caps.
void KNFieldScene::ShowAttributes(const CharacterRecord& record) {
  const CharacterStatus& s = record.Status;
  const int16_t values[4] = {s.Value32, s.Value34, s.Value36, s.SizeValue};
  const uint32_t valueIds[4] = {65715, 65718, 65721, 65724};
  for (int i = 0; i < 4; ++i) ShowText(*this, valueIds[i], Number(values[i]));
  const uint32_t rowIds[4] = {65753, 65756, 65759, 65762};
  for (int i = 0; i < 4; ++i) {
    char row[32];
    std::snprintf(row, sizeof row, "%3d/%3d", s.Attributes[i], AttributeCap(record, i));
    ShowText(*this, rowIds[i], row);
  }
}

// The experience bar in quarters, the quarter's progress spread over ten bars.
void KNFieldScene::ShowExperienceBar(const CharacterRecord& record, const ExperienceSpan& span) {
  // Experience below the level's start (a level just lowered) shows an empty bar.
  const int64_t progress = std::max<int64_t>(static_cast<int64_t>(record.Experience) - span.current, 0);
  const int64_t quarter = span.span / 4;
  const int quarterNumber = progress < quarter ? 1 : progress < 2 * quarter ? 2 : progress < 3 * quarter ? 3 : 4;
  for (int i = 0; i < 3; ++i)
    if (auto* marker = As<SPanel>(kQuarterMarkers[i])) marker->sprite.setEntry = quarterNumber > i + 1 ? 1 : 0;
  const auto tenth = static_cast<int64_t>(static_cast<double>(quarter) * 0.1);
  int64_t rest = progress - (quarterNumber - 1) * quarter;
  bool filling = true;
  for (uint32_t i = 0; i < kSegmentBars; ++i) {
    auto* bar = As<SProgressBar>(kFirstSegmentBar + i);
    int64_t value = 0;
    if (filling && rest > tenth) {
      value = tenth, rest -= tenth;
    } else if (filling) {
      value = rest, filling = false;
    }
    if (bar == nullptr) continue;
    bar->SetMax(static_cast<int32_t>(std::min<int64_t>(tenth, INT32_MAX)));
    bar->SetValue(static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)));
  }
}
