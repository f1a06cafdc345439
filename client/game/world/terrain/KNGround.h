#pragma once
// One terrain field: 64 x 64 tiles of 2 x 2 world units read from "Env\Field%02d%02d.trn",
// with the derived zone type, vertex normals, the 1-unit walk-height grid the movement
// rules read and the open edges. Answers the scene's ground queries (height, colour,
// ground kind, water, cursor hits) for its own square.
#include <cstdint>

#include "game/core/data/MoveWindow.h"
#include "game/core/scene/TreeNode.h"
#include "game/world/terrain/GroundShake.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx/D3DXMath.h"

class KNSea;
class RenderDevice;

inline constexpr int kFieldTiles = 64;
inline constexpr int kFieldCells = 128;
inline constexpr float kFieldSize = 128.0f;
inline constexpr float kOutsideField = -10000.0f;
inline constexpr float kNoWater = -100.0f;
inline constexpr int kFieldSeas = 10;

#pragma pack(push, 1)
struct TerrainTile {
  int8_t heightStep;  // height x 10
  uint8_t baseTexture;
  uint8_t baseOrientation;
  uint8_t overlayTexture;
  uint8_t overlayOrientation;
  uint8_t reserved[3];
  uint32_t color;  // ARGB; alpha passed through to the vertex colour
};
#pragma pack(pop)
static_assert(sizeof(TerrainTile) == 12);

// A picking ray in world space (direction normalised).
struct GroundRay {
  D3DXVECTOR3 origin, direction;
};

class KNGround : public TreeNode {
public:
  enum Edge { kWest = 0, kEast = 1, kSouth = 2, kNorth = 3 };

  KNGround();
  ~KNGround() override;

  // 1 when read; 0 (and nothing changed) when the file cannot be opened or is not a whole
  // field.
  int LoadField(const char* path);
  // Links a field next to this one and copies the seam; 0 when null or not adjacent.
  int AttachNeighbour(KNGround* other);
  void ApplyFieldEdges(int x, int z);

  float GetHeight(float x, float z) const;
  void GetColor(float x, float z, float out[4]) const;
  int GetAttribute(float x, float z) const;
  float GetWaterHeight(float* out, float x, float z) const;
  // The first registered sea whose water rectangle holds (trunc x, trunc z), or null.
  const KNSea* SeaAt(float x, float z) const;
  // The terrain point hit by a picking ray (the cursor's), or (0, -10000, 0).
  D3DXVECTOR3 PickAlongRay(const GroundRay& ray);
  // The terrain point under the game cursor, or (0, -10000, 0).
  D3DXVECTOR3 PickCursor();
  D3DXVECTOR3 ComputeNormal(int column, int row) const;

  // Composes the minimap from the tiles of this field and its eight neighbours.
  void BuildMinimap();
  void RestoreDeviceObjects() override { BuildMinimap(); }
  int FrameMove(uint32_t time) override;
  // Draws the tiles ahead of the camera; 0 while scenery is hidden.
  int Render() override;

  int8_t Step(int column, int row) const { return tiles[row][column].heightStep; }
  // The linked neighbour across an edge (kWest .. kNorth), or null.
  KNGround* Neighbour(int edge) const {
    KNGround* const links[4] = {westField, eastField, southField, northField};
    return links[edge];
  }

  char fieldName[128] = {};
  int32_t fieldX = 0, fieldY = 0;
  float originX = 0, originZ = 0;
  int32_t zoneType = 0;
  KNGround* westField = nullptr;
  KNGround* eastField = nullptr;
  KNGround* southField = nullptr;
  KNGround* northField = nullptr;
  TerrainTile tiles[kFieldTiles][kFieldTiles] = {};  // [row][column]
  int8_t walkHeights[kFieldCells][kFieldCells] = {};  // [row][column], 127 = blocked
  uint8_t cellMarks[kFieldCells][kFieldCells] = {};
  D3DXVECTOR3 normals[kFieldTiles][kFieldTiles] = {};
  D3DMATERIAL9 groundMaterial{};
  uint8_t edgeOpen[4] = {};  // west, east, south, north
  KNSea* seas[kFieldSeas] = {};
  int32_t seaCount = 0;
  uint32_t frameTime = 0;
  int32_t drawEnabled = 1;
  int32_t wireframe = 0;
  uint32_t lastEffectTime = 0;
  float rippleStrength = 2.0f;
  float rippleX = 0, rippleZ = 0;
  uint32_t rippleStart = 0;
  GroundShake shake;  // the last shake source; the camera trembles with it

private:
  void BeginTerrainStates(RenderDevice& device) const;
  void EndTerrainStates(RenderDevice& device) const;
  void DrawTile(RenderDevice& device, int column, int row, int dx, int dz);
  void ApplyRipple(float x, float* y, float z) const;
  // Sparks, embers and fire over the lava tile (column, row), into the scene's effect layer.
  void SpawnLavaEffects(int column, int row);
  // Corner height in world units, the last row and column repeating the edge.
  float CornerHeight(int column, int row) const;
  bool PickCell(const GroundRay& ray, int column, int row, D3DXVECTOR3* hit) const;
  bool PickTile(const GroundRay& ray, int column, int row, D3DXVECTOR3* hit) const;
  void DeriveNormals();
  void DeriveWalkHeights();
  void BlockClosedEdges();
  void CopySeamEast(KNGround& east) const;
  void CopySeamNorth(KNGround& north) const;
};

// Zone type of the field loaded last.
extern int g_ZoneType;
// "cdata.bin": read once, by the first terrain built outside the field scene.
extern uint8_t g_CData[8192];
extern int32_t g_CDataPending;
extern D3DXVECTOR3 lastPick;
// The minimap zoom: 0.6 for the small map, 1.5 enlarged.
extern float g_MinimapScale;
extern uint8_t g_FieldEdgesTried;
// Counts every change to the heights, walk heights or links of any field (loads, edges,
// seams, footprints, fields made or deleted): what keeps ground heights sampled earlier
// knows, by a changed count, to sample again.
extern uint32_t g_TerrainEdits;

// The zone type of field (x, y): 0 plain, 1 and 2 lava, 3, 4, 5.
int ZoneTypeOf(int x, int y);
