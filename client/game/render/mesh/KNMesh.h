#pragma once
// One static mesh: a vertex buffer, a 16-bit index buffer and up to 32 subsets, each with
// a texture of the effect or the model list, with its bounds and drawing scale. Created
// by the mesh manager on first use (or as a skinned part's geometry) and aged out.
#include <array>
#include <cstdint>
#include <string>

#include "game/render/mesh/MeshSubset.h"

class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
struct StaticMeshData;
struct PartMeshData;

class KNMesh {
public:
  KNMesh() = default;
  virtual ~KNMesh();
  KNMesh(const KNMesh&) = delete;
  KNMesh& operator=(const KNMesh&) = delete;

  // Reads a static mesh file and creates its buffers; 0 (logged) when the file is missing,
  // damaged, a subset's texture is listed under neither its name nor the mesh's, or a
  // buffer cannot be created. A failed load leaves no buffer behind.
  int Load(const std::string& path);
  // Creates the buffers of a skinned part's geometry; false when one cannot be created.
  bool AttachPart(const PartMeshData& part);

  // Drawing (KNMeshDraw.cpp). The placements set the world transform and draw; each
  // returns 1.
  struct Pose {
    float x, y, z;
    float rotation[4];  // quaternion x, y, z, w
    char mode;
    int textureOffset;
  };
  virtual int RenderPose(Pose pose);
  virtual int RenderAt(float x, float y, float z, float yaw, float pitch, float roll, char mode, int textureOffset);
  // Draws every subset with its texture, first scrolling the second texture coordinates by
  // the animation mode (1..7, 100, 101) on the two-set format; 1 (also when nothing is drawn).
  virtual int Draw(char mode, int textureOffset);
  // As RenderAt, fully lit in white.
  virtual int RenderLit(float x, float y, float z, float yaw, float pitch, float roll, char mode, int textureOffset);
  // A 3-D item in a UI rectangle at screen (x, y), with the view and projection in effect,
  // tinted by the colour and glowing by kind and level.
  virtual int RenderInUI(int x, int y, float yaw, float scale, uint32_t colour, int glowLevel, int textureOffset,
                         int16_t glowKind);
  // Binds the list texture to stage 0 and stamps its use.
  void SetTexture(int index);
  // 0 when a draw fails.
  int DrawSubsets(int textureOffset);

  int32_t textureList = 0;  // 1: subset textures from the effect list, else the model list
  int32_t loadFailed = 0;   // part cache: the file did not load
  uint32_t vertexStride = 0;
  uint32_t vertexFormat = 0;
  uint32_t subsetCount = 0;
  MeshSubset subsets[kMaxSubsets] = {};
  std::array<int32_t, kMaxSubsets> textureIndices{};
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  uint32_t lastUse = 0, timeToLive = 0;  // ageing stamps (ms of timeGetTime)
  float scaleXZ = 1.0f, scaleY = 1.0f;
  float center[3] = {};
  float radius = 1.0f;
  float extent = 0;  // the largest absolute bound coordinate (0 without vertices)
  // What the last effect recolouring wrote into the vertices and the render device's
  // world-lighting frame of that write (0: no frame remembered), so effects that share
  // the mesh skip writing the same colour twice in one frame.
  uint32_t effectColour = 0;
  int32_t effectColourFrame = 0;
  float maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
  int32_t uvInitPending = 1;

private:
  bool ResolveTextures(const StaticMeshData& data, const std::string& path);
  bool CreateBuffers(uint32_t indexBytes, uint32_t vertexBytes, uint32_t usage);
  void FillBuffers(const uint8_t* indices, uint32_t indexBytes, const uint8_t* vertices, uint32_t vertexBytes);
  void ReleaseBuffers();
  void AnimateTextureCoordinates(char mode);
  void SetGlowStages(int kind, int level, int textureOffset);
  int Place(const struct D3DXMATRIX& world, char mode, int textureOffset);
};
