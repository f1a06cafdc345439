#include "DemoMeshes.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <stdexcept>

#include "MeshSources.h"
#include "ObjMesh.h"
#include "SkinSource.h"

namespace meshfiles {

namespace {

// The character scene's stage: a flat square of 16 x 16 units, seen from both sides.
constexpr const char* kFloorObj = R"(# floor01
v -8 0 -8
v 8 0 -8
v 8 0 8
v -8 0 8
vt 0 0
vt 4 0
vt 4 4
vt 0 4
usemtl floor01
f 1/1 2/2 3/3 4/4
f 4/4 3/3 2/2 1/1
)";

// The creation view's raised stage: a block of 12 x 12 units, its top at the origin, its
// sides 4.1 deep (it stands 4.09 high, where the scene sets the class figures), each face
// wound both ways like the floor's.
constexpr const char* kStageObj = R"(# stage01
v -6 0 -6
v 6 0 -6
v 6 0 6
v -6 0 6
v -6 -4.1 -6
v 6 -4.1 -6
v 6 -4.1 6
v -6 -4.1 6
vt 0 0
vt 3 0
vt 3 3
vt 0 3
vt 3 1
vt 0 1
vn 0 1 0
vn 0 0 -1
vn 1 0 0
vn 0 0 1
vn -1 0 0
usemtl floor01
f 1/1/1 2/2/1 3/3/1 4/4/1
f 4/4/1 3/3/1 2/2/1 1/1/1
f 1/1/2 2/2/2 6/5/2 5/6/2
f 5/6/2 6/5/2 2/2/2 1/1/2
f 2/1/3 3/2/3 7/5/3 6/6/3
f 6/6/3 7/5/3 3/2/3 2/1/3
f 3/1/4 4/2/4 8/5/4 7/6/4
f 7/6/4 8/5/4 4/2/4 3/1/4
f 4/1/5 1/2/5 5/5/5 8/6/5
f 8/6/5 5/5/5 1/2/5 4/1/5
)";

// The character skeleton, z up as the skinned models are drawn: pelvis, spine, head, legs
// (upper, lower), arms and the two hands the weapon slots hang on (19 and 25). Motion 0101
// stands and breathes, 0102 walks, 0103 swings the right arm, 0104 slumps dying onto its
// knees and 0105 stays there dead.
constexpr const char* kCharacterSkeleton = R"(# mesh\ch01
bone 1 -1
bone 2 1
bone 3 2
bone 4 1
bone 5 4
bone 6 1
bone 7 6
bone 8 2
bone 9 2
bone 19 9
bone 25 8
rest 1 0 0 0.9
rest 2 0 0 0.2
rest 3 0 0 0.45
rest 4 0.12 0 0
rest 5 0 0 -0.45
rest 6 -0.12 0 0
rest 7 0 0 -0.45
rest 8 0.28 0 0.35
rest 9 -0.28 0 0.35
rest 19 0 0 -0.45
rest 25 0 0 -0.45
motion 101 2
pose 0 2 0 0 0
pose 1 2 0 3 0
motion 102 4
pose 0 4 0 30 0
pose 0 6 0 -30 0
pose 0 8 0 -25 0
pose 0 9 0 25 0
pose 0 5 0 -10 0
pose 1 5 0 -30 0
pose 2 4 0 -30 0
pose 2 6 0 30 0
pose 2 8 0 25 0
pose 2 9 0 -25 0
pose 2 7 0 -10 0
pose 3 7 0 -30 0
motion 103 4
pose 1 8 0 -60 0
pose 2 8 0 -100 0
pose 3 8 0 -40 0
motion 104 4
pose 1 2 0 20 0
pose 1 4 0 -15 0
pose 1 6 0 -15 0
pose 2 1 0 20 0
pose 2 2 0 45 0
pose 2 3 0 20 0
pose 2 4 0 -35 0
pose 2 6 0 -35 0
pose 2 5 0 45 0
pose 2 7 0 45 0
pose 3 1 0 35 0
pose 3 2 0 60 0
pose 3 3 0 30 0
pose 3 4 0 -50 0
pose 3 6 0 -50 0
pose 3 5 0 70 0
pose 3 7 0 70 0
pose 3 8 0 25 0
pose 3 9 0 25 0
motion 105 2
pose 0 1 0 35 0
pose 0 2 0 60 0
pose 0 3 0 30 0
pose 0 4 0 -50 0
pose 0 6 0 -50 0
pose 0 5 0 70 0
pose 0 7 0 70 0
pose 0 8 0 25 0
pose 0 9 0 25 0
pose 1 1 0 35 0
pose 1 2 0 60 0
pose 1 3 0 30 0
pose 1 4 0 -50 0
pose 1 6 0 -50 0
pose 1 5 0 70 0
pose 1 7 0 70 0
pose 1 8 0 25 0
pose 1 9 0 25 0
)";

// The mount skeleton "mesh\\hr01" (skin type 29): a body with a neck and head, the saddle
// bone 5 the rider sits on, and four legs. Motion 0101 stands, 0102 walks, 0103 topples
// dying onto its side (the body turned about its length and lowered until it lies on the
// ground, the legs stretched out) and 0104 lies there dead. The saddle is
// turned by the inverse of the rider's seat rotation (pose 2 on mount type 29: yaw -90,
// pitch 90 + 10.31 degrees), so a rider seated on it stands upright on the mount.
constexpr const char* kMountSkeleton = R"(# mesh\hr01
bone 1 -1
bone 2 1
bone 3 2
bone 4 1
bone 5 1
bone 6 1
bone 8 1
bone 9 1
rest 1 0 0 0.9
rest 2 0 0.55 0.15
rest 3 0 0.2 0.3
rest 4 0.18 0.45 -0.1
rest 5 0 0 -0.5
rest 6 -0.18 0.45 -0.1
rest 8 0.18 -0.45 -0.1
rest 9 -0.18 -0.45 -0.1
motion 101 2
pose 0 2 0 0 0
pose 1 2 0 3 0
pose 0 5 90 0 -100.313
pose 1 5 90 0 -100.313
motion 102 4
pose 0 5 90 0 -100.313
pose 1 5 90 0 -100.313
pose 2 5 90 0 -100.313
pose 3 5 90 0 -100.313
pose 0 4 0 25 0
pose 0 9 0 25 0
pose 0 6 0 -25 0
pose 0 8 0 -25 0
pose 2 4 0 -25 0
pose 2 9 0 -25 0
pose 2 6 0 25 0
pose 2 8 0 25 0
motion 103 4
pose 0 5 90 0 -100.313
pose 1 5 90 0 -100.313
pose 2 5 90 0 -100.313
pose 3 5 90 0 -100.313
pose 1 1 25 0 0 0 0 -0.1
pose 2 1 60 0 0 0 0 -0.35
pose 3 1 90 0 0 0 0 -0.65
pose 2 4 0 15 0
pose 2 6 0 -15 0
pose 3 4 0 20 0
pose 3 6 0 -20 0
motion 104 2
pose 0 5 90 0 -100.313
pose 1 5 90 0 -100.313
pose 0 1 90 0 0 0 0 -0.65
pose 1 1 90 0 0 0 0 -0.65
pose 0 4 0 20 0
pose 0 6 0 -20 0
pose 1 4 0 20 0
pose 1 6 0 -20 0
)";

// The body: torso on the spine, legs and arms on their bones; bone positions in the model
// are the rests summed down the chain.
std::string BodySource() {
  std::string text = "part 1 1\n";
  struct Limb {
    int bone;
    float x, y, z;  // the bone's place in the model
    float cx, cy, cz, hx, hy, hz;  // the box, model space
  };
  static constexpr Limb kLimbs[] = {
      {2, 0, 0, 1.1f, 0, 0, 1.3f, 0.2f, 0.1f, 0.25f},
      {4, 0.12f, 0, 0.9f, 0.12f, 0, 0.68f, 0.06f, 0.06f, 0.22f},
      {5, 0.12f, 0, 0.45f, 0.12f, 0, 0.23f, 0.05f, 0.05f, 0.22f},
      {6, -0.12f, 0, 0.9f, -0.12f, 0, 0.68f, 0.06f, 0.06f, 0.22f},
      {7, -0.12f, 0, 0.45f, -0.12f, 0, 0.23f, 0.05f, 0.05f, 0.22f},
      {8, 0.28f, 0, 1.45f, 0.28f, 0, 1.22f, 0.05f, 0.05f, 0.22f},
      {9, -0.28f, 0, 1.45f, -0.28f, 0, 1.22f, 0.05f, 0.05f, 0.22f},
  };
  int ref = 0, first = 0;
  std::string boxes;
  for (const Limb& l : kLimbs) {
    text += "ref " + std::to_string(l.bone) + " " + std::to_string(l.x) + " " + std::to_string(l.y) + " " +
            std::to_string(l.z) + "\n";
    boxes += PartBox(ref++, l.cx, l.cy, l.cz, l.hx, l.hy, l.hz, first);
  }
  return text + boxes;
}

std::string HeadSource() {
  int first = 0;
  return "part 3 1\nref 3 0 0 1.55\n" + PartBox(0, 0, 0, 1.68f, 0.11f, 0.11f, 0.13f, first);
}

// One box hung on one bone: the demo's equipment parts.
std::string OneBoxPart(int bone, float bx, float by, float bz, float cx, float cy, float cz, float hx, float hy,
                       float hz) {
  int first = 0;
  return "part " + std::to_string(bone) + " 1\nref " + std::to_string(bone) + " " + std::to_string(bx) + " " +
         std::to_string(by) + " " + std::to_string(bz) + "\n" + PartBox(0, cx, cy, cz, hx, hy, hz, first);
}

// The demo knight's worn equipment, each the second look of its part: a helmet over the
// head and armour over the torso.
std::string HelmetSource() { return OneBoxPart(3, 0, 0, 1.55f, 0, 0, 1.72f, 0.14f, 0.14f, 0.14f); }

// The limbs' parts (parts 4, 5 and 6 of the skin, each in the plain look 01 and the worn look
// 02, a little larger): greaves over the thighs, gauntlets over the forearms and boots over
// the feet, a box on each side's bone.
std::string PairPart(int left, int right, float bx, float bz, float cz, float hx, float hz) {
  int first = 0;
  const std::string l = std::to_string(left), r = std::to_string(right);
  return "part " + l + " 1\nref " + l + " " + std::to_string(bx) + " 0 " + std::to_string(bz) + "\nref " + r + " " +
         std::to_string(-bx) + " 0 " + std::to_string(bz) + "\n" + PartBox(0, bx, 0, cz, hx, hx, hz, first) +
         PartBox(1, -bx, 0, cz, hx, hx, hz, first);
}
std::string LimbSource(int part, int look) {
  const float grow = look == 2 ? 0.015f : 0;
  switch (part) {
    case 4: return PairPart(4, 6, 0.12f, 0.9f, 0.68f, 0.07f + grow, 0.2f);
    case 5: return PairPart(8, 9, 0.28f, 1.45f, 1.08f, 0.06f + grow, 0.09f);
    default: return PairPart(5, 7, 0.12f, 0.45f, 0.08f, 0.07f + grow, 0.08f);
  }
}
std::string ArmourSource() { return OneBoxPart(2, 0, 0, 1.1f, 0, 0, 1.3f, 0.23f, 0.13f, 0.27f); }
// The plain look of the torso part: a tunic, a little over the body.
std::string TunicSource() { return OneBoxPart(2, 0, 0, 1.1f, 0, 0, 1.28f, 0.21f, 0.11f, 0.26f); }

// The knight's weapons are static meshes, drawn in the hand bone's frame after the hand's
// grip: pushed 0.1 back along x and turned half round, about y for the right hand and about
// z for the left. So the shield (its z turned over) stands beside the right forearm and the
// sword's blade rises from the left fist along z, its guard across.
std::string ShieldObj() { return BoxesObj("shield01", {{-0.08f, 0, 0.05f, 0.03f, 0.2f, 0.25f}}); }
std::string SwordObj() {
  return BoxesObj("sword01",
                  {{0, 0, 0.5f, 0.025f, 0.025f, 0.5f}, {0, 0, -0.02f, 0.11f, 0.03f, 0.025f}});
}
// The golden long sword the demo shop sells: a longer, broader blade over a wider guard.
std::string LongSwordObj() {
  return BoxesObj("sword02",
                  {{0, 0, 0.7f, 0.045f, 0.03f, 0.7f}, {0, 0, -0.02f, 0.16f, 0.04f, 0.03f}});
}

// The potion's flask as it lies on the ground when dropped: a squat body, a narrow neck and
// a cork, along z as the swords' blades are.
std::string PotionObj() {
  return BoxesObj("potion01", {{0, 0, 0.14f, 0.11f, 0.11f, 0.14f},
                               {0, 0, 0.33f, 0.045f, 0.045f, 0.05f},
                               {0, 0, 0.41f, 0.055f, 0.055f, 0.03f}});
}

// The mount's one part: body, neck, head and legs on their bones.
std::string MountSource() {
  struct Piece {
    int bone;
    float x, y, z;                 // the bone's place in the model
    float cx, cy, cz, hx, hy, hz;  // the box, model space
  };
  static constexpr Piece kPieces[] = {
      {1, 0, 0, 0.9f, 0, 0, 0.95f, 0.25f, 0.6f, 0.22f},
      {2, 0, 0.55f, 1.05f, 0, 0.62f, 1.2f, 0.1f, 0.12f, 0.2f},
      {3, 0, 0.75f, 1.35f, 0, 0.85f, 1.38f, 0.1f, 0.2f, 0.1f},
      {4, 0.18f, 0.45f, 0.8f, 0.18f, 0.45f, 0.4f, 0.06f, 0.06f, 0.4f},
      {6, -0.18f, 0.45f, 0.8f, -0.18f, 0.45f, 0.4f, 0.06f, 0.06f, 0.4f},
      {8, 0.18f, -0.45f, 0.8f, 0.18f, -0.45f, 0.4f, 0.06f, 0.06f, 0.4f},
      {9, -0.18f, -0.45f, 0.8f, -0.18f, -0.45f, 0.4f, 0.06f, 0.06f, 0.4f},
  };
  std::string text = "part 1 1\n", boxes;
  int ref = 0, first = 0;
  for (const Piece& p : kPieces) {
    text += "ref " + std::to_string(p.bone) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
            std::to_string(p.z) + "\n";
    boxes += PartBox(ref++, p.cx, p.cy, p.cz, p.hx, p.hy, p.hz, first);
  }
  return text + boxes;
}

// The sky dome: a half sphere of radius 100 in format 0x142, one subset; the sky draws it
// at half that size around the eye, inside the far plane.
StaticMesh SkyDome() {
  StaticMesh mesh;
  mesh.format = 0x142;
  mesh.stride = 24;
  constexpr int kRings = 6, kSegments = 12;
  constexpr float kRadius = 100.0f, kPi = 3.14159265358979323846f;
  for (int r = 0; r <= kRings; ++r)
    for (int s = 0; s <= kSegments; ++s) {
      const float up = kPi / 2 * r / kRings, around = 2 * kPi * s / kSegments;
      // Up is the mesh's third axis; the faces turn inward, to the eye at the centre.
      AppendColouredVertex(mesh.vertices,
                           {kRadius * std::cos(up) * std::cos(around), -kRadius * std::cos(up) * std::sin(around),
                            kRadius * std::sin(up)},
                           0xFFFFFFFF, static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(r) / kRings);
    }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<uint16_t>(r * (kSegments + 1) + s), b = static_cast<uint16_t>(a + kSegments + 1);
      for (uint16_t i : {a, static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), b})
        mesh.indices.push_back(i);
    }
  const auto vertices = static_cast<uint32_t>(mesh.vertices.size() / mesh.stride);
  mesh.subsets.push_back({0, 0, static_cast<uint32_t>(mesh.indices.size() / 3), 0, vertices});
  mesh.textureNames.push_back("sky01");
  return mesh;
}

// The brazier's flame (mesh 506): two upright quads crossed on the vertical axis, one
// unit across and 1.5 high, in format 0x142 so the fire effect can write its colour into
// them. Its texture is the effect list's "flame".
StaticMesh Flame() {
  StaticMesh mesh;
  mesh.format = 0x142;
  mesh.stride = 24;
  constexpr float kHalf = 0.5f, kHigh = 1.5f;
  for (const bool across : {false, true}) {
    const auto first = static_cast<uint16_t>(mesh.vertices.size() / mesh.stride);
    for (const auto& [side, up] : {std::pair{-1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
      // Up is the mesh's third axis.
      const float x = across ? 0 : side * kHalf, y = across ? side * kHalf : 0;
      AppendColouredVertex(mesh.vertices, {x, y, up * kHigh}, 0xFFFFFFFF, (side + 1) / 2, 1 - up);
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(first + i));
  }
  mesh.subsets.push_back({0, 0, static_cast<uint32_t>(mesh.indices.size() / 3), 0, 8});
  mesh.textureNames.push_back("flame");
  return mesh;
}

// The flash of a character arriving (mesh 703): an open tube of light 1.2 across and 2.5
// high, in format 0x142 so the flash can write its brightness into the vertices. The flash
// turns the mesh's negative first axis upright, so the tube runs from x 0 down to -2.5;
// its texture (the effect sets it by the flash's kind) is brightest at the ground.
StaticMesh StartFlash() {
  StaticMesh mesh;
  mesh.format = 0x142;
  mesh.stride = 24;
  constexpr int kSegments = 16;
  constexpr float kRadius = 0.6f, kHigh = 2.5f, kPi = 3.14159265358979323846f;
  for (int s = 0; s <= kSegments; ++s) {
    const float around = 2 * kPi * s / kSegments, u = static_cast<float>(s) / kSegments;
    const float y = kRadius * std::cos(around), z = kRadius * std::sin(around);
    AppendColouredVertex(mesh.vertices, {0, y, z}, 0xFFFFFFFF, u, 1);
    AppendColouredVertex(mesh.vertices, {-kHigh, y, z}, 0xFFFFFFFF, u, 0);
  }
  for (int s = 0; s < kSegments; ++s) {
    const auto a = static_cast<uint16_t>(2 * s);
    for (const int i : {0, 1, 2, 1, 3, 2}) mesh.indices.push_back(static_cast<uint16_t>(a + i));
  }
  const auto vertices = static_cast<uint32_t>(mesh.vertices.size() / mesh.stride);
  mesh.subsets.push_back({0, 0, static_cast<uint32_t>(mesh.indices.size() / 3), 0, vertices});
  mesh.textureNames.push_back("flash");
  return mesh;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> DemoMeshFiles() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  std::string error;
  StaticMesh house;
  CheckSource(StaticMeshFromObj(GableHouseObj("house01", 2, 3, 5), house, error), error);
  files.emplace_back("Mesh/house01.msh", WriteStaticMesh(house));
  StaticMesh floor;
  CheckSource(StaticMeshFromObj(kFloorObj, floor, error), error);
  files.emplace_back("Mesh/floor01.msh", WriteStaticMesh(floor));
  // The character scene's town wall: 8 units long (x), half a unit thick, 5.6 high with a
  // ledge along its top.
  StaticMesh wall;
  CheckSource(StaticMeshFromObj(BoxesObj("wall01", {{0, 0, 2.7f, 4, 0.25f, 2.7f}, {0, 0, 5.5f, 4.1f, 0.35f, 0.1f}}), wall, error), error);
  files.emplace_back("Mesh/wall01.msh", WriteStaticMesh(wall));
  StaticMesh stage;
  CheckSource(StaticMeshFromObj(kStageObj, stage, error), error);
  files.emplace_back("Mesh/stage01.msh", WriteStaticMesh(stage));
  files.emplace_back("Mesh/sky.msh", WriteStaticMesh(SkyDome()));
  files.emplace_back("Effect/brazier.msh", WriteStaticMesh(Flame()));
  files.emplace_back("Effect/startflash.msh", WriteStaticMesh(StartFlash()));
  for (const auto& [name, source] :
       {std::pair{"Mesh/sword01.msh", SwordObj()}, {"Mesh/sword02.msh", LongSwordObj()},
        {"Mesh/shield01.msh", ShieldObj()}, {"Mesh/potion01.msh", PotionObj()}}) {
    StaticMesh weapon;
    CheckSource(StaticMeshFromObj(source, weapon, error), error);
    files.emplace_back(name, WriteStaticMesh(weapon));
  }
  AddSkeleton(files, kCharacterSkeleton, "ch01", 2);
  AddSkeleton(files, kMountSkeleton, "hr01", 1);
  for (const auto& [name, source] :
       {std::pair{"Mesh/ch010101.msh", BodySource()}, {"Mesh/ch010201.msh", HeadSource()},
        {"Mesh/ch010202.msh", HelmetSource()}, {"Mesh/ch010302.msh", ArmourSource()},
        {"Mesh/ch010301.msh", TunicSource()},
        {"Mesh/hr010101.msh", MountSource()}}) {
    PartMesh part;
    CheckSource(PartFromText(source, part, error), error);
    files.emplace_back(name, WritePartMesh(part));
  }
  for (int part = 4; part <= 6; ++part)
    for (int look = 1; look <= 2; ++look) {
      char name[48];
      std::snprintf(name, sizeof name, "Mesh/ch01%02d%02d.msh", part, look);
      PartMesh limb;
      CheckSource(PartFromText(LimbSource(part, look), limb, error), error);
      files.emplace_back(name, WritePartMesh(limb));
    }
  return files;
}

}  // namespace meshfiles
