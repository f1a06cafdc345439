#pragma once
// What the animated scenery shares (trees, foliage, ships, fish, floats and butterflies):
// the skinned model made from a look of eight parts and sixteen grades, the cheap near-area
// test that drops most of them out of a frame, and the sun-lit material.
#include <cstdint>

#include "game/world/KNObject.h"
#include "platform/d3d9/D3D9Types.h"

class KNSkinMesh;

// The part list and grades handed to the skinned model; only part 0 and grade 0 are used.
struct SceneryLook {
  uint16_t parts[8][2] = {};  // mesh, texture
  uint8_t grades[16] = {};
  void SetPart0(uint16_t mesh, uint16_t texture) { parts[0][0] = mesh, parts[0][1] = texture; }
};

// A world object drawn as a skinned model of its look: a device reset drops the model's
// meshes and builds them again, and its creator may start another animation.
class SkinnedScenery : public KNObject {
public:
  void RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void SetMotion(int32_t index);

  SceneryLook look;
};

// A model of the object's skin type and look, placed where the object stands and not yet
// built; the object owns it (its `skinMesh`).
KNSkinMesh* NewSceneryModel(KNObject& object, const SceneryLook& look);
// Makes and builds the model when the object has none (a device restore).
void RestoreSceneryModel(KNObject& object, const SceneryLook& look);
// Drops the model's device meshes (before a device reset).
void ReleaseSceneryModel(KNObject& object);

// The object takes part in a frame when its area key is -1 or one of the camera's four
// nearest areas.
bool InNearArea(const KNObject& object);

// The ground colour under a point (white without a scene), as red, green, blue, alpha.
D3DCOLORVALUE GroundColourAt(float x, float z);
// The device's sun and ambient light colours (white and 0.69 grey without a device).
D3DCOLORVALUE SunColour();
D3DCOLORVALUE AmbientColour();

// The material of the sun-lit scenery: diffuse `c`, no ambient, white specular and an
// emissive of 0.4 x ambient + 0.4 x c's red.
void SetSunlitMaterial(KNSkinMesh& model, D3DCOLORVALUE c);

// The alpha reference of the scenery's cut-out textures: 170 with a 32-bit back buffer,
// else 255.
uint32_t SceneryAlphaRef();

// Draws the model where it stands (no lift, full scale); 0 when it has no pose yet.
int DrawSceneryModel(KNSkinMesh& model);
