/*
 * Holds what effects have in common: the default visibility rule, the links that holders keep to
 * them, joining and leaving the scene, and small helpers for sound, ground height and timing. A
 * link and its target refer to each other through a singly linked list, so whichever goes first
 * must detach from the other.
 */
#include "game/effects/KNEffect.h"

#include <algorithm>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/world/KNCamera.h"

KNEffect::KNEffect() { Tag = -1; }

LinkTarget::~LinkTarget() {
  // Clearing `target_` also keeps a link's later Reset from walking the list of a deleted target.
  while (EffectLinkBase* link = links_) {
    links_ = link->next_;
    link->target_ = nullptr;
    link->next_ = nullptr;
  }
}

void EffectLinkBase::Reset(LinkTarget* target) {
  if (target_ != nullptr) {
    // Walks the pointers themselves, so the head and a middle link are removed alike. The loop has
    // no end check: a link with a target must be on that target's list.
    EffectLinkBase** at = &target_->links_;
    while (*at != this) at = &(*at)->next_;
    *at = next_;
  }
  target_ = target;
  next_ = nullptr;
  if (target != nullptr) {
    next_ = target->links_;
    target->links_ = this;
  }
}

uint32_t NextSerial(uint32_t& counter, uint32_t modulo) {
  const uint32_t serial = counter;
  // Cycles through 0 .. modulo - 1, returning the value before the step; `modulo` must not be 0.
  counter = (counter + 1) % modulo;
  return serial;
}

int KNEffect::IsVisible() {
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr)
    visible = 0;
  else if (scene->Kind != kKindField)
    visible = 1;
  else
    visible = enabled != 0 && g_ObjectManager != nullptr && g_ObjectManager->GetCamera() != nullptr ? 1 : 0;
  return visible;
}

void MarkRemoved(TreeNode* node) {
  if (node == nullptr || g_ObjectManager == nullptr) return;
  g_ObjectManager->RemoveNode(node);
}

void EndEffect(KNEffect* effect) {
  if (effect == nullptr) return;
  effect->visible = 0;
  MarkRemoved(effect);
}

bool LinkEffect(TreeNode* effect) {
  KNScene* scene = g_CurrentScene;
  if (effect == nullptr || scene == nullptr || scene->EffectGroup == nullptr) return false;
  scene->EffectGroup->AddChild(effect);
  return true;
}

bool IsAreaShown(int32_t areaId, int count) {
  // Area -1 counts as shown everywhere, even with an empty list.
  if (areaId == -1) return true;
  if (count <= 0) return false;
  const int n = std::min(count, kShownAreas);
  return std::find(g_ShownAreaIds, g_ShownAreaIds + n, areaId) != g_ShownAreaIds + n;
}

void PlayEffectSound(int index) {
  if (g_SoundManager == nullptr) return;
  if (CSound* sound = g_SoundManager->GetSound(index)) sound->Play(0);
}

float MoveWindowGroundHeight(float x, float z) {
  constexpr int8_t kBlocked = 127;
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr) return 0;
  const int8_t cell = scene->GetMoveAttribute(x, z);
  // Cells hold tenths of a unit, so 15 means 1.5; the blocked mark is no height and gives 0.
  return cell == kBlocked ? 0.0f : static_cast<float>(cell) * 0.1f;
}

uint32_t EffectClock() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

uint32_t StartAndAge(uint32_t now, uint32_t& start, int32_t life) {
  // A start of 0 means not started yet. When the clock has stepped back before the start, the full
  // life is returned, so the effect counts as expired.
  if (start == 0) start = now;
  return now < start ? static_cast<uint32_t>(life) : now - start;
}

int32_t AnimationFrame(uint32_t age, int32_t count, int32_t duration) {
  if (duration <= 0) return 0;
  const int64_t period = int64_t{count} * duration;
  // Wraps the age into one cycle: 4 frames of 100 ms at age 650 give 250 / 100 = frame 2. A count
  // of 0 uses period 1 and yields frame 0.
  return static_cast<int32_t>(age % static_cast<uint64_t>(period > 0 ? period : 1) / static_cast<uint64_t>(duration));
}
