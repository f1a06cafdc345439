// The floating texts of the attack results: the style table of the damage numbers, the
// zone where numbers between players are hidden, "Critico!", and the experience and CP
// changes of the player.
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/data/TextLines.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/AttackResultSteps.h"
#include "game/render/KNFont3.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/layout/UIScale.h"

namespace {

bool IsTableSkill(int16_t skill) { return skill >= 0 && skill <= 150; }

// A chat row of the experience and CP changes.
void AddChatRow(KNFieldScene& scene, const char* text) {
  if (scene.miscState2[1] != 0) return;
  auto* list = scene.As<SListBox>(65944);
  if (list == nullptr) return;
  list->AddItem(new SListBoxItem(text, 0xFFCCAAFF, 0, 0, 300, 16, 0x77777777, 0));
}

// A text 80 pixels under the player's head; false (and no text) while the head is off
// screen.
bool AddOwnText(const KNHuman& own, const char* text, uint32_t colour, float scale, uint32_t duration) {
  const float head[3] = {own.x, own.height + 1, own.z};
  int x = 0, y = 0;
  if (!ProjectWorldToScreen(&x, &y, head)) return false;
  AddFloatingText(new KNFont3(text, x, y + static_cast<int32_t>(80 * g_UIScaleY), colour, scale, 0, 1, duration, 0, 1));
  return true;
}

}  // namespace

DamageTextStyle DamageStyleOf(bool critical, bool repeat, bool ownTarget, int16_t skill, int k) {
  const bool table = IsTableSkill(skill);
  const auto n = static_cast<uint32_t>(k);
  if (critical && !repeat) return table ? DamageTextStyle{8, 1100 + 1000 * (n + 1), 9} : DamageTextStyle{5, (4 + 2 * n) * 550, 9};
  if (critical) return table ? DamageTextStyle{2, 1800, 9} : DamageTextStyle{5, 1000 + 1100 * (n + 1), 9};
  if (ownTarget) return {4, repeat ? 1200 : 1000 * (n + 1), 1};
  if (table) return {7, repeat ? 1200 : 1000 * (n + 1), 1};
  return {3, repeat ? 1200 : 1400 + 1100 * n, 1};
}

bool IsHiddenDamage(const AttackShow& s, const KNHuman& target, bool heal) {
  const int x = static_cast<int>(target.x), y = static_cast<int>(target.z);
  if (x < 2176 || x > 2559 || y < 3840) return false;
  if (!heal && x / 128 == 18 && y / 128 == 30) return false;
  // The player's own fights with monsters stay readable.
  if (s.OwnAttacker() && target.Id >= 1000) return false;
  if (&target == s.own && s.record.AttackerId >= 1000) return false;
  return true;
}

KNFont3* AddFloatingText(KNFont3* text) {
  KNScene* scene = g_CurrentScene;
  if (text == nullptr || scene == nullptr || scene->OverlayGroup == nullptr) {
    delete text;
    return nullptr;
  }
  scene->OverlayGroup->AddChild(text);
  return text;
}

void ShowCriticalHitText(KNFont3* text, int32_t startDelay, int part, int16_t skill) {
  if (text == nullptr || part != 0 || (text->kind != 5 && text->kind != 6 && text->kind != 8)) return;
  const uint32_t colour = static_cast<uint16_t>(skill) <= 150 ? 0xFFAA55FF : 0xFFFF4444;
  auto* critical = new KNFont3("Critico!", text->x, text->y + static_cast<int32_t>(18 * g_UIScaleY), colour, 0.65f,
                               startDelay, 1, text->duration, 0, 0);
  if (text->anchored != 0) {
    critical->anchored = 1;
    std::memcpy(critical->anchorPoint, text->anchorPoint, sizeof critical->anchorPoint);
    critical->anchorScreenX = text->anchorScreenX, critical->anchorScreenY = text->anchorScreenY;
    critical->lowered = text->lowered;
  }
  AddFloatingText(critical);
}

void KNFieldScene::ShowExpCpChange(uint32_t expLow, uint32_t expHigh, int32_t cp) {
  CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr || g_ObjectManager == nullptr) return;
  const uint64_t exp = (static_cast<uint64_t>(expHigh) << 32) | expLow;
  const uint64_t oldExp = record->Experience;
  const int32_t oldCp = g_ObjectManager->Cp;
  if (exp != oldExp || cp != oldCp) {
    record->Experience = exp;
    g_ObjectManager->Cp = cp;
    if (Player != nullptr) Player->Status = record->Status;
    RefreshStatusDisplay(0);
  }
  if (Player == nullptr) return;
  char text[32];
  if (exp >= oldExp) {
    const uint64_t gain = exp - oldExp;
    std::snprintf(text, sizeof text, "Exp +%d", static_cast<int32_t>(static_cast<uint32_t>(gain)));
    if (AddOwnText(*Player, text, 0xFFFF8866, 0.5f, 1200))
      AddChatRow(*this, FillNumber(StrDef(148), static_cast<int64_t>(gain)).c_str());
  }
  const int64_t loss = static_cast<int64_t>(oldCp) - cp;
  if (loss > 0) {
    std::snprintf(text, sizeof text, "Cp -%d", static_cast<int32_t>(loss));
    if (AddOwnText(*Player, text, 0xFFFF8866, 1.0f, 1500)) AddChatRow(*this, FillNumber(StrDef(305), loss).c_str());
  }
}

// Ours: blows land at the attack motions' hit point (30 % of a 1000 ms swing); other
// motions react at once. The same for every row.
uint32_t HitReactionDelay(int motion, int) { return motion >= 4 && motion <= 9 ? 300 : 0; }
