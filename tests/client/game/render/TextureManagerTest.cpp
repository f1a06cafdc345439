// The texture manager over the recording device in a folder of texture files made by the
// writers: loading and reloading, the use protocol, ageing on a scripted clock, lookups,
// set slots, guild-mark slots, the minimap composite and failures of the list files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RenderFixture.h"
#include "TextureFileWriters.h"
#include "game/render/texture/TextureManager.h"
#include "platform/d3d9/Formats.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using render_testing::RenderFixture;

// These are positions in the fixture's UI list file. It names fourteen textures, and the tests
// that add names count on the slots above them being free.
constexpr int kFrame = 0;    // UI\frame.rnt, 64 x 64, with a 128 x 128 copy under 2x\ (flag 'A')
constexpr int kIcons = 1;    // UI\icons.rns, DXT1 64 x 64
constexpr int kBadge = 2;    // UI\badge.rnt in the RS10 form, 32 x 32
constexpr int kMinimap = 13; // UI\minimap.rnt, 128 x 128 (flag 'N')

D3DSURFACE_DESC Desc(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  return desc;
}

// Reads one pixel of level 0 as a D3DCOLOR. The offset x * bytesPerBlock is right only where a
// block is a single pixel, so this must not be used on a DXT texture.
D3DCOLOR Texel(IDirect3DTexture9* texture, uint32_t x, uint32_t y) {
  D3DLOCKED_RECT rect;
  // A failed lock leaves rect unset, so a fixed odd colour is returned instead of reading through
  // it.
  if (FAILED(texture->LockRect(0, &rect, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
  const D3DFORMAT format = Desc(texture).Format;
  // Rows are stepped by the pitch, which may be larger than width times pixel size.
  const auto* row = static_cast<const uint8_t*>(rect.pBits) + static_cast<size_t>(y) * static_cast<uint32_t>(rect.Pitch);
  const D3DCOLOR colour = d3d9::ReadPixel(format, row + x * d3d9::DescribeFormat(format).bytesPerBlock);
  texture->UnlockRect(0);
  return colour;
}

class TextureManagerTest : public RenderFixture {
protected:
  void SetUp() override {
    // The base fixture has to be set up before Create, which builds the device and with it the
    // texture manager.
    RenderFixture::SetUp();
    ASSERT_TRUE(Create());
    textures = g_TextureManager;
    ASSERT_NE(textures, nullptr);
    ASSERT_EQ(textures, device->textureManager);
  }
  // Looks at the slot without loading anything, so a null result means that the texture is not
  // loaded at this moment.
  IDirect3DTexture9* UI(int index) const { return textures->Handle(TextureList::UI, index); }

  // Borrowed: the device holds the same pointer, and this fixture does not delete it.
  TextureManager* textures = nullptr;
};

TEST_F(TextureManagerTest, LoadsEachFormOnceAndAgainAfterReleaseAll) {
  EXPECT_EQ(textures->GetUITexture(kFrame, false), 1);
  // The result is 1 when the call loaded the texture and 0 when it was there already.
  EXPECT_EQ(textures->GetUITexture(kFrame, false), 0);
  EXPECT_EQ(Desc(UI(kFrame)).Width, 64u);
  EXPECT_FALSE(textures->IsDoubleResolution(UI(kFrame)));
  EXPECT_EQ(textures->GetUITexture(kIcons, false), 1);
  EXPECT_EQ(Desc(UI(kIcons)).Format, D3DFMT_DXT1);
  EXPECT_EQ(textures->GetUITexture(kBadge, false), 1);
  EXPECT_EQ(Desc(UI(kBadge)).Width, 32u);
  EXPECT_EQ(textures->GetEffectTexture(0), 1);
  EXPECT_EQ(Desc(textures->Handle(TextureList::Effect, 0)).Format, D3DFMT_DXT3);
  EXPECT_EQ(textures->GetModelTexture(0), 1);
  EXPECT_EQ(textures->GetEnvTexture(0), 1);

  textures->ReleaseAll();
  for (TextureList list : {TextureList::UI, TextureList::Effect, TextureList::Model, TextureList::Env})
    EXPECT_EQ(textures->Handle(list, 0), nullptr);
  // The release comes first because a loaded slot is not loaded again; now the same index takes
  // the 128 x 128 copy.
  EXPECT_EQ(textures->GetUITexture(kFrame, true), 1);
  EXPECT_EQ(Desc(UI(kFrame)).Width, 128u);
  EXPECT_TRUE(textures->IsDoubleResolution(UI(kFrame)));
  EXPECT_EQ(textures->GetUITexture(kFrame, true), 0);
  textures->ReleaseAll();
  // IsDoubleResolution is asked about a bare pointer, and a new texture may get the address of a
  // released one, so the record has to be emptied together with the slots.
  EXPECT_TRUE(textures->doubleResolution.empty());
}

TEST_F(TextureManagerTest, DeviceResetReleasesListTextures) {
  ASSERT_NE(textures->UseTexture(TextureList::Env, 0, kEnvTextureLife), nullptr);
  device->InvalidateDeviceObjects();
  EXPECT_EQ(textures->Handle(TextureList::Env, 0), nullptr);
  // The slot is only emptied by the reset; the next use loads the file again.
  EXPECT_NE(textures->UseTexture(TextureList::Env, 0, kEnvTextureLife), nullptr);
}

TEST_F(TextureManagerTest, IndicesOutsideTheirListAreRefused) {
  struct Case {
    TextureList list;
    int index;
  };
  // The lists hold 512 entries, or 3000 for models. The cases are the first index past each end
  // and some negative ones.
  for (const Case& c : {Case{TextureList::UI, -1}, Case{TextureList::UI, 512}, Case{TextureList::Effect, 512},
                        Case{TextureList::Model, 3000}, Case{TextureList::Model, -5}, Case{TextureList::Env, 512}}) {
    EXPECT_EQ(textures->UseTexture(c.list, c.index, 1000), nullptr) << c.index;
    EXPECT_EQ(textures->Entry(c.list, c.index), nullptr);
  }
  // These calls return 0 for a bad index too, the same value as for a texture that is already
  // loaded.
  EXPECT_EQ(textures->GetUITexture(512, true), 0);
  EXPECT_EQ(textures->GetEffectTexture(-1), 0);
  EXPECT_EQ(textures->GetModelTexture(3000), 0);
  EXPECT_EQ(textures->GetEnvTexture(512), 0);
  EXPECT_NE(textures->Entry(TextureList::Model, 2999), nullptr);
}

TEST_F(TextureManagerTest, AgeingFollowsTheTimeToLiveAtMostEvery900Ms) {
  platform::testing::ScriptedClock clock;
  clock.ms = 10000;
  ASSERT_NE(textures->UseTexture(TextureList::UI, kFrame, kUITextureLife), nullptr);
  ASSERT_NE(textures->UseTexture(TextureList::Model, 0, kPartTextureLife), nullptr);
  textures->ReleaseUnused();
  // The stored time shows that this pass ran; the next one is measured from it.
  EXPECT_EQ(textures->lastAgeing, 10000u);
  struct Step {
    uint32_t now;
    bool uiLoaded, modelLoaded;
  };
  // Used at 10000 with 2000 ms: kept at 12000 (not past it), the pass at 12001 is skipped
  // (within 900 ms of the one at 12000), released at 12900.
  for (const Step& step : {Step{12000, true, true}, Step{12001, true, true}, Step{12900, false, true},
                           Step{20000, false, true}, Step{20901, false, false}}) {
    // The pass at 12900 comes exactly 900 ms after the last one and does run, finding the UI
    // texture 2900 ms old. The model texture is kept at an age of 10000 ms and released at 10901.
    clock.ms = step.now;
    textures->ReleaseUnused();
    EXPECT_EQ(UI(kFrame) != nullptr, step.uiLoaded) << step.now;
    EXPECT_EQ(textures->Handle(TextureList::Model, 0) != nullptr, step.modelLoaded) << step.now;
  }
  // The clock wrapping is harmless: used just before the wrap, kept just after it, and the
  // passes go on after it.
  clock.ms = 0xFFFFFF00u;
  textures->lastAgeing = 0;
  ASSERT_NE(textures->UseTexture(TextureList::UI, kFrame, kUITextureLife, true), nullptr);
  EXPECT_TRUE(textures->IsDoubleResolution(UI(kFrame)));
  // The unsigned difference 0x100 - 0xFFFFFF00 is 0x200, so the texture is 512 ms old, well within
  // its 2000 ms.
  clock.ms = 0x100;
  // Set by hand to 0x1100 = 4352 ms before the present time, so the pass is not skipped and the
  // texture is kept because of its age.
  textures->lastAgeing = 0xFFFFF000u;
  textures->ReleaseUnused();
  EXPECT_NE(UI(kFrame), nullptr);
  // The last pass was 2900 ms ago and the texture is now 512 + 2900 = 3412 ms old, so this pass
  // runs and releases it.
  clock.ms = 0x100 + kUITextureLife + 900;
  textures->ReleaseUnused();
  EXPECT_EQ(UI(kFrame), nullptr);
  EXPECT_TRUE(textures->doubleResolution.empty());
}

TEST_F(TextureManagerTest, BrokenTextureFilesFailThatLoadOnly) {
  // The first three are too short for their form; the 300-byte ones are long enough to be restored
  // but hold no picture. The last is a bare RS10 header claiming 8191 x 8191 pixels at 32 bits,
  // about 268 MB, with no pixel data behind it. Its length is given because the literal contains
  // zero bytes.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"UI\\empty.rnt", ""},
      {"UI\\short.rnt", std::string(21, 'x')},
      {"UI\\short.rns", std::string(128, 'x')},
      {"UI\\garbage.rns", std::string(300, 'x')},
      {"UI\\garbage.rnt", std::string(300, 'x')},
      {"UI\\huge.rnt", std::string("RS10\0\0\2\0\0\0\0\0\0\0\0\0\xFF\x1F\xFF\x1F\x20\x28", 22)},
  };
  for (const auto& [name, bytes] : files) {
    std::string path = name;
    // The list name keeps its backslash, while the file on disk needs a forward slash after the
    // two letters of "UI".
    path[2] = '/';
    folder.Write(path, bytes);
    const int index = textures->FindOrAddUITexture(name.c_str(), 'A');
    EXPECT_EQ(textures->UseTexture(TextureList::UI, index, kUITextureLife), nullptr) << name;
    // A failed load leaves the slot empty, so this second call tries the file again and also
    // reports 0.
    EXPECT_EQ(textures->GetUITexture(index, false), 0) << name;
  }
  EXPECT_EQ(textures->UseTexture(TextureList::UI, textures->FindOrAddUITexture("UI\\missing.rnt", 'A'), 1), nullptr);
  // The failures above must not affect other slots.
  EXPECT_NE(textures->UseTexture(TextureList::UI, kFrame, kUITextureLife), nullptr);
}

TEST_F(TextureManagerTest, FindOrAddUITexture) {
  // Names are matched without regard to case. A name that is found keeps its own flag, so the 'N'
  // given here does not replace the 'A' checked next.
  EXPECT_EQ(textures->FindOrAddUITexture("ui\\FRAME.RNT", 'N'), kFrame);
  EXPECT_EQ(textures->uiList[kFrame].formatFlag, 'A');
  EXPECT_EQ(textures->FindOrAddUITexture(nullptr, 'A'), -1);
  EXPECT_EQ(textures->FindOrAddUITexture("", 'A'), -1);
  // A new name goes into the highest free slot, so additions run down from 511 towards the listed
  // names.
  EXPECT_EQ(textures->FindOrAddUITexture("UI\\new.rnt", 'a'), 511);
  EXPECT_EQ(textures->uiList[511].formatFlag, 'a');
  EXPECT_EQ(textures->FindOrAddUITexture("UI\\NEW.rnt", 'N'), 511);
  const std::string longName(300, 'n');
  EXPECT_EQ(textures->FindOrAddUITexture(longName.c_str(), 'N'), 510);
  // The 300 characters are cut to 254, and the entry is still added.
  EXPECT_EQ(std::strlen(textures->uiList[510].fileName), 254u);
  int added = 0;
  while (textures->FindOrAddUITexture(("UI\\fill" + std::to_string(added) + ".rnt").c_str(), 'N') >= 0) ++added;
  // The loop ends when a full list gives -1: 512 - 14 - 2 = 496 names fit.
  EXPECT_EQ(added, 512 - 14 - 2);  // fourteen named by the list file, two added above
}

TEST_F(TextureManagerTest, AddUITextureSetTakesTheHighestFreeSlotDownTo3) {
  const UITextureSetEntry entries[2] = {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}};
  EXPECT_EQ(textures->AddUITextureSet(nullptr, 1), -1);
  EXPECT_EQ(textures->AddUITextureSet(entries, -1), -1);
  // There are 640 slots, so 639 is the first to be given out.
  EXPECT_EQ(textures->AddUITextureSet(entries, 2), 639);
  ASSERT_NE(textures->SetEntry(639, 1), nullptr);
  EXPECT_EQ(textures->SetEntry(639, 1)->offsetY, 14);
  EXPECT_EQ(textures->SetEntry(639, 2), nullptr);
  // A set without entries still uses up a slot, though none of its entries can be read.
  EXPECT_EQ(textures->AddUITextureSet(entries, 0), 638);
  EXPECT_EQ(textures->SetEntry(638, 0), nullptr);
  // Collects slots until the call gives -1. Slots 3 to 637 are 635 in number, and the 48 already
  // filled from the set file are passed over, which leaves 587.
  std::vector<int> given;
  for (int set; (set = textures->AddUITextureSet(entries, 1)) >= 0;) given.push_back(set);
  EXPECT_EQ(given.back(), 3);
  // Between 3 and 637 the set file holds 7, 11, 12, 20, 137..144, 151, 174..176, 199, 200,
  // 226, 489, 501..504, 510, 520, 521, 526, 530, 531, 537..539, 556..559, 566..569 and
  // 600..606; 1 and 2 stay free.
  EXPECT_EQ(given.size(), 637u - 48u - 2u);
  // An empty slot and an index outside the table give the same null result.
  EXPECT_EQ(textures->SetEntry(1, 0), nullptr);
  EXPECT_EQ(textures->SetEntry(640, 0), nullptr);
  EXPECT_EQ(textures->SetEntry(-1, 0), nullptr);
}

TEST_F(TextureManagerTest, FindByNameIgnoringTheExtension) {
  // A writable array, because the lookup replaces the extension in the caller's buffer: .rnt for
  // models, .rns for effects. The buffer is changed even though the name was given with another
  // extension.
  char model[] = "Mesh\\stone.xyz";
  EXPECT_EQ(textures->FindModelTextureIndex(model), 0);
  EXPECT_STREQ(model, "Mesh\\stone.rnt");
  char effect[] = "Effect\\spark.rnt";
  EXPECT_EQ(textures->FindEffectTextureIndex(effect), 0);
  EXPECT_STREQ(effect, "Effect\\spark.rns");
  char upper[] = "MESH\\STONE.rnt";
  // Unlike FindOrAddUITexture, this lookup distinguishes upper and lower case.
  EXPECT_EQ(textures->FindModelTextureIndex(upper), -1);
  // Short names leave the buffer alone; short entries never match.
  char shortName[] = {'a', 'b', '\0', 'Z'};
  EXPECT_EQ(textures->FindModelTextureIndex(shortName), -1);
  // Four bytes are compared, past the terminator, so that a write beyond the end of the short name
  // would change the 'Z' and be noticed.
  EXPECT_EQ(std::string(shortName, 4), std::string("ab\0Z", 4));
  EXPECT_EQ(textures->FindEffectTextureIndex(nullptr), -1);
  // The list entry itself is made too short to hold an extension, and the three-letter name looked
  // up next must not match what is left of it.
  std::strcpy(textures->modelList[7].fileName, "ab");
  char three[] = "abc";
  EXPECT_EQ(textures->FindModelTextureIndex(three), -1);
}

TEST_F(TextureManagerTest, TheMissingProbedEffectFallsBackToTheCross) {
  // This is the name in the list once the device has been created; the load below shows that its
  // file exists.
  EXPECT_STREQ(textures->effectList[461].fileName, "Effect\\zefcross.rns");
  EXPECT_NE(textures->UseTexture(TextureList::Effect, 461, kEffectTextureLife), nullptr);
}

// A 16 x 12 24-bit bitmap file of one colour, as the guild-mark server sends.
std::vector<uint8_t> GuildMark(uint8_t blue) {
  // The sizes agree with each other: 16 * 12 * 3 = 576 (0x240) bytes of pixels and 576 + 54 = 630
  // (0x276) for the file. A row is 48 bytes, a multiple of four, so it needs no padding.
  const uint8_t header[] = {'B', 'M', 0x76, 0x02, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 16, 0, 0, 0,
                            12,  0,   0,    0,    1, 0, 24, 0, 0, 0, 0, 0, 0x40, 0x02, 0, 0};
  constexpr size_t kPixels = 54;  // the header's rest is zero
  std::vector<uint8_t> file(kPixels + 16 * 12 * 3, 0);
  std::memcpy(file.data(), header, sizeof header);
  // Bitmap pixels are stored blue, green, red, so a blue of 0xF0 reads back as 0x1020F0.
  for (size_t at = kPixels; at < file.size(); at += 3) file[at] = blue, file[at + 1] = 0x20, file[at + 2] = 0x10;
  return file;
}

TEST_F(TextureManagerTest, GuildMarksAreMadeOnTheWindowThreadForTheirClaim) {
  EXPECT_EQ(textures->DynamicSlot(-1), nullptr);
  EXPECT_EQ(textures->DynamicSlot(64), nullptr);
  ASSERT_NE(textures->DynamicSlot(63), nullptr);
  // The key is the claim on a slot. A picture is used only if it was posted with the key that the
  // slot holds.
  textures->DynamicSlot(0)->key = 0x10002;
  textures->DynamicSlot(1)->key = 0x10003;
  std::thread worker([&] {
    textures->PostDynamicPicture(0, 0x10002, GuildMark(0xF0));
    textures->PostDynamicPicture(1, 0x10009, GuildMark(0xF0));  // the slot went to another guild
    textures->PostDynamicPicture(64, 0x10002, GuildMark(0xF0));
    // Posts two bytes that are no bitmap, under -1, the key a released slot has.
    textures->PostDynamicPicture(2, -1, {'B', 'M'});
  });
  worker.join();
  // The join comes first so that the worker has finished. Posting alone makes no texture; that
  // waits for the next call, made on this thread.
  EXPECT_EQ(textures->DynamicSlot(0)->texture, nullptr);
  textures->CreatePostedDynamicTextures();
  ASSERT_NE(textures->DynamicSlot(0)->texture, nullptr);
  EXPECT_EQ(Desc(textures->DynamicSlot(0)->texture).Width, 16u);
  // The top byte is masked off because a 24-bit bitmap carries no alpha.
  EXPECT_EQ(Texel(textures->DynamicSlot(0)->texture, 3, 3) & 0xFFFFFF, 0x1020F0u);
  EXPECT_EQ(textures->DynamicSlot(1)->texture, nullptr);
  EXPECT_EQ(textures->DynamicSlot(2)->texture, nullptr);
  textures->ReleaseDynamicTextures();
  EXPECT_EQ(textures->DynamicSlot(0)->texture, nullptr);
  // Releasing also gives up the claim, so the slot no longer belongs to the guild.
  EXPECT_EQ(textures->DynamicSlot(0)->key, -1);
}

TEST_F(TextureManagerTest, BlitMinimapTileCopiesWithinTheSourceAndTheMinimap) {
  // These are globals, so each minimap test sets the size it needs before its first call.
  g_MinimapWidth = g_MinimapHeight = 512;
  ASSERT_EQ(textures->BlitMinimapTile(kMinimap, 128, 256), 1);
  IDirect3DTexture9* composite = UI(TextureManager::kMinimapTexture);
  ASSERT_NE(composite, nullptr);
  IDirect3DTexture9* tile = UI(kMinimap);
  EXPECT_EQ(Desc(composite).Width, 512u);
  EXPECT_EQ(Desc(composite).Format, Desc(tile).Format);
  for (auto [x, y] : {std::pair{0u, 0u}, std::pair{1u, 1u}, std::pair{5u, 2u}, std::pair{127u, 127u}})
    EXPECT_EQ(Texel(composite, 128 + x, 256 + y), Texel(tile, x, y)) << x << "," << y;
  // A 32 x 32 source of another format: the composite is made anew in that format, and only
  // the source's own 32 x 32 pixels of the 128 x 128 tile are copied.
  ASSERT_EQ(textures->BlitMinimapTile(kBadge, 0, 0), 1);
  // The pointer is fetched again because the change of format replaced the composite; the old
  // pointer must not be used.
  composite = UI(TextureManager::kMinimapTexture);
  IDirect3DTexture9* badge = UI(kBadge);
  EXPECT_EQ(Desc(composite).Format, Desc(badge).Format);
  EXPECT_EQ(Texel(composite, 31, 31), Texel(badge, 31, 31));
  // Zero outside the 32 x 32 copy shows that the new composite starts cleared and keeps nothing of
  // the earlier tile.
  EXPECT_EQ(Texel(composite, 32, 0), 0u);
  EXPECT_EQ(Texel(composite, 0, 32), 0u);
}

TEST_F(TextureManagerTest, BlitMinimapTileAt256SamplesEverySecondPixel) {
  g_MinimapWidth = g_MinimapHeight = 256;
  // The position is given in 512 x 512 units and halved like the pixels: (256, 128) becomes (128,
  // 64).
  ASSERT_EQ(textures->BlitMinimapTile(kMinimap, 256, 128), 1);
  IDirect3DTexture9* composite = UI(TextureManager::kMinimapTexture);
  IDirect3DTexture9* tile = UI(kMinimap);
  EXPECT_EQ(Desc(composite).Width, 256u);
  // Composite pixel 63 comes from source pixel 126, so a 128-pixel tile fills 64 pixels.
  for (auto [c, r] : {std::pair{0u, 0u}, std::pair{1u, 0u}, std::pair{0u, 1u}, std::pair{63u, 63u}})
    EXPECT_EQ(Texel(composite, 128 + c, 64 + r), Texel(tile, 2 * c, 2 * r)) << c << "," << r;
  EXPECT_EQ(textures->BlitMinimapTile(-1, 0, 0), 0);
  EXPECT_EQ(textures->BlitMinimapTile(512, 0, 0), 0);
  EXPECT_EQ(textures->BlitMinimapTile(400, 0, 0), 0);  // no file: nothing to copy
}

TEST_F(TextureManagerTest, ComposeMinimapAppliesOnlyAt512WithADoubleResolutionTile) {
  int tiles[9];
  std::fill(std::begin(tiles), std::end(tiles), kMinimap);
  g_MinimapWidth = g_MinimapHeight = 256;
  // Refused because of the size alone, before the tiles can matter.
  EXPECT_FALSE(textures->ComposeMinimap(tiles));
  g_MinimapWidth = g_MinimapHeight = 512;
  EXPECT_FALSE(textures->ComposeMinimap(tiles));  // no tile has a 2x copy
  tiles[4] = -1;
  EXPECT_FALSE(textures->ComposeMinimap(tiles));
  tiles[4] = kMinimap;
  // The frame has a 2x copy; with its flag the plain tiles keep the file's format too.
  textures->uiList[kMinimap].formatFlag = 'A';
  // Textures that are already loaded would keep their old format, so they are released for the
  // changed flag to take effect.
  textures->ReleaseAll();
  tiles[0] = kFrame;
  ASSERT_TRUE(textures->ComposeMinimap(tiles));
  IDirect3DTexture9* composite = UI(TextureManager::kMinimapTexture);
  ASSERT_NE(composite, nullptr);
  // The composite has twice the minimap's 512 pixels. The nine tiles take 256 pixels each way, so
  // they cover 3 * 256 = 768 of its 1024.
  EXPECT_EQ(Desc(composite).Width, 1024u);
  EXPECT_TRUE(textures->IsDoubleResolution(composite));
  IDirect3DTexture9* frame = UI(kFrame);
  IDirect3DTexture9* plain = UI(kMinimap);
  EXPECT_TRUE(textures->IsDoubleResolution(frame));
  // Tile 0 lands bottom left as it is; tile 8 top right with its pixels doubled.
  EXPECT_EQ(Texel(composite, 0, 512), Texel(frame, 0, 0));
  // Tile 0 covers x from 0 and y from 512, and the 2x copy is taken pixel for pixel.
  EXPECT_EQ(Texel(composite, 100, 512 + 3), Texel(frame, 100, 3));
  // Tile 8 starts at (512, 0). Its source is half the size, so offset (7, 9) comes from (7 / 2, 9
  // / 2) = (3, 4).
  EXPECT_EQ(Texel(composite, 512 + 7, 0 + 9), Texel(plain, 3, 4));
  // The last pixel of the middle tile, which starts at (256, 256): 255 / 2 = 127 is the last
  // source pixel.
  EXPECT_EQ(Texel(composite, 256 + 255, 256 + 255), Texel(plain, 127, 127));
  // Makes sure that the two sources differ, since the checks above would prove little with tiles
  // of one colour.
  EXPECT_NE(Texel(composite, 512 + 7, 9), Texel(composite, 0, 512));
  // The ordinary path drops the double-resolution composite.
  ASSERT_EQ(textures->BlitMinimapTile(kMinimap, 0, 0), 1);
  EXPECT_EQ(Desc(UI(TextureManager::kMinimapTexture)).Width, 512u);
}

// The parameter pairs the list file to remove with the log line expected for it.
class TextureListFailures : public RenderFixture, public ::testing::WithParamInterface<std::pair<const char*, std::string>> {};

TEST_P(TextureListFailures, MissingListFailsTheDeviceWithItsLogLines) {
  // The file has to go before Create, which reads the lists.
  std::filesystem::remove(folder.Path() / GetParam().first);
  EXPECT_FALSE(Create());
  const std::string log = Log();
  EXPECT_NE(log.find(GetParam().second), std::string::npos) << log;
  // The general line follows from the failure of any one list, so it is expected in every case
  // beside the specific one.
  EXPECT_NE(log.find("Initialize Texture Manager Failed\r\n"), std::string::npos) << log;
}

// The messages are searched for exactly as written, with their spelling, spaces and line ends, so
// a change to the log text must be made here too.
INSTANTIATE_TEST_SUITE_P(
    Files, TextureListFailures,
    ::testing::Values(
        std::pair{"UI/UITextureListN.bin", std::string("Cannot init UI Texture List\n")},
        std::pair{"UI/UITextureSetList.txt", std::string("Error in Init UI Texture Set\r\n")},
        std::pair{"Effect/EffectTextureList.bin", std::string("Cannot init Effect Textur List\n")},
        std::pair{"Mesh/MeshTextureList.bin", std::string("Cannot init model texture list \n")},
        std::pair{"Env/EnvTextureList3.bin",
                  std::string("Cannot init env texture list \n")}));

using TextureManagerCreation = RenderFixture;

TEST_F(TextureManagerCreation, ASecondManagerFailsTheDeviceInsteadOfThrowing) {
  // Takes the place of the one manager and lives to the end of the test, so both later attempts
  // meet it.
  TextureManager first;
  EXPECT_THROW(TextureManager second, std::runtime_error);
  EXPECT_FALSE(Create());
  EXPECT_NE(Log().find("Initialize Texture Manager Failed\r\n"), std::string::npos);
  // A failed attempt must leave the global pointing at the manager that was there first.
  EXPECT_EQ(g_TextureManager, &first);
}

TEST_F(TextureManagerCreation, ShortAndUnterminatedListsLoadWhatTheyHold) {
  // One whole record of 528 bytes and 100 bytes of a second, with no zero byte anywhere to end a
  // name.
  folder.Write("UI/UITextureListN.bin", std::string(528 + 100, 'x'));
  ASSERT_TRUE(Create());
  // The loader ends the name itself, at 509 characters, so it does not run on into the fields
  // behind it.
  EXPECT_EQ(std::strlen(g_TextureManager->uiList[0].fileName), 509u);
  // The bytes missing from the cut record read as zero, which ends its name after the 100 that
  // were there.
  EXPECT_EQ(std::strlen(g_TextureManager->uiList[1].fileName), 100u);
  EXPECT_EQ(g_TextureManager->uiList[2].fileName[0], '\0');
  // The overlong name matches no file, so using it fails like any missing texture.
  EXPECT_EQ(g_TextureManager->UseTexture(TextureList::UI, 0, 1), nullptr);
}

}  // namespace
