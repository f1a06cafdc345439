#pragma once
// A world fixture with a scene of a chosen kind, the camera at a fixed eye and bare meshes
// (bounds only) in the mesh cache, for the world-object queries.
#include <cstring>
#include <string>

#include "WorldFixture.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"
#include "game/render/MeshManager.h"
#include "game/world/KNObject.h"

class ObjectFixture : public WorldFixture {
protected:
  ObjectFixture() {
    g_MeshManager = &meshes;
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    for (int32_t& key : g_ShownAreaIds) key = -1;
  }
  ~ObjectFixture() override {
    meshes.ReleaseAll();
    g_MeshManager = nullptr;
  }

  // Mesh `index` as a box of bounds only: x -half..half, second axis -half..half (south),
  // third axis 0..tall (up); view range `range`.
  KNMesh* BoxMesh(uint32_t index, float half, float tall, float range) {
    auto* mesh = new KNMesh;
    mesh->minX = mesh->minY = -half, mesh->maxX = mesh->maxY = half;
    mesh->minZ = 0, mesh->maxZ = tall;
    mesh->radius = range;
    meshes.meshes[index].mesh = mesh;
    return mesh;
  }
  // A fixed camera eye looking along (dx, dy, dz) (normalised by the caller).
  void LookFrom(float x, float y, float z, float dx, float dy, float dz) {
    KNCamera& camera = Camera();
    camera.lockMode = 1;
    camera.eye[0] = x, camera.eye[1] = y, camera.eye[2] = z;
    camera.viewDir[0] = dx, camera.viewDir[1] = dy, camera.viewDir[2] = dz;
  }
  // The critical-data reports sent so far, as their texts.
  std::vector<std::string> Reports() {
    std::vector<std::string> texts;
    for (const auto& packet : socket.Queued)
      if (PacketHeader::Read(packet.data()).Type == PacketType::CriticalDataError)
        texts.emplace_back(reinterpret_cast<const char*>(packet.data() + 12));
    return texts;
  }

  MeshManager meshes;
};
