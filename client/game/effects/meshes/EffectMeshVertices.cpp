/*
 * Gives direct access to the vertices of a mesh whose layout matches EffectVertex, and recolours
 * them in place.
 */
#include "game/effects/meshes/EffectMeshVertices.h"

#include "game/render/mesh/StaticMeshFile.h"
#include "platform/d3d9/Resources.h"

// The format and stride checks make the cast valid. After true the caller must call
// UnlockEffectMeshVertices; after false the outputs are untouched.
bool LockEffectMeshVertices(KNMesh& mesh, EffectVertex** vertices, uint32_t* count) {
  if (mesh.vertexBuffer == nullptr || mesh.vertexFormat != kFvfColouredTextured ||
      mesh.vertexStride != sizeof(EffectVertex))
    return false;
  void* data = nullptr;
  if (FAILED(mesh.vertexBuffer->Lock(0, 0, &data, 0)) || data == nullptr) return false;
  *vertices = static_cast<EffectVertex*>(data);
  *count = static_cast<uint32_t>(mesh.vertexBuffer->Bytes().size() / sizeof(EffectVertex));
  return true;
}

void UnlockEffectMeshVertices(KNMesh& mesh) { mesh.vertexBuffer->Unlock(); }

bool RecolourEffectMesh(KNMesh& mesh, uint32_t argb) {
  return EditEffectMeshVertices(mesh, [argb](EffectVertex& v) { v.colour = argb; });
}
