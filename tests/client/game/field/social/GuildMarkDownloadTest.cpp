// Guild-mark downloads against nginx on loopback: each worker fetches one file and hands the
// bytes of an accepted mark to the window thread, which makes the texture only while the
// slot still waits for that guild; rejected files and missing ones leave the slot claimed
// without a texture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../../render/RenderFixture.h"
#include "ReadFile.h"
#include "TextureFileWriters.h"
#include "TlsServer.h"
#include "game/field/social/GuildMarkCache.h"
#include "game/field/social/GuildMarkDownloads.h"

namespace {

namespace fs = std::filesystem;
using texturefiles::GuildMarkSpec;

class GuildMarkDownload : public render_testing::RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ASSERT_TRUE(Create());
    textures = g_TextureManager;
    root = patchtest::make_shared_folder("marks");
    fs::create_directories(root / "guilds");
    fs::permissions(root / "guilds", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                         fs::perms::group_read | fs::perms::group_exec);
    nginx = std::make_unique<patchtest::TlsServer>(root, "    access_log " + (root / "access.log").string() + ";");
  }
  void TearDown() override {
    nginx.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
    RenderFixture::TearDown();
  }
  void Serve(const std::string& name, const GuildMarkSpec& spec, uint32_t rgb = 0x3366CC) {
    const texturefiles::Bytes file = texturefiles::WriteGuildMarkBmp(std::vector<uint32_t>(192, rgb), spec);
    std::ofstream(root / "guilds" / name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                   static_cast<std::streamsize>(file.size()));
    fs::permissions(root / "guilds" / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                                                fs::perms::group_read);
  }
  // Claims `slot` for a key and starts its download.
  void Fetch(GuildMarkDownloads& downloads, int slot, const std::string& name) {
    textures->dynamicSlots[static_cast<size_t>(slot)].key = 0x10000 + slot;
    downloads.Start(nginx->base_url("guilds/" + name), slot, 0x10000 + slot, textures);
  }

  TextureManager* textures = nullptr;
  fs::path root;
  std::unique_ptr<patchtest::TlsServer> nginx;
};

TEST_F(GuildMarkDownload, AcceptedMarksBecomeTexturesOnTheWindowThreadForTheirClaimOnly) {
  struct Case {
    const char* name;
    GuildMarkSpec spec;
    bool served, loaded;
  };
  const Case cases[] = {
      {"b03010001.bmp", {630}, true, true},
      {"b03010002.bmp", {632}, true, true},
      {"b03010003.bmp", {631}, true, false},
      {"b03010004.bmp", {630, 32}, true, false},
      {"b03010005.bmp", {632, 24, 60}, true, false},  // pixels would run past the file
      {"b03010006.bmp", {630}, false, false},         // not on the server
      {"b03010007.bmp", {632}, true, false},          // the slot goes to another guild meanwhile
  };
  GuildMarkDownloads downloads;
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].served) Serve(cases[i].name, cases[i].spec, 0x102030 + static_cast<uint32_t>(i));
    Fetch(downloads, static_cast<int>(i), cases[i].name);
  }
  downloads.WaitAll();
  textures->dynamicSlots[6].key = 0x20006;
  textures->CreatePostedDynamicTextures();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const DynamicTextureSlot& slot = textures->dynamicSlots[i];
    EXPECT_EQ(slot.texture != nullptr, cases[i].loaded) << cases[i].name;
    if (i != 6) {
      EXPECT_EQ(slot.key, 0x10000 + static_cast<int32_t>(i)) << "a failed download keeps its claim";
    }
  }
  D3DSURFACE_DESC desc{};
  textures->dynamicSlots[1].texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 16u);
  EXPECT_EQ(desc.Height, 12u);
  const std::string log = testsupport::ReadFile(root / "access.log");
  for (const Case& c : cases) EXPECT_NE(log.find(std::string("GET /guilds/") + c.name), std::string::npos) << c.name;
}

TEST_F(GuildMarkDownload, OwnersMayGoWhileTheirMarkDownloadsAndTheSceneWaitsForNoOne) {
  Serve("b03010001.bmp", {630});
  auto downloads = std::make_unique<GuildMarkDownloads>();
  for (int slot = 0; slot < 8; ++slot) Fetch(*downloads, slot, "b03010001.bmp");
  downloads.reset();  // cancels what still runs and joins every worker
  textures->CreatePostedDynamicTextures();
  SUCCEED();
}

}  // namespace
