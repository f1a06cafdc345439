// The mesh tools' readable sources: what the client reads back from what they write, and
// the source lines they refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CaseName.h"
#include "ObjMesh.h"
#include "SkinSource.h"
#include "game/render/mesh/PartMeshFile.h"
#include "game/render/mesh/StaticMeshFile.h"

namespace {

// Source text in, client view out: static and part meshes go from text through their reader and
// writer into the client's parser, and the checks look only at what that parser returns. Skeletons
// skip the parser, as the test reads matrices straight from the motion's bytes. The last suite
// feeds broken text to the same three readers and expects a refusal that names a line. Results are
// built up in order, so each step is an ASSERT that stops the test before a later one uses empty
// data.
TEST(MeshSources, ObjBecomesATwoSetStaticMesh) {
  meshfiles::StaticMesh mesh;
  std::string error;
  ASSERT_TRUE(meshfiles::StaticMeshFromObj("v 0 0 0\nv 1 0 0\nv 1 1 1\nv 0 1 1\nvt 0 0\nvt 1 1\n"
                                           "usemtl wall01\nf 1/1 2/2 3/1 4/2\nusemtl roof01\nf -1 -2 -3\n",
                                           mesh, error))
      << error;
  StaticMeshData read;
  ASSERT_TRUE(ParseStaticMesh(meshfiles::WriteStaticMesh(mesh), read, error)) << error;
  EXPECT_EQ(0x212u, read.format);
  ASSERT_EQ(2u, read.subsets.size());
  EXPECT_EQ("wall01", read.textureNames[0]);
  EXPECT_EQ(2u, read.subsets[0].faceCount);  // the quad as a fan
  EXPECT_EQ(4u, read.subsets[0].vertexCount);
  // The roof's face counts back from the last vertex (-1 is vertex 4), so it reuses wall
  // positions. Its subset still starts at 4, after the wall's four vertices, because subsets share
  // none.
  EXPECT_EQ(4u, read.subsets[1].vertexStart);
}

// Meshes are modelled with the third axis up: the OBJ's up (y) becomes z, and its depth
// (z, towards the viewer) the second axis.
TEST(MeshSources, ObjUpBecomesTheThirdAxis) {
  meshfiles::StaticMesh mesh;
  std::string error;
  ASSERT_TRUE(meshfiles::StaticMeshFromObj("v 0 0 0\nv 1 0 0\nv 0 5 2\nusemtl wall01\nf 1 2 3\n", mesh, error)) << error;
  StaticMeshData read;
  ASSERT_TRUE(ParseStaticMesh(meshfiles::WriteStaticMesh(mesh), read, error)) << error;
  EXPECT_FLOAT_EQ(5.0f, read.bounds.maxZ);
  EXPECT_FLOAT_EQ(0.0f, read.bounds.minZ);
  EXPECT_FLOAT_EQ(2.0f, read.bounds.maxY);
}

// With two influences a vertex line holds position, normal and texture place, then a bone
// reference, its weight and the second reference. The references count the ref lines from 0, so
// they are not bone ids: reference 1 is bone 4.
TEST(MeshSources, PartTextBecomesAPartMesh) {
  meshfiles::PartMesh part;
  std::string error;
  ASSERT_TRUE(meshfiles::PartFromText("part 3 2\nref 3 0 0 1\nref 4 0 0 2\n"
                                      "vertex 0 0 1 0 0 1 0 0 0 0.25 1\nvertex 1 0 1 0 0 1 1 0 0 1 1\n"
                                      "vertex 0 1 1 0 0 1 0 1 1 0.5 0\ntriangle 0 1 2\n",
                                      part, error))
      << error;
  PartMeshData read;
  ASSERT_TRUE(ParsePartMesh(meshfiles::WritePartMesh(part), read, error)) << error;
  EXPECT_EQ(3, read.boneId);
  EXPECT_EQ(2u, read.influenceCount);
  EXPECT_EQ(3u, read.vertexCount);
  ASSERT_EQ(2u, read.boneIds.size());
  EXPECT_EQ(4, read.boneIds[1]);
  // The offset undoes the bone's reference place: ref 4 stands at 2 on the third axis, so its
  // matrix moves by -2.
  EXPECT_FLOAT_EQ(-2.0f, read.boneOffsets[1]._43);
}

TEST(MeshSources, SkeletonPosesTurnTheRestPlace) {
  meshfiles::Skeleton skeleton;
  std::string error;
  ASSERT_TRUE(meshfiles::SkeletonFromText("bone 1 -1\nbone 2 1\nrest 2 0 0 1\nmotion 102 2\npose 1 2 0 90 0\n",
                                          skeleton, error))
      << error;
  ASSERT_EQ(1u, skeleton.motions.size());
  const std::vector<uint8_t>& file = skeleton.motions[0].file;
  // The bones are numbered from 1, yet slot 0 is stored too, so a bone's id is its index within a
  // frame.
  ASSERT_EQ(8u + 2 * 3 * 64, file.size());  // 2 frames of bones 0..2
  // Matrices follow the 8 leading bytes frame by frame, 64 bytes each. For example, at(1, 2, 5)
  // reads at 8 + (1 * 3 + 2) * 64 + 5 * 4 = 348.
  auto at = [&](size_t frame, size_t bone, size_t element) {
    float v;
    std::memcpy(&v, file.data() + 8 + (frame * 3 + bone) * 64 + element * 4, 4);
    return v;
  };
  EXPECT_FLOAT_EQ(1.0f, at(0, 2, 14));   // rest place in the fourth row
  EXPECT_FLOAT_EQ(1.0f, at(0, 2, 5));    // unturned in frame 0
  // Element 5 is the cosine of the pitch. In floating point the cosine of 90 degrees is not
  // exactly 0, hence the tolerance.
  EXPECT_NEAR(0.0f, at(1, 2, 5), 1e-6f);  // pitched by 90 degrees in frame 1
}

struct BadSource {
  const char* what;
  int reader;  // 0 OBJ, 1 skeleton, 2 part
  const char* text;
};
// GoogleTest finds this by the argument's type, so it has to stay in the namespace of BadSource.
void PrintTo(const BadSource& b, std::ostream* os) { *os << b.what; }

// Frames count from 0, so a motion of 2 frames takes poses 0 and 1, and pose 2 is refused.
const BadSource kBad[] = {
    {"obj face past the vertices", 0, "v 0 0 0\nf 1 2 3\n"},
    {"obj reference that is no number", 0, "v 0 0 0\nf 1 1x 1\n"},
    {"obj unknown line", 0, "vp 1 2\n"},
    {"bone past the table", 1, "bone 80 -1\n"},
    {"negative frame count", 1, "motion 101 -1\n"},
    {"too many frames", 1, "motion 101 10001\n"},
    {"pose outside its motion", 1, "motion 101 2\npose 2 1 0 0 0\n"},
    {"pose before any motion", 1, "pose 0 1 0 0 0\n"},
    {"five influences", 2, "part 1 5\n"},
    {"vertex before the part line", 2, "vertex 0 0 0 0 0 1 0 0 0\n"},
    {"vertex without its reference", 2, "part 1 1\nvertex 0 0 0 0 0 1 0 0\n"},
};

class MeshSourceRefusal : public ::testing::TestWithParam<BadSource> {};

TEST_P(MeshSourceRefusal, SaysWhichLine) {
  std::string error;
  bool read = true;
  switch (GetParam().reader) {
    case 0: {
      meshfiles::StaticMesh mesh;
      read = meshfiles::StaticMeshFromObj(GetParam().text, mesh, error);
      break;
    }
    case 1: {
      meshfiles::Skeleton skeleton;
      read = meshfiles::SkeletonFromText(GetParam().text, skeleton, error);
      break;
    }
    // Any number but 0 and 1 lands here, so a fourth reader needs its own case.
    default: {
      meshfiles::PartMesh part;
      read = meshfiles::PartFromText(GetParam().text, part, error);
      break;
    }
  }
  EXPECT_FALSE(read);
  // Searching backwards from position 0 can match only at the start, so the message has to begin
  // with "line ".
  EXPECT_EQ(0u, error.rfind("line ", 0)) << error;
}

INSTANTIATE_TEST_SUITE_P(Sources, MeshSourceRefusal, ::testing::ValuesIn(kBad), testsupport::CaseName());

}  // namespace
