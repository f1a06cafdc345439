// Terrain fields ("Env\Field%02d%02d.trn"): the file read into a field, then its queries
// asked at points across it and an attached neighbour of the same file.
#include <cstddef>
#include <cstdint>

#include "ClientWorld.h"
#include "game/world/terrain/KNGround.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::World();
  g_CDataPending = 0;
  g_FieldEdgesTried = 1;  // the built-in edges: the edge text has a target of its own
  fuzz::WriteGameFile("Env\\Field0000.trn", data, size);
  static KNGround ground, neighbour;
  if (ground.LoadField("Env\\Field0000.trn") == 0) return 0;
  float colour[4];
  for (float t = -3.0f; t <= 131.0f; t += 7.3f) {
    const float x = ground.originX + t, z = ground.originZ + 131.0f - t;
    (void)ground.GetHeight(x, z);
    ground.GetColor(x, z, colour);
    (void)ground.GetAttribute(x, z);
  }
  if (neighbour.LoadField("Env\\Field0000.trn") == 1) {
    neighbour.fieldX = ground.fieldX + 1;
    ground.AttachNeighbour(&neighbour);
  }
  return 0;
}
