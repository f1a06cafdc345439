#pragma once
// Puts this frame's shadow mask onto the terrain: a grid of 2-unit cells over the square
// the mask covers follows the ground, each vertex carrying its mask coordinates (worked out
// once per grid, not per frame), drawn over the ground with multiplicative blending so the
// mask's grey darkens what lies below. Vertices near the border fade the shadow out.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/scene/TreeNode.h"
#include "game/render/shadow/ShadowProjection.h"

class IDirect3DTexture9;
class KNGround;

struct ReceiverVertex {
  float x, y, z;  // y is the height
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(ReceiverVertex) == 24);

inline constexpr int kReceiverMaxCells = 64;  // cells a side at most

class ShadowReceiver : public TreeNode {
public:
  int Render() override;
  void BuildGrid(const ShadowProjection& projection);

  std::vector<ReceiverVertex> GridVertices;
  std::vector<uint16_t> GridIndices;
  int32_t Columns = 0, Rows = 0;
  uint8_t GridValid = 0;
  float KeyEyePoint[3] = {};
  float KeyLightRadius = 0.0f;
  int32_t KeyMapSize = 0;
  D3DXMATRIX KeyViewProj{};
  KNGround* KeyGround = nullptr;
  std::array<KNGround*, 4> KeyNeighbours{};

private:
  // Whether the grid was built for this projection over this ground.
  bool KeyMatches(const ShadowProjection& projection, const KNGround* ground) const;
  void Draw(IDirect3DTexture9* mask);
};
