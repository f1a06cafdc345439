#pragma once
// Effects write colours (and some texture coordinates) straight into the vertices of a
// shared mesh before they draw it. Only meshes of the effects' own vertex layout (position,
// colour, one texture set: 24 bytes) are written; the mesh files widen every other format,
// where the same bytes are positions and normals of every other user of the mesh, so those
// draw with their own colours.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/render/mesh/KNMesh.h"

// Locks the vertices of a mesh of the effects' layout; false (nothing locked) for another
// format, a mesh without vertices or a failed lock. The caller unlocks the buffer.
bool LockEffectMeshVertices(KNMesh& mesh, EffectVertex** vertices, uint32_t* count);
void UnlockEffectMeshVertices(KNMesh& mesh);

// Calls `edit` on every vertex; false when nothing could be written.
template <class Edit>
bool EditEffectMeshVertices(KNMesh& mesh, Edit edit) {
  EffectVertex* vertices = nullptr;
  uint32_t count = 0;
  if (!LockEffectMeshVertices(mesh, &vertices, &count)) return false;
  for (uint32_t i = 0; i < count; ++i) edit(vertices[i]);
  UnlockEffectMeshVertices(mesh);
  return true;
}

// Every vertex colour becomes `argb`; false when nothing could be written.
bool RecolourEffectMesh(KNMesh& mesh, uint32_t argb);
