// Loading static meshes and part meshes through the recording device: the widening of the
// formats, the texture-name rules, every refusal leaving nothing behind, and the caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "CaseName.h"
#include "MeshFixture.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/CMesh.h"
#include "platform/d3d9/Resources.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using mesh_testing::AsText;
using mesh_testing::Part;
using mesh_testing::Triangles;

// Writes mesh files, sound or damaged, into the test folder and loads them three ways:
// KNMesh::Load directly, MeshManager::GetMesh by slot, and CMesh::LoadMesh by path. What a load
// did is judged from the object's fields, the log text and the recorded device calls. The manager
// holds both caches, so counting CreateVertexBuffer calls shows whether a second request loaded
// again. Files are written with '/' and loaded with '\', so each load also passes through the path
// handling.
class MeshLoad : public mesh_testing::MeshFixture {
protected:
  void WriteMesh(const std::string& name, const meshfiles::StaticMesh& mesh) {
    folder.Write(name, AsText(meshfiles::WriteStaticMesh(mesh)));
  }
};

TEST_F(MeshLoad, WidensTheTexturedFormatAndCopiesItsCoordinates) {
  WriteMesh("mesh/tri.msh", Triangles(1));
  KNMesh mesh;
  ASSERT_EQ(1, mesh.Load("mesh\\tri.msh"));
  EXPECT_EQ(0x212u, mesh.vertexFormat);
  EXPECT_EQ(40u, mesh.vertexStride);
  ASSERT_NE(nullptr, mesh.vertexBuffer);
  const std::vector<uint8_t>& bytes = mesh.vertexBuffer->Bytes();
  // Three vertices at the widened stride of 40. The file holds 32 bytes for each, and the 8 added
  // are the second coordinate set, compared with the first below.
  ASSERT_EQ(120u, bytes.size());
  for (size_t v = 0; v < 3; ++v) EXPECT_EQ(0, std::memcmp(&bytes[v * 40 + 24], &bytes[v * 40 + 32], 8)) << v;
  EXPECT_EQ(6u, mesh.indexBuffer->Bytes().size());
  EXPECT_FLOAT_EQ(-4.0f, mesh.minX);
  EXPECT_FLOAT_EQ(-2.0f, mesh.maxX);
  EXPECT_FLOAT_EQ(4.0f, mesh.maxY);
  // The centre is the middle of the bounds: (-4 + -2) / 2 = -3.
  EXPECT_FLOAT_EQ(-3.0f, mesh.center[0]);
  EXPECT_FLOAT_EQ(4.0f, mesh.radius);
  EXPECT_EQ(0, mesh.textureIndices[0]);  // "mesh\tex01" of the model list
}

TEST_F(MeshLoad, KeepsTheColouredFormat) {
  meshfiles::StaticMesh mesh;
  mesh.format = 0x142;
  mesh.stride = 24;
  // A vertex here is 24 bytes: position 12, colour 4, one coordinate pair 8. This format gets no
  // second set, so the buffer must equal the file's bytes.
  for (int k = 0; k < 3; ++k) meshfiles::AppendColouredVertex(mesh.vertices, {1.0f * k, 0, 0}, 0xFF00FF00, 0, 0);
  mesh.indices = {0, 1, 2};
  mesh.subsets = {{0, 0, 1, 0, 3}};
  mesh.textureNames = {"tex01"};
  WriteMesh("mesh/sky.msh", mesh);
  KNMesh loaded;
  ASSERT_EQ(1, loaded.Load("mesh\\sky.msh"));
  EXPECT_EQ(0x142u, loaded.vertexFormat);
  EXPECT_EQ(mesh.vertices, loaded.vertexBuffer->Bytes());
}

TEST_F(MeshLoad, EffectFolderInAnyCaseUsesTheEffectList) {
  WriteMesh("Effect/fx.msh", Triangles(2, {"fx02", "a\\tex01.b"}));
  for (const char* path : {"Effect\\fx.msh", "EFFECT\\fx.msh", "effect\\fx.msh"}) {
    KNMesh mesh;
    ASSERT_EQ(1, mesh.Load(path)) << path;
    // Index 1 can come only from the effect list, where fx02 stands second; the model list has no
    // such name.
    EXPECT_EQ(1, mesh.textureIndices[0]) << path;
    EXPECT_EQ(0, mesh.textureIndices[1]) << path;  // after the last '\', before the '.'
  }
}

TEST_F(MeshLoad, UnlistedTexturesFallBackToTheMeshNameThenFail) {
  // The own name starts two characters after the folder's '\'.
  WriteMesh("mesh/xhouse01.msh", Triangles(1, {"nothing"}));
  KNMesh fallback;
  // The texture "nothing" is in no list, so the name cut from the path, "house01", is tried and
  // found at index 1 of the model list.
  EXPECT_EQ(1, fallback.Load("mesh\\xhouse01.msh"));
  EXPECT_EQ(1, fallback.textureIndices[0]);

  WriteMesh("mesh/xnone.msh", Triangles(1, {"nothing"}));
  KNMesh failed;
  EXPECT_EQ(0, failed.Load("mesh\\xnone.msh"));
  EXPECT_EQ(nullptr, failed.vertexBuffer);
  // The line names the mesh and the last texture tried, the one cut from its own path.
  EXPECT_NE(std::string::npos, Log().find("mesh\\xnone.msh , mesh\\none.rns "));

  // An own name beginning with "aa" is the only texture name looked up.
  lists.model.push_back("mesh\\aa07");
  WriteMesh("mesh/xaa07.msh", Triangles(1, {"tex01"}));
  KNMesh own;
  EXPECT_EQ(1, own.Load("mesh\\xaa07.msh"));
  // Index 2 is the entry just added. The file's own texture, tex01, is listed too and would have
  // given 0.
  EXPECT_EQ(2, own.textureIndices[0]);
}

// One way to break a file. The bytes come from a function, so they are built when the test runs,
// and the label names the case.
struct Damage {
  const char* what;
  std::function<std::vector<uint8_t>()> file;
};
// GoogleTest finds this by its name and prints the label in place of the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

std::vector<uint8_t> Bytes(const meshfiles::StaticMesh& mesh) { return meshfiles::WriteStaticMesh(mesh); }

// Each row starts from a valid file and breaks one thing, so a refusal points at one check. With
// Triangles(1) the limits are three indices and three vertices: two faces would need six indices,
// a vertex count of 4 runs one past the end, and index 3 is the first invalid one.
const Damage kDamages[] = {
    {"33 subsets", [] { return Bytes(Triangles(33)); }},
    {"stride 0", [] { auto m = Triangles(1); m.stride = 0; return Bytes(m); }},
    {"stride too short for its coordinates", [] { auto m = Triangles(1); m.stride = 24; return Bytes(m); }},
    {"format larger than its stride", [] { auto m = Triangles(1); m.format = 0x152; return Bytes(m); }},
    // Fits as stored; the added coordinate set is four floats by the format's size bits.
    {"widened format larger than its stride", [] { auto m = Triangles(1); m.format = 0x80112; return Bytes(m); }},
    {"faces past the indices", [] { auto m = Triangles(1); m.subsets[0].faceCount = 2; return Bytes(m); }},
    {"vertex range past the vertices", [] { auto m = Triangles(1); m.subsets[0].vertexCount = 4; return Bytes(m); }},
    {"index past the vertices", [] { auto m = Triangles(1); m.indices[2] = 3; return Bytes(m); }},
    {"file cut in the vertices", [] { auto b = Bytes(Triangles(1)); b.resize(b.size() - 1); return b; }},
    {"file cut in the indices", [] { auto b = Bytes(Triangles(1)); b.resize(4 + 4 + 4 + 20 + 11 + 4 + 3); return b; }},
    {"file cut in the subsets", [] { auto b = Bytes(Triangles(2)); b.resize(30); return b; }},
    {"vertex size past the end", [] {
       auto b = Bytes(Triangles(1));
       // The vertices are the last 96 bytes, three of 32, and their 4-byte size stands just before
       // them. Setting its top byte turns 0x60 into 0x7F000060, which is still positive as a
       // signed number, so a test for negative sizes alone would let it through.
       const size_t at = b.size() - 96 - 4;
       b[at + 3] = 0x7F;
       return b;
     }},
};

// MeshLoad is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class MeshRefusal : public MeshLoad, public ::testing::WithParamInterface<Damage> {};

TEST_P(MeshRefusal, LoadFailsWithItsLineAndNoBuffers) {
  folder.Write("mesh/bad.msh", AsText(GetParam().file()));
  system.ClearCalls();
  KNMesh mesh;
  EXPECT_EQ(0, mesh.Load("mesh\\bad.msh"));
  EXPECT_EQ(nullptr, mesh.vertexBuffer);
  EXPECT_EQ(nullptr, mesh.indexBuffer);
  // The refusal has to come before the vertex buffer is asked for, not merely release it
  // afterwards.
  EXPECT_EQ(0u, CallsNamed("CreateVertexBuffer"));
  EXPECT_NE(std::string::npos, Log().find("Mesh file refused: mesh\\bad.msh"));
}

INSTANTIATE_TEST_SUITE_P(Damaged, MeshRefusal, ::testing::ValuesIn(kDamages), testsupport::CaseName());

// An empty mesh is a successful load. Its bounds must read 0 rather than whatever a minimum and
// maximum search starts from.
TEST_F(MeshLoad, AMeshWithoutVerticesHasZeroBoundsAndRadiusOne) {
  meshfiles::StaticMesh empty;
  WriteMesh("mesh/empty.msh", empty);
  KNMesh mesh;
  ASSERT_EQ(1, mesh.Load("mesh\\empty.msh"));
  EXPECT_EQ(nullptr, mesh.vertexBuffer);
  EXPECT_EQ(0.0f, mesh.minX);
  EXPECT_EQ(0.0f, mesh.maxZ);
  EXPECT_EQ(1.0f, mesh.radius);
}

TEST_F(MeshLoad, ABufferThatCannotBeCreatedLeavesNoneBehind) {
  WriteMesh("mesh/tri.msh", Triangles(1));
  // The file is valid here, so the failure comes from the device, after the checks that the
  // damaged files stop at.
  system.FailCall("CreateVertexBuffer", E_OUTOFMEMORY);
  KNMesh mesh;
  EXPECT_EQ(0, mesh.Load("mesh\\tri.msh"));
  EXPECT_EQ(nullptr, mesh.indexBuffer);
  EXPECT_EQ(nullptr, mesh.vertexBuffer);
}

TEST_F(MeshLoad, GetMeshLoadsOnFirstUse) {
  WriteMesh("mesh/house01.msh", Triangles(1));
  std::strcpy(manager.meshes[2].name, "mesh\\house01.msh");
  // Slots run from 0 to 3047, so 3048 is the first index refused with null.
  EXPECT_EQ(nullptr, manager.GetMesh(3048, 0, 180000));
  system.ClearCalls();
  KNMesh* mesh = manager.GetMesh(2, 0, 180000);
  ASSERT_NE(nullptr, mesh);
  EXPECT_NE(nullptr, mesh->vertexBuffer);
  EXPECT_EQ(mesh, manager.GetMesh(2, 1, 1000));
  // A repeated request returns the same object but still applies its own texture list argument.
  EXPECT_EQ(1, mesh->textureList);
  EXPECT_EQ(1u, CallsNamed("CreateVertexBuffer"));

  KNMesh* unnamed = manager.GetMesh(3047, 0, 180000);
  ASSERT_NE(nullptr, unnamed);
  // A slot without a name yields an object with no buffers, so a non-null result does not prove
  // that geometry was loaded.
  EXPECT_EQ(nullptr, unnamed->vertexBuffer);
}

TEST_F(MeshLoad, OnePartPathMakesOneCacheEntry) {
  folder.Write("mesh/ch010101.msh", AsText(meshfiles::WritePartMesh(Part(1, {1, 2}))));
  system.ClearCalls();
  CMesh first, second;
  ASSERT_EQ(1, first.LoadMesh("mesh\\ch010101.msh"));
  ASSERT_EQ(1, second.LoadMesh("mesh\\ch010101.msh"));
  // Both objects point at the same mesh and bone offsets, held by the cache entry; neither has a
  // copy of its own.
  EXPECT_EQ(first.mesh, second.mesh);
  EXPECT_EQ(first.boneOffsets, second.boneOffsets);
  EXPECT_EQ(1u, CallsNamed("CreateVertexBuffer"));
  EXPECT_EQ(0, first.cacheSlot);
  EXPECT_EQ(nullptr, manager.parts[1].mesh);
  EXPECT_EQ(2u, second.boneCount);
  EXPECT_EQ(1, second.boneId);
  EXPECT_EQ(1u, second.triangleCount);

  manager.ReleaseAll();
  EXPECT_EQ(nullptr, manager.parts[0].mesh);
  // The name is cleared along with the mesh, so the slot no longer stands for the path.
  EXPECT_STREQ("", manager.parts[0].name);
}

TEST_F(MeshLoad, AFailedPartIsLoggedOnceAndRemembered) {
  // 28 bones is one more than the limit tried at the end of this test.
  auto tooManyBones = Part(1, std::vector<int32_t>(28, 1));
  folder.Write("mesh/bones.msh", AsText(meshfiles::WritePartMesh(tooManyBones)));
  auto badIndex = Part(1, {1});
  badIndex.indices[1] = 7;
  folder.Write("mesh/index.msh", AsText(meshfiles::WritePartMesh(badIndex)));
  // Four influences need 48 bytes a vertex: a one-influence stride would be read past.
  auto narrow = Part(1, {1}, 4);
  narrow.stride = meshfiles::PartStride(1);
  // The vertex data is cut to match the narrower stride, so the file agrees with itself in size
  // and only the influence count contradicts it.
  narrow.vertices.resize(3 * narrow.stride);
  folder.Write("mesh/narrow.msh", AsText(meshfiles::WritePartMesh(narrow)));
  auto twoIndices = Part(1, {1});
  // Two indices do not make a whole triangle.
  twoIndices.indices.pop_back();
  folder.Write("mesh/two.msh", AsText(meshfiles::WritePartMesh(twoIndices)));
  for (const char* path : {"mesh\\missing.msh", "mesh\\bones.msh", "mesh\\index.msh", "mesh\\narrow.msh",
                           "mesh\\two.msh"}) {
    CMesh first, second;
    EXPECT_EQ(0, first.LoadMesh(path)) << path;
    EXPECT_EQ(0, second.LoadMesh(path)) << path;
    // The failure takes a cache slot of its own. The second load finds it there and returns 0
    // without logging again, which the search from at + 1 confirms.
    EXPECT_EQ(first.cacheSlot, second.cacheSlot);
    const std::string log = Log(), line = std::string("LoadMesh FAIL: ") + path;
    const size_t at = log.find(line);
    EXPECT_NE(std::string::npos, at) << path;
    EXPECT_EQ(std::string::npos, log.find(line, at + 1)) << path;
  }
  // 27 bones is what the skinning registers hold.
  folder.Write("mesh/most.msh", AsText(meshfiles::WritePartMesh(Part(1, std::vector<int32_t>(27, 1)))));
  CMesh most;
  EXPECT_EQ(1, most.LoadMesh("mesh\\most.msh"));
}

}  // namespace
