/*
 * Builds the text of mesh sources and turns skeleton text into game files. PartBox writes lines of
 * the part format, GableHouseObj and BoxesObj write OBJ, and callers join the pieces into one
 * source. Faces refer to corners by their place in the joined text, so the running numbers passed
 * by reference must follow the order of joining. AddSkeleton appends to the caller's list, and
 * CheckSource throws before it adds anything if parsing fails.
 */
#include "MeshSources.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "SkinSource.h"

namespace meshfiles {

std::string PartBox(int ref, float x, float y, float z, float hx, float hy, float hz, int& first, UvRect uv) {
  std::string text;
  // Bits 0, 1 and 2 of c pick the x, y and z side, so corner 5 is (+x, -y, +z). Texture u follows
  // x and v follows z.
  for (int c = 0; c < 8; ++c) {
    const float sx = (c & 1) ? 1.0f : -1.0f, sy = (c & 2) ? 1.0f : -1.0f, sz = (c & 4) ? 1.0f : -1.0f;
    const float n = 1.0f / std::sqrt(3.0f);
    text += "vertex " + std::to_string(x + sx * hx) + " " + std::to_string(y + sy * hy) + " " +
            std::to_string(z + sz * hz) + " " + std::to_string(sx * n) + " " + std::to_string(sy * n) + " " +
            std::to_string(sz * n) + " " + std::to_string((c & 1) ? uv.u1 : uv.u0) + " " +
            std::to_string((c & 4) ? uv.v1 : uv.v0) + " " + std::to_string(ref) + "\n";
  }
  // Two triangles per side, counter-clockwise from outside in right-handed axes; swapping two
  // corners would turn one inward.
  static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                        {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces)
    text += "triangle " + std::to_string(first + f[0]) + " " + std::to_string(first + f[1]) + " " +
            std::to_string(first + f[2]) + "\n";
  first += 8;
  return text;
}

std::string GableHouseObj(const char* wallMaterial, float half, float walls, float ridge) {
  std::string text;
  const auto corner = [&text](float x, float y, float z) {
    text += "v " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
  };
  // Corners 1 to 4 go around the wall at z = -half, 5 to 8 around the one at +half in the same
  // order, and the ridge ends are 9 and 10. The faces below hard-code these numbers, so the house
  // must come first in its OBJ.
  for (const float z : {-half, half})
    for (const auto& [x, y] : {std::pair{-half, 0.0f}, {half, 0.0f}, {half, walls}, {-half, walls}}) corner(x, y, z);
  corner(0, ridge, -half);
  corner(0, ridge, half);
  return text + "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl " + wallMaterial +
         "\nf 4/4 3/3 2/2 1/1\nf 7/4 8/3 5/2 6/1\nf 8/4 4/3 1/2 5/1\nf 3/4 7/3 6/2 2/1\nf 9/3 3/2 4/1\nf 10/3 8/2 7/1\n"
         "usemtl roof01\nf 9/4 10/3 7/2 3/1\nf 10/4 9/3 4/2 8/1\n";
}

std::string BoxesObj(const char* material, std::initializer_list<MeshBox> boxes) {
  int first = 1, normal = 1;
  return BoxesObj(material, boxes, first, normal);
}

std::string BoxesObj(const char* material, std::initializer_list<MeshBox> boxes, int& first, int& normal) {
  std::string text = std::string("usemtl ") + material + "\n";
  for (const MeshBox& b : boxes) {
    const std::array<float, 3> centre{b.cx, b.cz, b.cy}, half{b.hx, b.hz, b.hy};
    for (int c = 0; c < 8; ++c) {
      text += "v";
      for (int axis = 0; axis < 3; ++axis) {
        text += ' ';
        text += std::to_string(centre[axis] + ((c >> axis) & 1 ? half[axis] : -half[axis]));
      }
      text += "\n";
    }
    // Per axis, the face on its low side and the face on its high side: corners in order
    // around the face, counter-clockwise from outside.
    static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Face 3 gives axis 1 and side +1, so its normal is 0 1 0, the OBJ's up.
    for (int f = 0; f < 6; ++f) {
      const int axis = f / 2, side = f % 2 == 0 ? -1 : 1;
      text += "vn " + std::to_string(axis == 0 ? side : 0) + " " + std::to_string(axis == 1 ? side : 0) + " " +
              std::to_string(axis == 2 ? side : 0) + "\nf";
      for (int corner : kFaces[f]) {
        text += ' ';
        text += std::to_string(first + corner);
        text += "//";
        text += std::to_string(normal);
      }
      text += "\n";
      ++normal;
    }
    // Three boxes numbered from 1 leave first at 25 and normal at 19.
    first += 8;
  }
  return text;
}

void CheckSource(bool ok, const std::string& error) {
  if (!ok) throw std::runtime_error("demo mesh source: " + error);
}

void AddSkeleton(MeshFileList& files, const char* source, const char* name, int stances) {
  std::string error;
  Skeleton skeleton;
  CheckSource(SkeletonFromText(source, skeleton, error), error);
  files.emplace_back(std::string("Mesh/") + name + ".bon", skeleton.boneFile);
  for (int stance = 0; stance < stances; ++stance)
    for (const Motion& m : skeleton.motions) {
      // Motion 101 of "pn01" at stance 1 becomes Mesh/pn010201.ani. With four-digit numbers the
      // buffer fits names of up to 18 characters; snprintf cuts longer ones.
      char file[32];
      std::snprintf(file, sizeof file, "Mesh/%s%04d.ani", name, m.number + 100 * stance);
      files.emplace_back(file, m.file);
    }
}

}  // namespace meshfiles
