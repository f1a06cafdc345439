#pragma once
// A textured square laid on the terrain: n x n cells of 2 x 2 world units whose vertices
// take the ground height, so the texture follows the slopes. Blob shadows, marks under
// skill effects and the shade a billboard carries are made of it.
#include <cstdint>
#include <memory>

#include "game/core/KeptSinCos.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

class KNEffectBillBoard;
class KNGround;
class KNObject;

class KNShade : public KNEffect {
public:
  // More cells per side than this would overflow the 16-bit indices.
  static constexpr int32_t kMaxGridCells = 255;

  // At least 2 cells per side; the size is not used.
  KNShade(int32_t gridCells, int32_t texture, float size);
  ~KNShade() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  int IsVisible() override;
  // Centres the grid on (x, z) and lays it on the ground; 0 for an empty shade.
  virtual int SetPosition(float x, float z);
  virtual void RenderDecal();
  virtual void SetColor(uint32_t argb);

  // The ground height at (x, z) from the current scene's field or a linked neighbour. With
  // `useFineHeights` a raised one-unit cell at (ax, az) at least 0.3 above the tile lifts
  // the result. False when no field holds the point.
  static bool SampleGroundHeight(bool useFineHeights, float* height, float x, float z, float ax, float az);
  // As above without the fine cells; outside every field the nearest tile of the current
  // one, and 0 without a field.
  static float GroundHeightAt(float x, float z);

  int32_t texture = 0;
  std::unique_ptr<EffectVertex[]> vertices;
  std::unique_ptr<uint16_t[]> indices;
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  int32_t gridCells = 2;
  float textureAngle = 0;  // rotation of the texture about the centre, radians
  uint32_t start = 0;
  int32_t life = 0;  // ms; 0 = endless
  int32_t channels[4] = {};  // A, R, G, B set by SetColor, scaled by the fade
  int32_t fadeCurve = 1;     // 1: |sin|, otherwise |cos| of half the angle
  int32_t alphaOnly = 0;     // 1: the fade scales alpha only
  int32_t shadow = 0;        // 1: the blob shadow of `caster`
  KNObject* caster = nullptr;
  KNEffectBillBoard* owner = nullptr;  // the billboard that carries this shade, if any

private:
  // What the grid's corners and heights were laid from: the field, the terrain edit count,
  // the first column and row, and the one-unit cell under the centre (which may lift it).
  struct GroundKey {
    const KNGround* ground = nullptr;
    uint32_t terrainEdits = 0;
    int column = 0, row = 0, cellX = 0, cellZ = 0;
    bool laid = false;
    bool operator==(const GroundKey&) const = default;
  };
  GroundKey KeyAt(float px, float pz, int column, int row) const;
  void LayOnGround(float px, float pz, int column, int row, bool lifted);
  void PlaceTexture(float px, float pz);

  void Fade(uint32_t now);
  void SetAllColours(uint32_t argb);
  int VertexIndex(int row, int column) const { return row * (gridCells + 1) + column; }

  GroundKey laidOn_;
  KeptSinCos textureSinCos_;
};
