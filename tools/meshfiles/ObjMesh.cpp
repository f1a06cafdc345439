/*
 * Turns OBJ text into a StaticMesh in two passes. The first reads line by line, gathers positions,
 * texture coordinates and normals, and resolves face corners at once against what has been read so
 * far, so a face cannot refer to later lines. Its triangles wait in groups, one begun by each
 * "usemtl". The second pass makes a subset of each group that has triangles and writes vertices
 * and indices in the mesh's own axes. A bad line ends the first pass before the output mesh is
 * touched.
 */
#include "ObjMesh.h"

#include <charconv>
#include <map>
#include <sstream>
#include <tuple>

namespace meshfiles {

namespace {

using Corner = std::tuple<int, int, int>;  // 0-based v, vt, vn (-1 none)

// Groups are not merged by name: a material chosen twice gives two groups and so up to two
// subsets.
struct Group {
  std::string material;
  std::vector<std::array<Corner, 3>> triangles;
};

// "v", "v/vt", "v//vn" or "v/vt/vn", 1-based or negative; false when out of range.
bool ParseCorner(const std::string& word, const std::array<size_t, 3>& counts, Corner& corner) {
  int refs[3] = {0, 0, 0};
  std::istringstream in(word);
  for (int k = 0; k < 3; ++k) {
    std::string piece;
    if (!std::getline(in, piece, '/')) break;
    // The empty middle of "v//vn" leaves its 0, which stands for a part not given.
    if (piece.empty()) continue;
    const auto [end, failed] = std::from_chars(piece.data(), piece.data() + piece.size(), refs[k]);
    if (failed != std::errc() || end != piece.data() + piece.size()) return false;
  }
  int out[3];
  for (int k = 0; k < 3; ++k) {
    const int n = static_cast<int>(counts[static_cast<size_t>(k)]);
    // With 8 positions and 3 texture coordinates, "5/-1" reads as {5, -1, 0} and becomes (4, 2,
    // -1).
    out[k] = refs[k] > 0 ? refs[k] - 1 : refs[k] < 0 ? n + refs[k] : -1;
    // Only the position is required. The last test keeps a reference that reaches too far back,
    // such as -4 among 3 entries, from passing as the -1 of an absent part.
    if (out[k] >= n || (k == 0 && out[k] < 0) || (refs[k] != 0 && out[k] < 0)) return false;
  }
  corner = {out[0], out[1], out[2]};
  return true;
}

}  // namespace

bool StaticMeshFromObj(const std::string& text, StaticMesh& mesh, std::string& error) {
  std::vector<std::array<float, 3>> positions, normals;
  std::vector<std::array<float, 2>> uvs;
  // The first group, with an empty material name, takes the faces that come before any "usemtl".
  std::vector<Group> groups(1);
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "v" || word == "vn") {
      std::array<float, 3> p{};
      in >> p[0] >> p[1] >> p[2];
      (word == "v" ? positions : normals).push_back(p);
    } else if (word == "vt") {
      std::array<float, 2> t{};
      in >> t[0] >> t[1];
      uvs.push_back(t);
    } else if (word == "usemtl") {
      groups.push_back({});
      in >> groups.back().material;
    } else if (word == "f") {
      std::vector<Corner> corners;
      for (std::string c; in >> c;) {
        Corner corner;
        if (!ParseCorner(c, {positions.size(), uvs.size(), normals.size()}, corner)) {
          error = "line " + std::to_string(number) + ": bad face reference " + c;
          return false;
        }
        corners.push_back(corner);
      }
      // A quad 0 1 2 3 becomes (0, 2, 1) and (0, 3, 2): a fan around corner 0, each triangle
      // turned round.
      for (size_t k = 2; k < corners.size(); ++k) groups.back().triangles.push_back({corners[0], corners[k], corners[k - 1]});
    } else if (in.fail() || !(word.empty() || word[0] == '#' || word == "o" || word == "g" || word == "s" || word == "mtllib")) {
      error = "line " + std::to_string(number) + ": unknown line";
      return false;
    }
  }
  mesh = StaticMesh{};
  for (const Group& group : groups) {
    if (group.triangles.empty()) continue;
    Subset subset;
    subset.attribId = static_cast<uint32_t>(mesh.subsets.size());
    subset.faceStart = static_cast<uint32_t>(mesh.indices.size() / 3);
    subset.vertexStart = static_cast<uint32_t>(mesh.vertices.size() / mesh.stride);
    // Corners are shared within one subset only, which keeps its vertices in one run from
    // vertexStart; the stored numbers still count from the start of the whole mesh.
    std::map<Corner, uint16_t> made;
    for (const auto& triangle : group.triangles)
      for (const Corner& c : triangle) {
        auto [at, fresh] = made.emplace(c, static_cast<uint16_t>(mesh.vertices.size() / mesh.stride));
        if (fresh) {
          const auto& p = positions[static_cast<size_t>(std::get<0>(c))];
          const std::array<float, 3> n = std::get<2>(c) >= 0 ? normals[static_cast<size_t>(std::get<2>(c))] : std::array<float, 3>{0, 1, 0};
          const std::array<float, 2> t = std::get<1>(c) >= 0 ? uvs[static_cast<size_t>(std::get<1>(c))] : std::array<float, 2>{0, 0};
          // The OBJ's right-handed y-up (x, y, z) is the world's left-handed (x, y, -z);
          // meshes keep the world's up as their third axis and its north as minus the
          // second, so the mesh stores (x, z, y).
          AppendVertex(mesh.vertices, {p[0], p[2], p[1], n[0], n[2], n[1], t[0], 1.0f - t[1]});
        }
        mesh.indices.push_back(at->second);
      }
    subset.faceCount = static_cast<uint32_t>(group.triangles.size());
    subset.vertexCount = static_cast<uint32_t>(made.size());
    mesh.subsets.push_back(subset);
    mesh.textureNames.push_back(group.material);
  }
  // 65536 vertices still fit, numbered 0 to 65535. With more, the numbers stored above have
  // wrapped, so the mesh must not be used after false.
  if (mesh.vertices.size() / mesh.stride > 65536) {
    error = "more vertices than 16-bit indices reach";
    return false;
  }
  return true;
}

}  // namespace meshfiles
