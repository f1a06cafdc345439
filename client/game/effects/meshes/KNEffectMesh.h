#pragma once
// One cached mesh of the mesh manager drawn at a point: a colour written into the shared
// mesh, optional pulsing, texture scrolling, growth and spin over a repeating period.
// Skill effects build rings, pillars and shapes of it; the field objects' braziers, water
// and glowing statues are mesh effects too.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNMesh;
class RenderDevice;

class KNEffectMesh : public KNEffect {
public:
  // The additive flag defaults to 1: 1 additive, 3 textured with a material, other values
  // alpha-blended.
  KNEffectMesh(int32_t meshIndex, uint32_t argb, int32_t animation, float yaw);

  int FrameMove(uint32_t now) override;
  int Render() override;
  int IsVisible() override;

  int32_t meshIndex = 0;  // 0..3047
  uint32_t colour = 0;    // ARGB, written into the mesh's vertices
  float yaw = 0, pitch = 0, roll = 0;
  float scaleXZ = 1.0f, scaleY = 1.0f;
  int32_t animation = 0;  // 0 none; 1, 5 texture; 2 rise and spin; 3 spin; 4 grow and fade
  int32_t texture = -1;   // given to the mesh by animations 1, 4 and 5
  float phase = 0;        // 0..1 within the period
  uint8_t pulse = 0;      // 1: the brightness pulses over the period
  uint8_t scrollMode = 0;  // 1: u scrolls with the phase; 2: v scrolls with the clock
  uint32_t life = 0;      // ms; 0 = endless
  uint32_t start = 0;     // server time at construction
  uint32_t period = 1000;  // ms of one cycle
  int32_t channels[4] = {};  // A, R, G, B of the colour

private:
  static constexpr int kGoOn = -1;
  // The area and distance gate: kGoOn, or the value the step returns at once.
  int Gate(int shownAreas) const;
  bool BehindCamera() const;
  bool OnScreen(const KNMesh& mesh) const;
  void SetBlendStates(RenderDevice& device) const;
  void SetMaterialColour(RenderDevice& device) const;
  void WriteVertices(KNMesh& mesh, const RenderDevice& device) const;
  // The drawn yaw after the animation, with the mesh's texture and scales set.
  float Animate(KNMesh& mesh) const;
  void DrawWithEdgeFade(KNMesh& mesh, RenderDevice& device, float drawYaw) const;
};

// Mesh effects of these meshes are never drawn, nor updated in the field scene.
bool IsUndrawnEffectMesh(int32_t meshIndex);
