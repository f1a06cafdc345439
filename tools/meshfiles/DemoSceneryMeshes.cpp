#include "DemoSceneryMeshes.h"

#include <cmath>

#include "MeshWriters.h"
#include "ObjMesh.h"
#include "SkinSource.h"

namespace meshfiles {

namespace {

// The cottage: walls of 1.6 x 1.6 units and a gable roof. The game puts a kind-2 house's
// single smoke puff 1.0 unit from its middle, just above its foot, so an oven stands there
// against the wall: for a house turned by yaw 0 the puff stands at
// (-cos a, sin a) x 1.0 with a = -1.346397, which is (-0.22, -0.97) in the world and
// (-0.22, 0.97) in the OBJ's axes (the world's z is the OBJ's -z).
std::string CottageSource() {
  int first = 11, normal = 1;
  return GableHouseObj("house01", 0.8f, 1.6f, 2.5f) + BoxesObj("roof01", {{-0.22f, 0.97f, 0.15f, 0.2f, 0.17f, 0.15f}}, first, normal);
}

// The cottage's lit windows (mesh 281): thin panes just outside two walls and the gable
// end, drawn as the house's light overlay with the zone's light texture.
std::string CottageLightSource() {
  return BoxesObj("house01", {{0.81f, -0.3f, 0.85f, 0.01f, 0.22f, 0.25f},
                              {0.81f, 0.35f, 0.85f, 0.01f, 0.22f, 0.25f},
                              {-0.81f, 0, 0.85f, 0.01f, 0.3f, 0.25f},
                              {0, -0.81f, 0.85f, 0.25f, 0.01f, 0.25f}});
}

// The field cannon (mesh 1607): a wooden carriage on two wheels and an iron barrel whose
// mouth is where the game fires it, 1.2 units ahead (the mesh's -y) and 1.0 up.
std::string CannonSource() {
  int first = 1, normal = 1;
  std::string text = BoxesObj("house01",
                              {{0, 0.1f, 0.45f, 0.3f, 0.55f, 0.2f},
                               {0.38f, 0.1f, 0.35f, 0.06f, 0.35f, 0.35f},
                               {-0.38f, 0.1f, 0.35f, 0.06f, 0.35f, 0.35f}},
                              first, normal);
  return text + BoxesObj("cannon01", {{0, -0.45f, 0.95f, 0.14f, 0.75f, 0.14f}}, first, normal);
}

// The ship's hull (type 487): a long low hull and a cabin at the stern; the sail is the
// ship's skinned part.
std::string HullSource() {
  int first = 1, normal = 1;
  std::string text = BoxesObj("house01", {{0, 0, 0.2f, 1.0f, 3.2f, 0.5f}, {0, 3.4f, 0.35f, 0.6f, 0.3f, 0.35f}}, first, normal);
  return text + BoxesObj("roof01", {{0, -2.2f, 1.0f, 0.7f, 0.7f, 0.35f}}, first, normal);
}

// One bone that sways back and forth over four frames, `degrees` each way: the skeleton of
// the tree, the grass and the sail.
std::string SwaySkeleton(int degrees) {
  const std::string d = std::to_string(degrees);
  return "bone 1 -1\nrest 1 0 0 0\nmotion 101 4\npose 0 1 0 0 0\npose 1 1 0 " + d + " 0\npose 2 1 0 0 0\npose 3 1 0 -" +
         d + " 0\n";
}

// The tree's texture is green inside a brown rim: the trunk's faces show the rim, the crown's
// the middle.
constexpr UvRect kRim{0.01f, 0.03f, 0.03f, 0.01f}, kMiddle{0.3f, 0.7f, 0.7f, 0.3f};

std::string TreeSource() {
  int first = 0;
  return "part 1 1\nref 1 0 0 0\n" + PartBox(0, 0, 0, 0.9f, 0.18f, 0.18f, 0.9f, first, kRim) +
         PartBox(0, 0, 0, 2.3f, 1.2f, 1.2f, 0.7f, first, kMiddle) +
         PartBox(0, 0, 0, 3.3f, 0.8f, 0.8f, 0.5f, first, kMiddle) + PartBox(0, 0, 0, 4.0f, 0.35f, 0.35f, 0.3f, first, kMiddle);
}

// A grass tuft: seven blades leaning out from the middle, each seen from both sides.
std::string GrassSource() {
  std::string text = "part 1 1\nref 1 0 0 0\n";
  constexpr int kBlades = 7;
  for (int b = 0; b < kBlades; ++b) {
    const float a = 2 * 3.14159265f * static_cast<float>(b) / kBlades, c = std::cos(a), s = std::sin(a);
    const float points[3][3] = {{-0.08f * s, 0.08f * c, 0}, {0.08f * s, -0.08f * c, 0}, {0.45f * c, 0.45f * s, 0.8f + 0.1f * static_cast<float>(b % 3)}};
    for (const auto& p : points)
      text += "vertex " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " 0 0 1 0.5 0.5 0\n";
    const int v = 3 * b;
    text += "triangle " + std::to_string(v) + " " + std::to_string(v + 1) + " " + std::to_string(v + 2) + "\n";
    text += "triangle " + std::to_string(v) + " " + std::to_string(v + 2) + " " + std::to_string(v + 1) + "\n";
  }
  return text;
}

// The mast and its square sail, across the hull.
std::string SailSource() {
  int first = 0;
  return "part 1 1\nref 1 0 0 0\n" + PartBox(0, 0, 0, 2.6f, 0.07f, 0.07f, 2.0f, first, kRim) +
         PartBox(0, 0, 0, 2.9f, 1.3f, 0.04f, 1.1f, first, kMiddle);
}

void AddStatic(MeshFileList& files, const char* name, const std::string& obj) {
  std::string error;
  StaticMesh mesh;
  CheckSource(StaticMeshFromObj(obj, mesh, error), error);
  files.emplace_back(name, WriteStaticMesh(mesh));
}

void AddPart(MeshFileList& files, const char* name, const std::string& source) {
  std::string error;
  PartMesh part;
  CheckSource(PartFromText(source, part, error), error);
  files.emplace_back(name, WritePartMesh(part));
}

}  // namespace

MeshFileList DemoSceneryFiles() {
  MeshFileList files;
  AddStatic(files, "Mesh/cottage.msh", CottageSource());
  AddStatic(files, "Mesh/cottagelight.msh", CottageLightSource());
  AddStatic(files, "Mesh/cannon.msh", CannonSource());
  AddStatic(files, "Mesh/hull.msh", HullSource());
  AddSkeleton(files, SwaySkeleton(2).c_str(), "pn01", 1);
  AddSkeleton(files, SwaySkeleton(8).c_str(), "lf01", 1);
  AddSkeleton(files, SwaySkeleton(3).c_str(), "sl01", 1);
  AddPart(files, "Mesh/pn010101.msh", TreeSource());
  AddPart(files, "Mesh/lf010101.msh", GrassSource());
  AddPart(files, "Mesh/sl010101.msh", SailSource());
  return files;
}

}  // namespace meshfiles
