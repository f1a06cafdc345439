// Affects: the server's list of timed states on a character, turned into one flag per
// kind, with the move speed, the weapon trails' switches and the switch effects of the two
// toggled affects that follow from it.
#include <initializer_list>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/effects/AffectFlagTable.h"
#include "game/core/TimerManager.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int kSwitchOn57 = 103, kSwitchOn58 = 104;

// The one-shot effects of the two switches, on and off.
struct SwitchLook {
  int texture, life;
  float size, growth;
  uint32_t colour;
  int sound;  // 0 none
};
// Both tables are indexed by `which` in ShowAffectSwitch: entry 0 belongs to affect 57, entry 1 to
// affect 58.
constexpr SwitchLook kSwitchOn[2] = {{56, 800, 2.5f, 0.004f, 0xFFFF6600, 168}, {2, 800, 2.2f, 0.003f, 0xFF66CCFF, 155}};
constexpr SwitchLook kSwitchOff[2] = {{60, 600, 1.2f, 0.001f, 0xFF886644, 0}, {71, 400, 1.0f, 0.002f, 0xFF88CCFF, 0}};

}  // namespace

// Stores the words and stamps each slot with the time its word last changed; the flags do not move
// until ApplyAffects runs. A stamp of 0 counts as unset, so a slot first filled while there is no
// timer manager gets its time on a later call.
void KNHuman::SetAffects(const uint16_t words[kAffectSlots]) {
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  for (int i = 0; i < kAffectSlots; ++i) {
    // The test needs the old word, so it comes before the copy. A word sent again unchanged keeps
    // its first time.
    if (words[i] != Affects.Words[i] || AffectTimes[i] == 0) AffectTimes[i] = now;
    Affects.Words[i] = words[i];
  }
}

void KNHuman::ClearAffectFlags(bool keepLasting) {
  const uint8_t flag8 = AffectFlag8, flag26 = AffectFlag26;
  for (int i = 0; i < kAllAffectFlagCount; ++i) this->*kAllAffectFlags[i] = 0;
  AffectFlag5 = 0;
  if (!keepLasting) return;
  // Affect 8 lasts until the character is reset; some class looks carry affect 26 always.
  AffectFlag8 = flag8;
  // BuildClassEffects raises flag 26 for these looks without an entry in the server's list, so
  // rebuilding from the list alone would drop it.
  if (ClassCode == 34 || (ClassCode == 21 && LookParts[0].Mesh == 10)) AffectFlag26 = flag26;
}

// Rebuilds the flags on each call: the old 57 and 58 are saved, the flags cleared, then the slots
// raise theirs. The loop never lowers a flag, so neither the order of the slots nor a repeated
// kind matters.
void KNHuman::ApplyAffects() {
  if (IsRemoved() || skinMesh == nullptr) return;
  const uint8_t had57 = AffectFlag57, had58 = AffectFlag58;
  ClearAffectFlags(true);
  for (int i = 0; i < kAffectSlots; ++i) {
    // The kind is the high byte: 0x3905 >> 8 gives 57, whatever the low byte holds.
    const int kind = Affects.Words[i] >> 8;
    // Skipping the slot does not switch flag 8 off, because ClearAffectFlags(true) has already put
    // its old value back.
    if (kind == 8 && (AffectDetails[i][2] & 1) == 0) continue;
    const AffectFlagRow& row = AffectFlagsOf(kind);
    for (uint8_t KNHuman::* flag : row.Flags)
      if (flag != nullptr) this->*flag = 1;
    if (row.SetsFlag5) AffectFlag5 = 1;
  }
  // Compared with the saved values, so a list that repeats a running affect plays no switch
  // effect.
  if (AffectFlag57 != had57) ShowAffectSwitch(kSwitchOn57, AffectFlag57 == 1);
  if (AffectFlag58 != had58) ShowAffectSwitch(kSwitchOn58, AffectFlag58 == 1);
  for (KNEffectSWSwing* trail : {skinMesh->rightTrail, skinMesh->leftTrail}) {
    if (trail == nullptr) continue;
    trail->redGlowFlag = AffectFlag21;
    trail->dripFlag = AffectFlag13;
    trail->violetFlag = AffectFlag27;
    trail->glowMode = AffectGlow != 0 && AffectFlag7 == 0 ? 1 : 0;
    const uint16_t item = trail == skinMesh->rightTrail ? RightItem : LeftItem;
    trail->sparkleFlag = AffectFlag9 != 0 && item != 0 ? 1 : 0;
  }
  if (KNFieldScene* field = CurrentFieldScene(); field != nullptr && field->Player == this)
    field->RefreshStatusDisplay(1);
  UpdateMoveSpeed();
}

// Plays a switch's one-shot effect. With no effect layer or with effects hidden it returns before
// any release; StepAuras then drops the auras itself once it finds the flag at 0. Switching on
// makes no aura here either: that too is left to StepAuras.
void KNHuman::ShowAffectSwitch(int code, int on) {
  const KNScene* current = g_CurrentScene;
  if (current == nullptr || current->EffectGroup == nullptr || g_HideEffects != 0) return;
  if (code != kSwitchOn57 && code != kSwitchOn58) return;
  const int which = code == kSwitchOn57 ? 0 : 1;
  if (on == 0) {
    if (which == 0) {
      ReleaseKept(Affect57AuraA);
      ReleaseKept(Affect57AuraB);
    } else {
      ReleaseKept(Affect58Aura);
    }
  }
  ReleaseSwitchPair();
  const SwitchLook& look = on != 0 ? kSwitchOn[which] : kSwitchOff[which];
  KNEffect* effect = nullptr;
  if (on != 0) {
    auto* ring = CreateEffect<KNEffectBillBoard2>(look.texture, look.life, look.size, look.size, look.size,
                                                  look.growth, 800);
    if (ring != nullptr) ring->colourCurve = 2, ring->SetColor(look.colour);
    effect = ring;
  } else {
    auto* board = CreateEffect<KNEffectBillBoard>(look.texture, look.life, look.size, look.size, look.size,
                                                  look.growth, 1, 80);
    if (board != nullptr) board->SetColor(look.colour);
    effect = board;
  }
  if (effect != nullptr) {
    effect->additiveBlend = 1;
    effect->x = x, effect->height = height + 0.5f, effect->z = z;
  }
  // The frozen blade switched on also raises an ice blade where its ring shows.
  if (code == kSwitchOn58 && on != 0) {
    const float point[3] = {x, height + 0.5f, z};
    CreateEffect<KNSkillFreezeBlade>(point, 0, 0, 0);
  }
  if (look.sound != 0) PlaySoundIndex(look.sound);
}

void KNHuman::ReleaseSwitchPair() {
  ReleaseKept(SpareFxA);
  ReleaseKept(SpareFxB);
}
