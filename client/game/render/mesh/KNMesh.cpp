/*
 * Loads a mesh into managed Direct3D index and vertex buffers and finds the texture index of each
 * subset. Load does the whole path from a file: parse, resolve textures, create buffers, fill
 * them, take over the bounds. AttachPart takes mesh data that is already parsed and shares only
 * the buffer and bounds steps. The object owns both buffers and releases them on destruction or
 * when creating them fails.
 */
#include "game/render/mesh/KNMesh.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "game/core/Log.h"
#include "game/render/MeshFiles.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/render/mesh/PartMeshFile.h"
#include "game/render/mesh/StaticMeshFile.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Resources.h"

namespace {

constexpr size_t kMaxNamePiece = 23;  // folder and own name of a mesh path

struct PathPieces {
  std::string folder;   // before the first '\'
  std::string ownName;  // from two characters after that '\', up to its first '.'
};

// For "mesh\xwall.abc" the folder is "mesh" and the own name "wall", since the first character
// after the '\' is skipped. Without a '\' the folder is the first 23 characters and the own name
// stays empty.
PathPieces SplitMeshPath(const std::string& path) {
  PathPieces pieces;
  const size_t slash = path.find('\\');
  pieces.folder = path.substr(0, std::min(slash, kMaxNamePiece));
  // The length check is needed because substr throws when its start lies past the end.
  if (slash != std::string::npos && slash + 2 <= path.size()) {
    pieces.ownName = path.substr(slash + 2, kMaxNamePiece);
    pieces.ownName = pieces.ownName.substr(0, pieces.ownName.find('.'));
  }
  return pieces;
}

// The base of a stored texture name: after its last '\', up to its first '.'.
std::string TextureBase(const std::string& stored) {
  const size_t slash = stored.rfind('\\');
  std::string base = slash == std::string::npos ? stored : stored.substr(slash + 1);
  return base.substr(0, base.find('.'));
}

}  // namespace

KNMesh::~KNMesh() { ReleaseBuffers(); }

void KNMesh::ReleaseBuffers() {
  ReleaseAndClear(vertexBuffer);
  ReleaseAndClear(indexBuffer);
}

// Fills textureIndices for the first subsetCount subsets, so that count must be set beforehand.
// One subset without a texture fails the whole mesh.
bool KNMesh::ResolveTextures(const StaticMeshData& data, const std::string& path) {
  const PathPieces pieces = SplitMeshPath(path);
  const bool effect = strcasecmp(pieces.folder.c_str(), "effect") == 0;
  // Hands the full name back through `name`, so the log line below shows the last one tried.
  auto lookUp = [&](const std::string& base, std::string& name) {
    name = (effect ? "Effect\\" : "mesh\\") + base + ".rns";
    return effect ? FindListedEffectTexture(name) : FindListedModelTexture(name);
  };
  // Meshes whose own name starts with "aa" ignore the texture names stored in the file.
  const bool ownNameOnly = pieces.ownName.rfind("aa", 0) == 0;
  for (uint32_t i = 0; i < subsetCount; ++i) {
    std::string name;
    int index = lookUp(ownNameOnly ? pieces.ownName : TextureBase(data.textureNames[i]), name);
    // When the stored name is not listed, the mesh's own name is the second choice.
    if (index == -1) index = lookUp(pieces.ownName, name);
    if (index == -1) {
      LogPrintf("%s , %s \r\n", path.c_str(), name.c_str());
      return false;
    }
    textureIndices[i] = index;
  }
  return true;
}

// Needs vertexFormat to be set already. On failure the index buffer may exist without a vertex
// buffer, which is why callers then call ReleaseBuffers.
bool KNMesh::CreateBuffers(uint32_t indexBytes, uint32_t vertexBytes, uint32_t usage) {
  IDirect3DDevice9* device = g_RenderDevice != nullptr ? g_RenderDevice->device : nullptr;
  if (device == nullptr) return false;
  if (indexBytes != 0 &&
      FAILED(device->CreateIndexBuffer(indexBytes, usage, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer, nullptr)))
    return false;
  // A mesh without vertices keeps no vertex buffer and draws nothing.
  return vertexBytes == 0 ||
         SUCCEEDED(device->CreateVertexBuffer(vertexBytes, usage, vertexFormat, D3DPOOL_MANAGED, &vertexBuffer, nullptr));
}

void KNMesh::FillBuffers(const uint8_t* indices, uint32_t indexBytes, const uint8_t* vertices, uint32_t vertexBytes) {
  for (auto [buffer, bytes, size] : {std::tuple<D3DBuffer*, const uint8_t*, uint32_t>{indexBuffer, indices, indexBytes},
                                     {vertexBuffer, vertices, vertexBytes}}) {
    void* data = nullptr;
    // Size 0 has to be skipped here, because Direct3D takes a lock of 0 bytes to mean the whole
    // buffer.
    if (buffer == nullptr || size == 0 || FAILED(buffer->Lock(0, size, &data, 0))) continue;
    std::memcpy(data, bytes, size);
    buffer->Unlock();
  }
}

// Returns 1 when the mesh is ready and 0 on failure.
int KNMesh::Load(const std::string& path) {
  if (path.empty()) return 0;
  std::vector<uint8_t> file;
  if (!ReadGameFile(path, file)) {
    LogPrintf("ReadingError : %s\n", path.c_str());
    return 0;
  }
  StaticMeshData data;
  std::string error;
  if (!ParseStaticMesh(file, data, error)) {
    LogPrintf("Mesh file refused: %s (%s)\r\n", path.c_str(), error.c_str());
    return 0;
  }
  // Comes before the texture lookup, which loops over this count.
  subsetCount = static_cast<uint32_t>(data.subsets.size());
  std::copy(data.subsets.begin(), data.subsets.end(), subsets);
  // Looking up textures before creating buffers means a missing texture leaves nothing to release.
  if (!ResolveTextures(data, path)) return 0;
  vertexFormat = data.format;
  vertexStride = data.stride;
  const auto indexBytes = static_cast<uint32_t>(data.indices.size());
  const auto vertexBytes = static_cast<uint32_t>(data.vertices.size());
  if (!CreateBuffers(indexBytes, vertexBytes, D3DUSAGE_WRITEONLY)) {
    ReleaseBuffers();
    return 0;
  }
  FillBuffers(data.indices.data(), indexBytes, data.vertices.data(), vertexBytes);
  const MeshBounds& b = data.bounds;
  minX = b.minX, maxX = b.maxX, minY = b.minY, maxY = b.maxY, minZ = b.minZ, maxZ = b.maxZ;
  center[0] = (minX + maxX) / 2, center[1] = (minY + maxY) / 2, center[2] = (minZ + maxZ) / 2;
  // The member's present value is handed in for radius, while extent is worked out from 0.
  radius = b.Radius(radius);
  extent = b.Radius(0);
  return 1;
}

// Sets up the mesh from one parsed part and writes only to the first subset. The subset count,
// texture indices and center keep the values they had, so a caller that needs them must set them
// itself.
bool KNMesh::AttachPart(const PartMeshData& part) {
  vertexFormat = part.format;
  vertexStride = part.stride;
  subsets[0].vertexCount = part.vertexCount;
  subsets[0].faceCount = part.indexCount;
  const auto indexBytes = static_cast<uint32_t>(part.indices.size());
  const auto vertexBytes = static_cast<uint32_t>(part.vertices.size());
  // Usage 0 leaves out the write-only flag that Load sets, so these buffers can also be locked for
  // reading.
  if (!CreateBuffers(indexBytes, vertexBytes, 0)) {
    ReleaseBuffers();
    return false;
  }
  FillBuffers(part.indices.data(), indexBytes, part.vertices.data(), vertexBytes);
  const MeshBounds& b = part.bounds;
  minX = b.minX, maxX = b.maxX, minY = b.minY, maxY = b.maxY, minZ = b.minZ, maxZ = b.maxZ;
  radius = b.Radius(radius);
  extent = b.Radius(0);
  return true;
}
