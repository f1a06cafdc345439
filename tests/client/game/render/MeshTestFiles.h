#pragma once
// Small mesh files for the mesh tests: a static mesh of one triangle per subset, a part of
// one triangle; and texture list names.
#include <strings.h>

#include <string>
#include <vector>

#include "MeshWriters.h"
#include "game/render/mesh/ListedTexture.h"

namespace mesh_testing {

// A 0x112 mesh whose subsets each draw one triangle over three vertices of their own.
inline meshfiles::StaticMesh Triangles(int subsets, const std::vector<std::string>& textures = {"tex01"}) {
  meshfiles::StaticMesh mesh;
  for (int s = 0; s < subsets; ++s) {
    const auto first = static_cast<uint32_t>(3 * s);
    mesh.subsets.push_back({static_cast<uint32_t>(s), static_cast<uint32_t>(s), 1, first, 3});
    mesh.textureNames.push_back(textures[static_cast<size_t>(s) % textures.size()]);
    for (uint32_t k = 0; k < 3; ++k) {
      mesh.indices.push_back(static_cast<uint16_t>(first + k));
      meshfiles::AppendVertex(mesh.vertices, {static_cast<float>(k) - 4.0f, 2.0f * k, 1.0f + s, 0, 1, 0,
                                              0.25f * k, 0.5f + 0.125f * k});
    }
  }
  return mesh;
}

// A part of one triangle on `bone`, deformed by the bones listed.
inline meshfiles::PartMesh Part(int32_t bone, const std::vector<int32_t>& refs, uint32_t influences = 1) {
  meshfiles::PartMesh part;
  part.boneId = bone;
  part.influenceCount = influences;
  part.format = meshfiles::PartFormat(influences);
  part.stride = meshfiles::PartStride(influences);
  for (int32_t ref : refs) {
    part.boneIds.push_back(ref);
    part.boneOffsets.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  }
  part.vertexCount = 3;
  part.vertices.assign(3 * part.stride, 0);
  part.indices = {0, 1, 2};
  return part;
}

// Texture lists of a few names in place of the texture manager's, compared without letter
// case or extension; using a texture records its index, list and time-to-live.
class FakeTextureLists final : public MeshTextureLists {
public:
  FakeTextureLists(std::vector<std::string> effects, std::vector<std::string> models)
      : effect(std::move(effects)), model(std::move(models)), previous(g_MeshTextureLists) {
    g_MeshTextureLists = this;
  }
  ~FakeTextureLists() override { g_MeshTextureLists = previous; }
  FakeTextureLists(const FakeTextureLists&) = delete;
  FakeTextureLists& operator=(const FakeTextureLists&) = delete;

  int FindEffect(const std::string& name) override { return Find(effect, name); }
  int FindModel(const std::string& name) override { return Find(model, name); }
  IDirect3DTexture9* Use(bool effectList, int index, uint32_t timeToLive) override {
    uses.push_back({effectList, index, timeToLive});
    return nullptr;
  }
  char ModelFormatFlag(int index) override { return index == formatCIndex ? 'C' : 'A'; }

  struct UseRecord {
    bool effectList;
    int index;
    uint32_t timeToLive;
  };
  std::vector<std::string> effect, model;
  std::vector<UseRecord> uses;
  int formatCIndex = -1;

private:
  MeshTextureLists* previous;
  static int Find(const std::vector<std::string>& list, const std::string& name) {
    const std::string base = name.substr(0, name.rfind('.'));
    for (size_t i = 0; i < list.size(); ++i)
      if (strcasecmp(list[i].c_str(), base.c_str()) == 0) return static_cast<int>(i);
    return -1;
  }
};

inline std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace mesh_testing
