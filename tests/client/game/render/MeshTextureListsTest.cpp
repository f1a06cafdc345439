// Meshes over the texture manager's own lists, written by the texture writers: a subset's
// texture is found whatever its extension, loads and is stamped when drawn, and the model
// list's format letters reach the mesh code; numbered model textures keep their numbers.
#include <gtest/gtest.h>

#include <vector>

#include "MeshTestFiles.h"
#include "RenderFixture.h"
#include "TextureFileWriters.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/texture/TextureManager.h"

namespace {

constexpr int kWall = 1;   // "mesh\wall01.rnt", flagged 'C', after the writers' stone at 0
constexpr int kSpark = 0;  // "Effect\spark.rns" of the writers' effect list

class MeshTextureListsTest : public render_testing::RenderFixture {
protected:
  // The texture files have to be on disk before Create, because the new device's texture manager
  // takes its lists from them; the last test drops the device and repeats the same order to get
  // other lists.
  void SetUp() override {
    RenderFixture::SetUp();
    ASSERT_TRUE(texturefiles::SaveTextureFiles(folder.Path(), {{"mesh\\wall01.rnt", "Mesh/wall01.rnt", 0xFF808080, 0xFF404040, 'C'}}));
    ASSERT_TRUE(Create());
    // Guards against a fake set of lists still being installed, which would make the lookups below
    // say nothing about the texture manager.
    ASSERT_EQ(&TextureManagerLists(), g_MeshTextureLists);
  }
  // The mesh has a single subset, so its one texture name ends up in textureIndices[0].
  void WriteMesh(const std::string& name, const std::string& texture) {
    folder.Write(name, mesh_testing::AsText(meshfiles::WriteStaticMesh(mesh_testing::Triangles(1, {texture}))));
  }
};

TEST_F(MeshTextureListsTest, AModelMeshFindsLoadsAndStampsItsTexture) {
  WriteMesh("Mesh/wall.msh", "wall01");
  KNMesh mesh;
  ASSERT_EQ(1, mesh.Load("mesh\\wall.msh"));
  EXPECT_EQ(kWall, mesh.textureIndices[0]);
  // Load resolves the name to an index but leaves the picture unloaded; Draw is what brings the
  // handle in and stamps the time-to-live.
  EXPECT_EQ(nullptr, g_TextureManager->Handle(TextureList::Model, kWall));
  EXPECT_EQ(1, mesh.Draw(0, 0));
  EXPECT_NE(nullptr, g_TextureManager->Handle(TextureList::Model, kWall));
  EXPECT_EQ(kPartTextureLife, g_TextureManager->Entry(TextureList::Model, kWall)->timeToLive);
}

TEST_F(MeshTextureListsTest, AnEffectMeshUsesTheEffectList) {
  WriteMesh("Effect/fx.msh", "spark");
  KNMesh mesh;
  ASSERT_EQ(1, mesh.Load("Effect\\fx.msh"));
  EXPECT_EQ(kSpark, mesh.textureIndices[0]);
  // An index means nothing without its list: 0 is the spark in the effect list but the stone in
  // the model list. The test selects the effect list itself before drawing.
  mesh.textureList = 1;
  EXPECT_EQ(1, mesh.Draw(0, 0));
  EXPECT_NE(nullptr, g_TextureManager->Handle(TextureList::Effect, kSpark));
  EXPECT_EQ(kEffectTextureLife, g_TextureManager->Entry(TextureList::Effect, kSpark)->timeToLive);
}

TEST_F(MeshTextureListsTest, LookupsAndFormatLettersOfTheModelList) {
  EXPECT_EQ(kWall, FindListedModelTexture("mesh\\wall01.rns"));
  EXPECT_EQ(-1, FindListedModelTexture("mesh\\WALL01.rns"));  // the lists compare letter case
  EXPECT_EQ(-1, FindListedModelTexture("ab"));
  EXPECT_EQ(-1, FindListedEffectTexture("mesh\\wall01.rns"));
  EXPECT_EQ('C', ModelTextureFormat(kWall));
  EXPECT_EQ('N', ModelTextureFormat(0));
  // kModelListSize is one past the last valid index, so the format falls back to 'A' and the use
  // below returns null instead of reading beyond the list.
  EXPECT_EQ('A', ModelTextureFormat(TextureManager::kModelListSize));
  EXPECT_EQ(nullptr, UseListedTexture(false, TextureManager::kModelListSize, kPartTextureLife));
}

TEST_F(MeshTextureListsTest, WithoutATextureManagerNothingIsListed) {
  // Destroying the device also clears g_TextureManager, and the lookup helpers must then answer
  // with their fallbacks: -1, 'A' and null.
  device.reset();
  ASSERT_EQ(nullptr, g_TextureManager);
  EXPECT_EQ(-1, FindListedModelTexture("mesh\\wall01.rns"));
  EXPECT_EQ('A', ModelTextureFormat(kWall));
  EXPECT_EQ(nullptr, UseListedTexture(true, kSpark, kEffectTextureLife));
}

}  // namespace

TEST_F(MeshTextureListsTest, NumberedModelTexturesKeepTheirNumbersAndNamedOnesTakeTheFreeOnes) {
  // The device from SetUp still holds the old lists, so it goes before the files are rewritten.
  device.reset();
  const std::vector<uint32_t> blue(32 * 32, 0xFF2040A0);
  ASSERT_TRUE(texturefiles::SaveTextureFiles(folder.Path(),
                                             {{"mesh\\wall01.rnt", "Mesh/wall01.rnt", 0xFF808080, 0xFF404040, 'C'},
                                              {"mesh\\wall02.rnt", "Mesh/wall02.rnt", 0xFF808080, 0xFF404040, 'N'},
                                              {"mesh\\wall03.rnt", "Mesh/wall03.rnt", 0xFF808080, 0xFF404040, 'N'}},
                                             {{2, "mesh\\water.rnt", "Mesh/water.rnt", blue},
                                              {3, "mesh\\sheen.rnt", "Mesh/sheen.rnt", blue}}));
  ASSERT_TRUE(Create());
  EXPECT_EQ(2, FindListedModelTexture("mesh\\water.rnt"));
  EXPECT_EQ(3, FindListedModelTexture("mesh\\sheen.rnt"));
  // Named textures fill the gaps in order: the stone has 0, wall01 takes 1, 2 and 3 belong to
  // water and sheen, so wall02 moves on to 4 and wall03 to 5.
  EXPECT_EQ(1, FindListedModelTexture("mesh\\wall01.rnt"));
  EXPECT_EQ(4, FindListedModelTexture("mesh\\wall02.rnt")) << "past the numbered ones";
  EXPECT_EQ(5, FindListedModelTexture("mesh\\wall03.rnt"));
  EXPECT_NE(nullptr, UseListedTexture(false, 2, kPartTextureLife)) << "the picture loads";
}
