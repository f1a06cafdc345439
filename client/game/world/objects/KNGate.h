#pragma once
// A door of the field that the server opens and closes: a pair of swinging leaves, a
// sinking or a rising leaf. It blocks the walkable ground under it through the movement
// window and can be picked while closed in its pickable state. Lamp gates carry a
// coloured glow of their own.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/world/items/KNItem.h"

class KNEffectBillBoard2;

class KNGate : public KNItem {
public:
  enum State : int32_t { kOpen = 1, kClosed = 2, kClosedPickable = 3, kOpening = 4, kClosing = 5, kClosingPickable = 6 };
  enum Kind : uint16_t { kDoubleSwing = 0, kSinking = 1, kRising = 2 };

  ~KNGate() override;

  int FrameMove(uint32_t time) override;
  int Render() override;
  int HitTestCursor(int, int) override;
  // Takes the gate's model rules from the item; the creators call it right after SetItem.
  virtual void SetGateItem(const ItemData& item);
  // Starts a state; asking for the state the gate already rests in changes nothing.
  virtual void SetGateState(int32_t state);
  // Writes `value` into the movement window under the gate's shape.
  void StampGateFootprint(int8_t value);

  EffectLink<KNEffectBillBoard2> gateGlow;  // the lamp gates' glow (base meshes 989..992)
  float openAmount = 0;  // 0 closed .. pi/2 open: an angle or a distance by kind
  int32_t gateState = 0;
  uint32_t stateStartTime = 0;
  uint16_t gateItem = 0;
  int32_t leafMesh = 0;
  int32_t baseMesh = 0;
  float leafOffset = 0;  // the leaf's hinge along the gate's own x axis
  uint16_t footprintSet = 0;  // 1: the movement window holds the server's value
  uint16_t gateKind = kDoubleSwing;
  float hitMinusX = 0, hitPlusX = 2, hitMinusZ = 0, hitPlusZ = 2;

private:
  void MakeLampGlow();
  // Whether the gate lies more than 33 cells from the local player's route destination.
  bool FarFromPlayer() const;
  void UpdateGateMaterial();
  // Draws one leaf turned by (yaw, pitch), shifted along the gate's x axis and placed at
  // a world point; false when its mesh is missing.
  bool DrawLeaf(int32_t mesh, float yaw, float pitch, float shift, float px, float pheight, float pz);
  int DrawLeaves();
};
