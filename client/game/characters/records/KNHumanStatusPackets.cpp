// Status records of a character: its points (0x181) with the own HUD, a heal or hurt with
// its floating number (0x18A), a motion (0x36A) and the mesh effect (0x3AD).
#include <cstdio>
#include <cstdlib>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/records/HumanRecordHelpers.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/bursts/KNEffectFireWork.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/render/KNFont3.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "platform/Random.h"

namespace {

constexpr int kHudHpText = 65614, kHudHpBar = 65621;
constexpr int kStandUp = 14, kDead = 12;

// A null text is accepted, so callers can pass an optional control or a failed cast directly. The
// format must take exactly one int.
void SetNumber(SText* text, const char* format, int32_t value) {
  if (text == nullptr) return;
  char buffer[32] = {};
  std::snprintf(buffer, sizeof buffer, format, value);
  text->SetText(buffer, 0);
}

// Copies the whole status, so the own record and the character agree on every value, not just on
// the points that changed.
void CopyStatusToOwnRecord(const CharacterStatus& status) {
  if (g_ObjectManager != nullptr) g_ObjectManager->OwnCharacter.Status = status;
}

}  // namespace

// Sets the points of any character, own or other, then decides between standing up and dying.
// Nothing is stored unless a field scene is current.
int KNHuman::OnHpMpPacket(const uint8_t* packet) {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr) return 1;
  Status.Hp = ReadI32(packet + 12);
  Status.Mp = ReadI32(packet + 16);
  // A target without points left is dropped, so the automatic attack does not stay on it.
  if (field->autoAttackOn != 0 && field->autoAttackTarget == Id && Status.Hp <= 0) field->autoAttackTarget = 0;
  // Only the upper end is capped: 130 points with a maximum of 100 become 100. This comes before
  // the bars and the own record, so they get the capped values.
  if (Status.Hp >= Status.MaxHp) Status.Hp = Status.MaxHp;
  if (Status.Mp >= Status.MaxMp) Status.Mp = Status.MaxMp;
  if (HpBar != nullptr) HpBar->SetValue(Status.Hp);
  if (MpBar != nullptr) MpBar->SetValue(Status.Mp);
  if (IsLocalPlayer() && field->rideActive == 0) {
    field->attackStatusWord = ReadU16(packet + 20);
    field->attackStatusValue = ReadI32(packet + 24);
    CopyStatusToOwnRecord(Status);
    RefreshOwnHud();
  }
  if (Status.Hp > 0) {
    // Only a character that was dying or lies in the dead motion stands up; otherwise its current
    // motion runs on.
    if (Dying == 1 || Motion == kDead) {
      Dying = 0;
      SetAnimation(kStandUp, 0);
    }
  } else if (Dying != 1) {
    Die();
  }
  return 1;
}

// Writes the own character's values into the field's controls, reading Status as it is, so Status
// must be set first. Each control may be absent and is then skipped.
void KNHuman::RefreshOwnHud() {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr) return;
  if (field->control65621 != nullptr) field->control65621->SetValue(Status.Hp);
  if (field->hudMpBar != nullptr) field->hudMpBar->SetValue(Status.Mp);
  if (ThirdBar != nullptr && field->MountBar != nullptr) field->MountBar->SetValue(ThirdBar->value);
  if (field->hudName != nullptr) {
    char name[sizeof Name + 1] = {};
    // The precision stops the read at the end of the array, as a full name has no closing zero.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof Name), Name);
    field->hudName->SetText(name, 0);
  }
  SetNumber(field->control65614, "%d", Status.Hp);
  SetNumber(field->hudMaxHpText, "/ %d", Status.MaxHp);
  SetNumber(field->hudMpText, "%d", Status.Mp);
  SetNumber(field->hudMaxMpText, "/ %d", Status.MaxMp);
  if (ThirdBar != nullptr) {
    // On foot both mount numbers show 0, whatever the bar still holds.
    SetNumber(field->MountValueText, "%d", Mounted != 0 ? ThirdBar->value : 0);
    SetNumber(field->MountMaxText, "%d", Mounted != 0 ? ThirdBar->maximum : 0);
  }
}

// The new points come complete from +12, and the amount at +16 serves only the floating display.
// It is never added to the points, so a lost record cannot make them drift.
int KNHuman::OnHpChangePacket(const uint8_t* packet) {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr) return 1;
  Status.Hp = ReadI32(packet + 12);  // not capped: the server's word stands
  const int16_t amount = ReadI16(packet + 16);
  if (HpBar != nullptr) HpBar->SetValue(Status.Hp);
  const float point[3] = {x, height + 1.0f, z};
  int screenX = 0, screenY = 0;
  const bool local = IsLocalPlayer();
  // Nothing floats for an amount of 0 or when the point one unit above the character's height
  // cannot be projected to the screen.
  if (amount != 0 && field->OverlayGroup != nullptr && ProjectWorldToScreen(&screenX, &screenY, point)) {
    char text[32] = {};
    uint32_t colour = 0xFF5555FF;
    int kind = 2;
    if (amount > 0)
      std::snprintf(text, sizeof text, "+ %d", amount);
    else
      colour = local ? 0xFFFF0000 : 0xFFFFFF00, kind = local ? 4 : 3;
    // The offset follows the interface scale: at a scale of 1.5 it adds 120 to the projected Y.
    field->OverlayGroup->AddChild(new KNFont3(text, screenX, screenY + static_cast<int32_t>(80 * g_UIScaleY), colour,
                                              2.0f, 500, 1, 1500, 0, kind));
  }
  if (local) {
    CopyStatusToOwnRecord(Status);
    if (field->ControlContainer != nullptr) {
      if (auto* bar = dynamic_cast<SProgressBar*>(field->ControlContainer->FindControl(kHudHpBar)))
        bar->SetValue(Status.Hp);
      SetNumber(dynamic_cast<SText*>(field->ControlContainer->FindControl(kHudHpText)), "%d", Status.Hp);
    }
  }
  if (Status.Hp <= 0 && Dying != 1) Die();
  return 1;
}

// One record can carry a motion, a mode and an effect. The effect is shown first; the mode then
// decides whether and how the motion plays. Several branches return early, so the order of the
// tests matters.
int KNHuman::OnMotionPacket(const uint8_t* packet) {
  int32_t motion = ReadI16(packet + 12);
  const uint16_t mode = ReadU16(packet + 14);
  const int32_t effect = ReadI32(packet + 16);
  const float at[3] = {x, height, z};
  bool sequenceShown = false;
  // Effect 1 starts sequence 7 and effect 2 sequence 8, if switch 8 is on. Remembering this keeps
  // mode 3 below from showing a second effect on top.
  if ((effect == 1 || effect == 2) && FxIsEffectEnabled(8) != 0) {
    FxSpawnSequence(effect == 1 ? 7 : 8, -1, D3DXVECTOR3(at[0], at[1], at[2]), 0, 0);
    sequenceShown = true;
  }
  // 100 is not played as an animation: it sets off a firework five units above the character and
  // ends the record.
  if (motion == 100) {
    const float above[3] = {x, height + 5.0f, z};
    CreateEffect<KNEffectFireWork>(above, 0);
    return 1;
  }
  // Mode 1 ends here in every case, and the motion plays only for the classes and skins listed.
  // Class 39 swaps it for motion 16 about half the time, and the sounds are kept for visible
  // characters.
  if (mode == 1) {
    if (ClassCode == 36 || ClassCode == 37) return 1;
    if (ClassCode == 39) {
      if (platform::rand() % 2 == 0) {
        motion = 16;
        if (visible != 0) PlaySoundIndex(267);
      }
      SetAnimation(motion, 0);
    } else if (ClassCode == 56 && LookParts[0].Mesh == 0) {
      SetAnimation(motion, 0);
    } else if (OneOf(skinType, {0, 1, 3, 21})) {
      SetAnimation(motion, 0);
      if (ClassCode == 4 && LookParts[0].Mesh == 15 && visible != 0) PlaySoundIndex(300);
    }
    return 1;
  }
  // The dying state is lifted before the motion is set further down.
  if (mode == 2) Dying = 0;
  if (mode == 3 && !sequenceShown) {
    // Effect 1 or 2 gets here only when switch 8 is off, and then falls back to the plain effect.
    // Sequence 6 needs another effect value and switch 7 on.
    if (effect == 1 || effect == 2 || FxIsEffectEnabled(7) == 0)
      CreateEffect<KNEffectLevelUp>(at, 0);
    else
      StartHumanSequence(6, at, 0, 0);
  }
  // Such a record has shown its effect by now but starts no animation.
  if (motion >= 256) return 1;
  if (g_ObjectManager != nullptr && Id == g_ObjectManager->OwnObjectId) PendingMotionRequest = -1;
  // For ids 1 to 999 with these skins the motions are renumbered: 15 becomes 1, 24 becomes 10, and
  // 13 becomes -1. Other motions stay as they are.
  if (Id >= 1 && Id <= 999 && OneOf(skinType, {3, 7, 8, 25, 28})) {
    if (motion >= 15 && motion <= 24) motion -= 14;
    else if (motion == 13) motion = -1;
  }
  SetAnimation(motion, 0);  // a removed character ignores it
  return 1;
}

int KNHuman::OnMeshEffectPacket(const uint8_t* packet) {
  if (ReadI32(packet + 12) != 1) return 1;
  // Three meshes stand on a diagonal, 0.2 apart in both x and z, with the middle one on the
  // character. A failed creation ends the loop, but the shade is still tried.
  for (int k = -1; k <= 1; ++k) {
    auto* mesh = CreateEffect<KNEffectMesh>(506, 0xFFFFFFFFu, 0, 0.0f);
    if (mesh == nullptr) break;
    mesh->x = x + 0.2f * static_cast<float>(k), mesh->height = height, mesh->z = z + 0.2f * static_cast<float>(k);
    mesh->period = 3000, mesh->life = 8000;
    mesh->scaleXZ = 1.0f, mesh->scaleY = 2.5f;
  }
  if (auto* shade = CreateEffect<KNShade>(3, 118, 1.0f)) {
    // The same life as the meshes, so both run out together.
    shade->life = 8000;
    shade->SetColor(0xFFFFFFFF);
    shade->SetPosition(x, z);
  }
  PlaySoundIndex(1);
  return 1;
}
