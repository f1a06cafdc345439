#pragma once
// The shine a refined or badged ground item draws with on texture stage 1: the effect
// texture and the colour operations of stages 0 and 1.
#include <cstdint>

struct ItemShine {
  int32_t texture = -1;  // effect texture; outside 0..511 none
  uint32_t stage0 = 0, stage1 = 0;  // D3DTOP_ values
  bool dotWithDiffuse = false;      // stage 0 takes the diffuse colour as its second argument
};

// `limited`: the device lacks the texture operations or stages the full look needs.
ItemShine ItemShineFor(int32_t badge, int32_t refine, bool limited);

// Pitch and lift of a ground item's model by its grade, list mesh, item number and type.
struct ItemPose {
  float pitch, lift;
};
ItemPose ItemPoseFor(int32_t itemNumber, int32_t grade, int32_t listMesh, int32_t type);

// The texture variant of an item's model: the list's variant word, remapped for mesh 27.
int32_t ItemTextureVariant(int32_t listMesh, int32_t variant);
