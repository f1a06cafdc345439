// The damage of an attack result: per target entry its hit points (the character's, the
// HUD's and the party list's), the floating number, miss or heal text, and the hit
// reaction the character plays later. Area skills take a plainer path than direct hits.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/data/SkillDataEntry.h"
#include "game/effects/KNEffect.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/field/combat/AttackResultSteps.h"
#include "game/field/KNFieldScene.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/render/KNFont3.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// Has two uses: a direct hit above it takes no hit points, and a number above it is not shown.
constexpr int64_t kDamageCap = 1000000;
constexpr int64_t kShownHpCap = 100000;  // the HUD's own hit points never exceed this
constexpr int kGuardCells = 20;

// One target entry during one pass of the loop in ShowAttackDamage. EntryOf fills it, with a
// divisor that is never 0, so the steps below divide without a test.
struct Entry {
  KNHuman& target;
  int k;
  int32_t damage;
  int32_t divisor;
  bool visible;
  bool onScreen;
  int screenX = 0, screenY = 0;
  float anchor[3];  // the target at height + 1
};

int CellOf(float v) { return static_cast<int>(v); }

bool IsMiss(int32_t damage) { return damage == -3 || damage == -4; }

// The scene's text at the target's screen point moved down by `below` pixels, pinned to
// the target.
KNFont3* TextAt(const Entry& e, const char* text, int dx, int below, uint32_t colour, float scale, int32_t delay,
                const DamageTextStyle& style) {
  // Only the vertical offset follows the interface scale; `dx` is in plain screen pixels. A
  // negative `below` moves the text up.
  auto* font = new KNFont3(text, e.screenX + dx, e.screenY + static_cast<int32_t>(static_cast<float>(below) * g_UIScaleY),
                           colour, scale, delay, style.style, style.duration, 0, style.kind);
  if (AddFloatingText(font) == nullptr) return nullptr;
  font->SetWorldAnchor(e.anchor);
  return font;
}

// Hit points after a change of `amount` (already divided), for a character with or
// without its own 32-bit counter; 64-bit so that no value overflows before the clamps.
void ChangeHp(KNHuman& t, int64_t rawDamage, int32_t divisor) {
  // With a counter, the raw damage comes off the counter and the shown hit points are derived from
  // it: 500000 - 20000 = 480000, which at divisor 100 shows 4800. Without one, the divided damage
  // comes off the hit points directly. A negative damage raises them either way.
  int64_t hp;
  if (t.HpMaxOverride != 0) {
    const int64_t counter = static_cast<int64_t>(t.HpOverride) - rawDamage;
    t.HpOverride = static_cast<int32_t>(std::clamp<int64_t>(counter, INT32_MIN, INT32_MAX));
    hp = t.HpOverride / divisor;
  } else {
    hp = static_cast<int64_t>(t.Status.Hp) - rawDamage / divisor;
  }
  // The inner maximum keeps the upper bound from falling below 0, which std::clamp does not allow.
  t.Status.Hp = static_cast<int32_t>(std::clamp<int64_t>(hp, 0, std::max(0, t.Status.MaxHp)));
}

void CopyOwnStatus(const KNHuman& own) {
  if (CharacterRecord* record = OwnCharacterRecord()) record->Status = own.Status;
}

void ShowMiss(const AttackShow& s, const Entry& e) {
  if (!e.visible || !e.onScreen) return;
  TextAt(e, "miss", 0, 80, 0xFFFFFFFF, 2.0f, s.textDelay, {4, 1500, 1});
}

void ShowHeal(AttackShow& s, const Entry& e) {
  const AttackResult& r = s.record;
  KNFieldScene& scene = s.scene;
  // A record marked LocalOnly shows its text but leaves the hit points alone.
  if (r.LocalOnly == 0) {
    ChangeHp(e.target, e.damage, e.divisor);
    if (&e.target == s.own) {
      // The damage of a heal is negative, so subtracting raises the word: 1000 and -300 give 1300.
      // This value has its own cap, apart from the character's maximum.
      const int64_t word = static_cast<int64_t>(scene.attackStatusWord) - e.damage / e.divisor;
      scene.attackStatusWord = static_cast<int32_t>(std::clamp<int64_t>(word, 0, kShownHpCap));
      CopyOwnStatus(e.target);
    }
  }
  if (e.visible && e.onScreen) {
    char text[24];
    // With flag 1 the text shows half, so -300 reads "+ 150"; the hit points above still change by
    // the whole amount.
    const int64_t shown = -(static_cast<int64_t>(e.damage) / ((r.Flags & 1) != 0 ? 2 : 1));
    if (IsHiddenDamage(s, e.target, true)) std::snprintf(text, sizeof text, "?");
    else std::snprintf(text, sizeof text, "+ %lld", static_cast<long long>(shown));
    TextAt(e, text, 0, 80, 0xFF5555FF, 2.0f, s.textDelay, {2, 1500, 1});
  }
  if (s.OwnAttacker())
    scene.ShowExpCpChange(static_cast<uint32_t>(r.Exp), static_cast<uint32_t>(r.Exp >> 32), r.Cp);
}

// Order matters for the player: the character's hit points change first, then the scene's own
// values, and the status is copied to the character record last so that it holds all the changes.
void TakeDamage(AttackShow& s, const Entry& e, bool area) {
  const AttackResult& r = s.record;
  KNFieldScene& scene = s.scene;
  if (r.LocalOnly != 0) return;
  // Heals have their own path: a negative hit takes nothing (the HUD word would rise or wrap).
  int64_t damage = std::max<int64_t>(0, e.damage);
  if (!area && damage > kDamageCap) damage = 0;
  if (e.damage >= 0) ChangeHp(e.target, damage, e.divisor);
  if (&e.target != s.own) return;
  const int64_t word = scene.attackStatusWord;
  // On a direct hit, a player with a 32-bit counter loses the raw damage from the scene's word; in
  // the other cases the divided damage is taken.
  const int64_t taken = !area && e.target.HpMaxOverride != 0 ? damage : damage / e.divisor;
  scene.attackStatusWord = static_cast<int32_t>(word - damage < 1 ? 0 : std::max<int64_t>(0, word - taken));
  if (!area && r.AttackerId > 1000 && r.Mp > 0) {
    scene.attackStatusValue -= r.Mp;
    e.target.Status.Mp = scene.attackStatusValue;
  }
  CopyOwnStatus(e.target);
}

bool IsSilentPoint(const AttackResult& r) {
  static constexpr uint16_t kPoints[][2] = {{1129, 1707}, {1116, 1707}, {1094, 1690}};
  // Direct hits aimed at exactly one of these points show no number. Their damage is still taken,
  // because only ShowNumber asks.
  for (const auto& p : kPoints)
    if (r.TargetX == p[0] && r.TargetY == p[1]) return true;
  return false;
}

// The one or two parts of a damage number over the target.
void ShowNumber(AttackShow& s, const Entry& e, bool area, int repeatRun) {
  const AttackResult& r = s.record;
  if (!e.visible || (!area && IsSilentPoint(r))) return;
  // Flag 1 splits the number into two halves, flag 2 marks it critical, and flag 4 says that the
  // second entry's damage is a bonus contained in this one.
  const bool critical = (r.Flags & 2) != 0, twice = (r.Flags & 1) != 0;
  const bool bonusBit = !area && (r.Flags & 4) != 0;
  const int64_t bonus = bonusBit && r.Count > 1 ? r.Targets[1].Damage : 0;
  const bool repeat = !area && repeatRun > 0;
  const bool halfway = IsHalfwayTarget(e.target) && !s.OwnAttacker();
  DamageTextStyle style = DamageStyleOf(critical, repeat, &e.target == s.own, r.SkillIndex, e.k);
  if (halfway && style.kind == 5) style.kind = 6;
  for (int part = 0; part < (twice ? 2 : 1); ++part) {
    // Damage 900 with a bonus of 100 and both flags set gives (900 - 100) / 2 = 400 per part: the
    // first reads "400 + 100", the second "400". Misses and heals are negative and drop out at the
    // test below.
    const int64_t value = (static_cast<int64_t>(e.damage) - bonus) / (twice ? 2 : 1);
    if (value < 1 || value > kDamageCap) continue;
    char text[40];
    if (IsHiddenDamage(s, e.target, false)) std::snprintf(text, sizeof text, "?");
    else if (part == 0 && bonusBit && bonus > 0)
      std::snprintf(text, sizeof text, "%lld + %lld", static_cast<long long>(value), static_cast<long long>(bonus));
    else if (part == 0 && bonusBit) text[0] = '\0';
    else std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    // Each further part, and each repeated hit on the same target, moves 10 pixels to the right so
    // that the numbers do not cover one another.
    KNFont3* font = TextAt(e, text, 10 * (part + repeatRun), -20, 0xFFFFFFFF, halfway ? 0.5f : 1.0f, s.textDelay, style);
    if (s.own != nullptr) s.own->RepeatCritical = critical ? 1 : 0;
    ShowCriticalHitText(font, s.textDelay, part, r.SkillIndex);
  }
}

void ShowHitMark(KNHuman& t) {
  if (t.HitMark != 1) return;
  auto* mesh = CreateEffect<KNEffectMesh>(2838, 0xFF999999, 4, 0.0f);
  if (mesh == nullptr) return;
  mesh->texture = 413;
  mesh->period = 500, mesh->life = 1000;
  mesh->scaleXZ = mesh->scaleY = 2.5f;
  // Half the scaled body height puts the mark at the middle of the body. A rider is measured from
  // the seat, as the character's own position is not used while mounted.
  const float half = SkinSizeOf(t.skinType).Height * t.scale / 2;
  const bool riding = t.Mounted != 0;
  mesh->x = riding ? t.MountSeatX : t.x, mesh->z = riding ? t.MountSeatZ : t.z;
  mesh->height = riding ? t.MountSeatY - 0.3f + half : t.height + 0.3f + half;
}

void RefreshTargetBars(AttackShow& s, KNHuman& t) {
  KNFieldScene& scene = s.scene;
  // A record marked LocalOnly leaves the hit points as they are, yet the name tag is still
  // refreshed. Otherwise they are brought back into 0..MaxHp before the tag and the party rows
  // read them.
  if (s.record.LocalOnly == 0) {
    if (t.Status.Hp < 0) {
      t.Status.Hp = 0;
      if (&t == s.own) scene.attackStatusWord = 0;
    }
    if (t.Status.Hp > t.Status.MaxHp) t.Status.Hp = t.Status.MaxHp;
    if (&t == s.own)
      if (CharacterRecord* record = OwnCharacterRecord()) record->Status.Hp = t.Status.Hp;
  }
  t.UpdateNameTag();
}

void RefreshPartyRows(const KNFieldScene& scene, const KNHuman& t) {
  if (scene.partyList == nullptr) return;
  for (int i = 0; i < scene.partyList->rowCount; ++i) {
    auto* row = dynamic_cast<SListBoxPartyItem*>(scene.partyList->GetItem(i));
    // Goes through the whole list without stopping at a match; rows of another kind fail the cast
    // and are skipped.
    if (row == nullptr || row->memberId != t.Id || row->hpGauge == nullptr) continue;
    row->hpGauge->SetMax(t.Status.MaxHp);
    row->hpGauge->SetValue(t.Status.Hp);
  }
}

void StartHitReaction(AttackShow& s, const Entry& e) {
  AttackResult& r = s.record;
  // Changes the handler's record itself, so later entries and steps see the limited motion too.
  // HitReactionDelay takes motions up to 9.
  if (r.Motion > 9) r.Motion = 9;
  int row = s.hitRow;
  // The choices override one another in this order: skill 151 wins over the attacker's skin, which
  // wins over the row from the record.
  if (s.attacker != nullptr && s.attacker->skinType == 11) row = 4;
  if (r.SkillIndex == 151) row = 5;
  e.target.PendingHitValues[0] = e.damage / e.divisor;
  // The origin is stored as whole cells, so 105.8 becomes 105.
  e.target.PendingHitValues[1] = static_cast<int32_t>(s.origin[0]);
  e.target.PendingHitValues[2] = static_cast<int32_t>(s.origin[2]);
  e.target.PendingHitTime = s.now + HitReactionDelay(r.Motion, row);
}

Entry EntryOf(const AttackShow& s, KNHuman& t, int k) {
  const AttackResult& r = s.record;
  // A divisor of 0 becomes 1, so every later division by it is defined.
  Entry e{t, k, r.Targets[k].Damage, t.DamageDivisor == 0 ? 1 : t.DamageDivisor, false, false, 0, 0,
          {t.x, t.height + 1, t.z}};
  // With effects hidden, texts remain for hits on the player and hits by the player.
  e.visible = g_HideEffects == 0 || &t == s.own || s.OwnAttacker();
  float at[3] = {t.x, t.height + 1, t.z};
  // Only the screen position moves halfway toward the attacker: 10 and 16 give 13. The anchor
  // keeps the target's own point.
  if (IsHalfwayTarget(t) && s.attacker != nullptr)
    at[0] = (s.attacker->x + t.x) / 2, at[1] = t.height - 1, at[2] = (s.attacker->z + t.z) / 2;
  e.onScreen = ProjectWorldToScreen(&e.screenX, &e.screenY, at);
  return e;
}

}  // namespace

// Walks the entries in order and may stop early, so entries before the stopping one keep their
// changes. Per entry the hit points change first, then come the texts, the mark, the bars and, for
// direct hits only, the party rows and the hit reaction.
int ShowAttackDamage(AttackShow& s) {
  AttackResult& r = s.record;
  const SkillDataEntry* row = AttackSkillRow(r.SkillIndex);
  const bool area = row != nullptr && row->TargetKind >= 3 && row->TargetKind <= 6;
  // False just for the player's own attack in a record marked LocalOnly. Its entries then pass the
  // distance test and are otherwise left alone.
  const bool handled = !s.OwnAttacker() || r.LocalOnly == 0;
  // For such a skill, values below -5 or above -1 count as heals. -3 and -4 are misses, and -1, -2
  // and -5 go to TakeDamage, which takes nothing for a negative value.
  const bool healing = row != nullptr && r.SkillIndex <= 103 && row->Kind == 6;
  int repeatRun = 0;
  for (int k = 0; k < r.Count; ++k) {
    // Ids 7, 7, 7, 9 give runs 0, 1, 2, 0. Counted before the test for view, so that skipped
    // entries keep the run right.
    repeatRun = k > 0 && r.Targets[k].Id == r.Targets[k - 1].Id ? repeatRun + 1 : 0;
    KNHuman* t = s.Target(k);
    if (t == nullptr) continue;
    if (!area && s.own != nullptr) {
      // Direct hits only: a target 21 or more cells from the player makes the handler answer 0
      // before this entry changes anything.
      const int d = CellDistance(CellOf(s.own->x), CellOf(s.own->z), CellOf(t->x), CellOf(t->z));
      if (d > kGuardCells) {
        DebugPrintf(">>> damage font error distance : %d\n", d);
        return 0;
      }
    }
    if (!handled) continue;
    const Entry e = EntryOf(s, *t, k);
    // A miss and a heal change their own way; what follows holds for every entry (a miss
    // or a heal has no number to show, but still ends a record whose attacker is unknown).
    if (IsMiss(e.damage)) ShowMiss(s, e);
    else if (healing && (e.damage < -5 || e.damage > -1)) ShowHeal(s, e);
    else TakeDamage(s, e, area);
    t->LastAttackerId = r.AttackerId;
    if (e.onScreen) {
      if (s.attacker == nullptr) return 1;
      ShowNumber(s, e, area, repeatRun);
    }
    if (t == s.own && s.attacker != nullptr) {
      // The precision limits the read to the size of Name, so a name that fills its array without
      // a terminator is not read past its end.
      std::memset(s.scene.attackScratch, 0, sizeof s.scene.attackScratch);
      std::snprintf(s.scene.attackScratch, sizeof s.scene.attackScratch, "%.*s",
                    static_cast<int>(sizeof s.attacker->Name), s.attacker->Name);
    }
    ShowHitMark(*t);
    RefreshTargetBars(s, *t);
    if (area) continue;
    RefreshPartyRows(s.scene, *t);
    // A direct skill of this kind ends the record after its first handled entry, before any hit
    // reaction is set.
    if (row != nullptr && r.SkillIndex <= 103 && r.SkillIndex != 29 && row->Kind == 8) return 1;
    StartHitReaction(s, e);
  }
  // For the player's own area skill the effects run only with LocalOnly 1; records of other
  // attackers run them whatever the value. Skills that answer true there end the handling.
  if (area && !(s.OwnAttacker() && r.LocalOnly != 1) && ShowPostDamageEffects(s)) return 1;
  return -1;
}
