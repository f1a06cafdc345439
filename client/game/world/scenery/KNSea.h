#pragma once
// A rectangle of water: a grid mesh the sea builds itself, moved every frame by waves with
// scrolling texture coordinates, drawn with one of three looks (the special seas of field
// columns 28..29 and rows 22..23, the snowy zones 0, 3 and 4, and all others). The
// terrain's water queries read its rectangle, level (`height`) and wave clock.
#include <cstdint>

#include "game/world/KNObject.h"
#include "platform/d3d9/D3D9Types.h"

class RenderDevice;

// Position, colour and two texture coordinate sets (32 bytes).
struct SeaVertex {
  float x, y, z;
  uint32_t colour;
  float u0, v0, u1, v1;
};
static_assert(sizeof(SeaVertex) == 32);
inline constexpr uint32_t kSeaFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

class KNSea : public KNObject {
public:
  KNSea() = default;
  ~KNSea() override;

  int FrameMove(uint32_t time) override;
  int Render() override;
  // Builds the grid from the record's extents (param2 along x, param1 along z, 2 units a
  // cell); 0 when a grid exists, the extents give no grid 16-bit indices can reach, or a
  // buffer cannot be made.
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;
  int IsInViewRange() override;

  // Whether the sea stands where the special seas are (field columns 28..29, rows 22..23).
  bool IsSpecialSea() const;

  KNMesh* seaMesh = nullptr;  // owned
  int32_t columns = 0, rows = 0;
  int32_t waterRect[4] = {};  // left, top, right, bottom (x left to right, z top to bottom)
  uint32_t waveClock = 0;     // server time of the last frame step
  D3DMATERIAL9 seaMaterial{};
  int32_t seaIndex[2] = {-1, -1};
  int32_t blendFlag = 1;  // 1: alpha blending while drawn

private:
  void FillGrid(SeaVertex* vertices) const;
  void ApplyLook(RenderDevice& device);
};
