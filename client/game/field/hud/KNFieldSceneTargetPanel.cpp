// The selected target's panel at the top of the screen: its face, name, level and the HP
// and MP bars, placed beside the own status frame and rewritten only when a shown value
// changes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/windows/status/CharStateSkin.h"

using namespace fieldplacing;

namespace {

// Name colours for the two states of attackLock: kLockedName while it is non-zero, kPlainName
// while it is 0.
constexpr uint32_t kLockedName = 0xFFFF7060, kPlainName = 0xFFFFE8A0;
constexpr int32_t kPlainPortraits = 541, kNoTexture = -2;
constexpr const char* kTargetFaceFile = "NUI\\target_face.rnt";
constexpr char kAlphaFlag = 65;

// A texture-set index as a sprite record takes it (sets past the first 640 go negative).
int32_t SetTexture(int32_t set) { return set < 0 ? kNoTexture : set < 640 ? set : -set; }

// The face sprite set of monsters and faceless players: cell 0 of its one file.
int32_t TargetFaceSet() {
  // Without a texture manager, or when the file can't be had, the result is -1, which SetTexture
  // turns into kNoTexture.
  if (g_TextureManager == nullptr) return -1;
  const int texture = g_TextureManager->FindOrAddUITexture(kTargetFaceFile, kAlphaFlag);
  return texture >= 0 ? FindOrCreateUITextureSet(texture, 0, 0, 51, 50) : -1;
}

// A format with a single number simply ignores b. The longest text used here, two full-width
// numbers around " / ", is 25 characters, so it fits the buffer.
std::string Format(const char* format, int a, int b = 0) {
  char text[48];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

void SetLabel(SText* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

}  // namespace

// Row of the portrait sheet for a face, or -1 when the id lies outside 1..999 or the face outside
// 0..39. Last digits 6..9 choose rows 0..3 directly, other faces go by their tens: face 27 gives
// row 1, face 23 gives row 2.
int TargetFaceRow(int32_t objectId, int16_t faceIndex) {
  if (objectId < 1 || objectId > 999 || faceIndex < 0 || faceIndex > 39) return -1;
  const int unit = faceIndex % 10;
  const int row = unit >= 6 ? unit - 6 : faceIndex / 10;
  return row <= 3 ? row : -1;
}

// Each maximum is clamped first because it then bounds the current value: Hp 120 of 100 gives 100,
// and a negative maximum gives 0 for both.
TargetValues ClampTargetValues(const CharacterStatus& status) {
  TargetValues v;
  v.maxHp = std::max(status.MaxHp, 0);
  v.hp = status.Hp < 0 ? 0 : std::min(status.Hp, v.maxHp);
  v.maxMp = std::max(status.MaxMp, 0);
  v.mp = status.Mp < 0 ? 0 : std::min(status.Mp, v.maxMp);
  return v;
}

// Null deselects, stored as id 0. Picking the same target again returns early and redraws nothing.
// On a real change the attack lock, a cast in state 1 and the open context menu are dropped before
// the panel is redrawn, as they belonged to the former target.
void KNFieldScene::SetSelectedTarget(KNHuman* target) {
  const int32_t id = target != nullptr ? target->Id : 0;
  if (id == selectedTargetId) return;
  selectedTargetId = id;
  attackLock = 0;
  if (skillCastState[0] == 1) skillCastState[0] = 0;
  contextMenu.CloseFrom(0);
  RefreshTargetPanel();
}

// Looks the target up by id on each call instead of keeping a pointer across calls. Targets[1] is
// cleared first, so the early returns can't leave an old pointer in it; a target that has gone
// also ends the selection and the lock.
KNHuman* KNFieldScene::SelectedTargetInView() {
  Targets[1] = nullptr;
  if (selectedTargetId == 0) return nullptr;
  KNHuman* target = FindFieldHuman(selectedTargetId);
  if (target == nullptr || target->IsRemoved()) {
    selectedTargetId = 0, attackLock = 0;
    return nullptr;
  }
  Targets[1] = target;
  return target;
}

void KNFieldScene::RefreshTargetPanel() {
  if (targetPanel == nullptr) return;
  KNHuman* target = SelectedTargetInView();
  if (target == nullptr) {
    HideTargetPanel();
    return;
  }
  PlaceTargetPanel();
  const TargetValues v = ClampTargetValues(target->Status);
  // Name, level and face are written once per target id. HideTargetPanel zeroes targetShownId, so
  // a target picked again after hiding gets them anew.
  if (targetShownId != target->Id) {
    SetLabel(targetNameText, std::string(target->Name, strnlen(target->Name, sizeof target->Name)));
    SetLabel(targetLevelText, Format("Lv %d", target->Status.Level + 1));
    ShowTargetFace(*target);
    targetShownId = target->Id;
    // Clamped values are never negative, so -1 matches none of them and both bars below are
    // rewritten for the new target.
    std::fill(std::begin(targetShownValues), std::end(targetShownValues), -1);
  }
  if (v.hp != targetShownValues[0] || v.maxHp != targetShownValues[1]) {
    // The bar's maximum is kept at 1 or more even when the target has none, while the text still
    // shows the real 0.
    if (targetHpBar != nullptr) targetHpBar->SetMax(std::max(v.maxHp, 1)), targetHpBar->SetValue(v.hp);
    SetLabel(targetHpText, Format("%d / %d", v.hp, v.maxHp));
    targetShownValues[0] = v.hp, targetShownValues[1] = v.maxHp;
  }
  if (v.mp != targetShownValues[2] || v.maxMp != targetShownValues[3]) {
    if (targetMpBar != nullptr) targetMpBar->SetMax(std::max(target->Status.MaxMp, 1)), targetMpBar->SetValue(v.mp);
    // A target without mana points shows a dash instead of "0 / 0".
    SetLabel(targetMpText, target->Status.MaxMp < 1 ? std::string("-") : Format("%d / %d", v.mp, v.maxMp));
    targetShownValues[2] = v.mp, targetShownValues[3] = v.maxMp;
  }
  if (attackLock != targetNameColourState) {
    if (targetNameText != nullptr) targetNameText->SetTextColor(attackLock != 0 ? kLockedName : kPlainName);
    targetNameColourState = attackLock;
  }
  if (targetPanel->visible == 0) targetPanel->SetVisible(1);
}

// Needs a non-null targetPanel, which RefreshTargetPanel checks before calling.
void KNFieldScene::HideTargetPanel() {
  targetPanel->SetVisible(0);
  targetShownId = 0;
  targetPanelBottom = 0;
  contextMenu.CloseFrom(0);
}

float KNFieldScene::AvailableWidth() const {
  const float reserved = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->viewInsetWidth) : 0;
  return fieldplacing::ScreenWidth() - reserved;
}

// Starts from a fixed scaled place, or 4 scaled units right of control 69634 while that is
// visible.
void KNFieldScene::PlaceTargetPanel() {
  const float s = g_UIScale, available = AvailableWidth(), w = targetPanel->width;
  float x = 345 * s, y = 5 * s;
  if (control69634 != nullptr && control69634->visible != 0) {
    const auto [left, top] = ScreenOrigin(*control69634);
    x = left + control69634->width + 4 * s, y = top;
  }
  // A panel as wide as the room starts at the left edge; one that sticks out is pushed back: with
  // 800 available and width 200, x 700 becomes 600.
  if (w >= available || x < 0) x = 0;
  else if (x + w > available) x = available - w;
  targetPanel->SetPos(x, y);
  // Keeps the lowest bottom edge reached while the panel stays up; hiding it starts again from 0.
  targetPanelBottom = std::max(targetPanelBottom, y + targetPanel->height);
}

void KNFieldScene::ShowTargetFace(const KNHuman& target) {
  if (targetFacePanel == nullptr) return;
  UISpriteRecord& face = targetFacePanel->sprite;
  const int row = TargetFaceRow(target.Id, target.FaceItem);
  const auto* ownIcon = As<SPanel>(69636);
  // The own character copies the picture of control 69636, so both show the same portrait.
  if (&target == Player && ownIcon != nullptr) {
    face.textureIndex = ownIcon->sprite.textureIndex, face.setEntry = ownIcon->sprite.setEntry;
  } else if (row < 0) {
    face.textureIndex = SetTexture(TargetFaceSet()), face.setEntry = 0;
  } else {
    const CharStateSkin* skin = GetCharStateSkin();
    face.textureIndex = skin != nullptr && skin->applied != 0 ? SetTexture(skin->portraits) : kPlainPortraits;
    // Each row holds three entries and a target shows the first: row 2 gives entry 6.
    face.setEntry = row * 3;
  }
}
