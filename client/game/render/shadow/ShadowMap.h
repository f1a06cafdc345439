#pragma once
// Real shadows: each frame the sun's orthographic view of the casters around the camera's
// focus is drawn in a flat grey into a white square texture (the mask), softened at the
// highest quality by a blur into a second texture; the shadow receivers project it onto
// the ground. The first Direct3D failure logs one line and switches real shadows off for
// the rest of the run (the options then show and store the blob shadows' level).
#include <array>
#include <cstdint>
#include <vector>

#include "game/render/shadow/ShadowProjection.h"
#include "platform/d3d9/Device.h"

class KNHuman;
class KNObject;
class KNObjectContainer;
class KNSkinMesh;
class KNTree;

inline constexpr int kStaticCasterLimit = 4096;  // objects of a container looked at

// The static casters of one object container, built again only when the container in the
// slot changes. Containers are keyed by their serial as well as their address: a field
// reloaded in place can get a new container at the old address with the same count.
struct StaticCasterCache {
  struct Entry {
    KNObject* object;
    KNTree* tree;  // the same object as a tree; null for houses and plain objects
  };
  KNObjectContainer* Container = nullptr;
  const void* ObjectArray = nullptr;
  int32_t ContainerSerial = 0;
  int32_t ObjectCount = -1;  // -1: nothing cached
  std::vector<Entry> List;

  void Reset();
  // Rebuilds the list unless it was built from this very container; null resets.
  void Refresh(KNObjectContainer* container);
};

class ShadowMap {
public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the mask (and with `blur` the second texture); true when made or nothing to make.
  bool CreateTargets(IDirect3DDevice9* device, int32_t size, bool blur);
  void Release();
  // The pass of one frame, at the scene's shadow pass node.
  void Render();
  // Unbinds every stage whose cached texture is one of the shadow textures.
  void UnbindTextures();
  bool Blur(IDirect3DDevice9* device);
  void CollectHumanCasters(float focusX, float focusZ, float radius, int32_t maxCasters);
  void AddCaster(KNHuman* human);
  void DrawStaticCasters();
  // Whether `object` was drawn into this frame's valid mask.
  bool CastsFor(const KNObject* object) const;

  struct Candidate {
    KNHuman* human;
    float distanceSq;
    float ranking;
  };

  std::array<IDirect3DTexture9*, 2> Textures{};
  std::array<IDirect3DSurface9*, 2> Surfaces{};
  int32_t MapSize = 0;
  uint8_t BlurEnabled = 0;
  int32_t CurrentTexture = 0;  // the texture receivers sample: 1 after a blur
  uint8_t Active = 0;          // the mask is valid for this frame
  uint8_t OffForSession = 0;
  uint8_t FailureLogged = 0;
  ShadowProjection Projection;
  std::vector<KNHuman*> Casters, PreviousCasters;
  std::vector<Candidate> Candidates;
  std::array<StaticCasterCache, 2> StaticCaches;

private:
  // Logs the step once, releases everything and switches real shadows off for the run.
  void Fail(const char* step, HRESULT code);
  // Whether the frame has a mask to draw and where it is centred.
  bool ShouldDraw(float focus[3]) const;
  // The targets for `quality`, made again when they differ; false to skip the frame.
  bool EnsureTargets(const ShadowQuality& quality);
  // The mask pass proper, with target, transforms and states already saved.
  bool DrawMask(const ShadowQuality& quality, const float focus[3]);
  void SetLightTransforms(const D3DMATRIX& view, const D3DMATRIX& projection);
};

// Draws one skinned model into the current target in its present pose.
void DrawSkinMeshCaster(KNSkinMesh* mesh);

// The shadow colour for a world light colour: brighter light, darker shadow.
uint32_t ShadowColourFor(const float light[3]);
