#pragma once
// The warm pools of light round the field's fires, glows and lamps: each frame the 128 light
// sources nearest the camera's focus brighten the ground under them in their colour, through
// a small grid that follows the terrain textured with a round falloff. Lights flicker or
// pulse, are dim by day and full at night where the zone has a day cycle, and lamps fade as
// they are switched on and off. Drawn in the field scene after the terrain.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/scene/TreeNode.h"
#include "game/render/lights/LightSelection.h"
#include "game/render/lights/PoolLight.h"

class IDirect3DDevice9;
class IDirect3DTexture9;
class KNFieldScene;
class KNScene;
class RenderDevice;

class LightPoolRenderer : public TreeNode {
public:
  LightPoolRenderer() = default;
  ~LightPoolRenderer() override;

  int Render() override;
  // The falloff texture goes before the device does (it is remade on the next draw).
  void InvalidateDeviceObjects() override;

  void GatherLights(const KNScene& scene);
  bool CreateLightTexture(RenderDevice& device);
  void FlushBatch(RenderDevice& device);

  std::vector<PoolLight> Pool;
  std::array<uint64_t, 13> Signature{};
  uint8_t SignatureValid = 0;
  std::vector<int32_t> Candidates;
  std::vector<CandidateKey> CandidateKeys;
  std::vector<int32_t> Selected;
  std::vector<PoolVertex> BatchVertices;
  std::vector<uint16_t> BatchIndices;
  float AmbientIntensity = 0.3f;
  float LampIntensity = 0.0f;
  uint32_t LastTime = 0;
  uint8_t IntensityStarted = 0;
  IDirect3DTexture9* LightTexture = nullptr;
  IDirect3DDevice9* LightTextureDevice = nullptr;
  uint8_t LightTextureFailed = 0;

private:
  std::array<uint64_t, 13> DescribeSources(const KNScene& scene) const;
  bool AnyLampOn(const KNScene& scene) const;
  void SmoothIntensities(const KNScene& scene, bool lampsOn, uint32_t now);
  void SelectLights(const KNScene& scene, const float eye[3], const float focus[2], float range);
  void DrawSelected(RenderDevice& device, uint32_t now);
  void ReleaseLightTexture();
};
