#pragma once
// The base of every short-lived visual effect: a node of the current scene's effect layer
// that the frame walk steps with the server clock and the render walk draws. An effect
// ends itself by marking itself removed; the object manager frees removed nodes after the
// frame. Holders other than the layer keep links (EffectLink) and never delete an effect.
#include <cstdint>

#include "game/core/scene/TreeNode.h"
#include "game/effects/EffectLink.h"
#include "platform/d3d9/D3D9Types.h"

class KNEffect : public TreeNode, public LinkTarget {
public:
  KNEffect();

  // 1 when a scene exists and it is not the field scene, or the effect is enabled and the
  // object manager has a camera; stored in `visible`.
  virtual int IsVisible();

  int32_t enabled = 1;  // the owner's wish to show it
  int32_t visible = 1;  // result of the last visibility test; Render draws only while 1
  D3DMATRIX world;  // zero until a subclass builds it
  int32_t additiveBlend = 0;  // 1 additive, 0 alpha blending
  float scale = 1.0f;
  float x = 0, height = 0, z = 0;
};

// Ends a node the way the object manager removes one: removed flag, the manager's
// pending purge, and the scene's direct children that follow it stop following. Without an
// object manager nothing happens (the node stays until its scene goes).
void MarkRemoved(TreeNode* node);

// Ends an effect: hidden at once, then marked removed.
void EndEffect(KNEffect* effect);

// Lets go of an effect a holder kept: it stops following anything and is marked removed;
// the link reads null. Nothing happens for an effect that already went.
template <class T>
void ReleaseKept(EffectLink<T>& link) {
  if (T* effect = link.get()) {
    effect->Target = nullptr;
    MarkRemoved(effect);
  }
  link = nullptr;
}

// Per class, a number for each new instance: 0, 1, 2 ... wrapping at `modulo`. Effects that
// pulse or start out of step take it in place of their address, so runs repeat.
uint32_t NextSerial(uint32_t& counter, uint32_t modulo);

// Links an effect as the first child of the current scene's effect layer, which owns it
// from then on. False (and nothing linked) without a scene or effect layer.
bool LinkEffect(TreeNode* effect);

// Builds an effect and links it into the current scene's effect layer; null (and nothing
// kept) when there is no layer to own it.
template <class T, class... Args>
T* CreateEffect(Args&&... args) {
  T* effect = new T(static_cast<Args&&>(args)...);
  if (LinkEffect(effect)) return effect;
  delete effect;
  return nullptr;
}

// True when the area id is -1 or one of the first `count` (at most 9) shown areas of the
// camera; false otherwise, always so for a count of 0 or less.
bool IsAreaShown(int32_t areaId, int count);

// The server clock in ms; 0 without a timer manager.
uint32_t EffectClock();

// Age of an effect started at its first update: starts it (start 0) at `now`; a clock
// earlier than the start counts as the whole life, so such an effect ends.
uint32_t StartAndAge(uint32_t now, uint32_t& start, int32_t life);

// The texture frame of an animation of `count` frames of `duration` ms at that age; 0
// without animation.
int32_t AnimationFrame(uint32_t age, int32_t count, int32_t duration);

// Plays sound `index` when the sound manager has it; silent otherwise.
void PlayEffectSound(int index);

// The ground height the current scene's movement window gives at a point: its byte at the
// point's cell, clamped into the window, in tenths (a blocked cell, 127, counts as 0); 0
// without a scene.
float MoveWindowGroundHeight(float x, float z);
