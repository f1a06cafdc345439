// Guild marks without a network: which files count as a mark, how the 64-slot cache is
// claimed and replaced, and what a request gives the owner's panel.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "TextureFileWriters.h"
#include "game/field/social/GuildMarkBitmap.h"
#include "game/field/social/GuildMarkCache.h"
#include "game/ui/controls/SPanel.h"

namespace {

using texturefiles::GuildMarkSpec;
using texturefiles::WriteGuildMarkBmp;

// 192 is 16 x 12 pixels, one colour for the whole mark; the spec sets file size, bits per pixel,
// pixel offset, width and height, in that order.
std::vector<uint8_t> Mark(const GuildMarkSpec& spec) { return WriteGuildMarkBmp(std::vector<uint32_t>(192, 0x3366CC), spec); }

// The sizes follow from the format: 54 header bytes plus 16 x 12 x 3 = 576 pixel bytes make 630. A
// row is 48 bytes, already a multiple of 4, so it needs no padding. The 632-byte form has two
// bytes to spare.
TEST(GuildMarkBitmap, OnlySixteenByTwelveTwentyFourBitFilesOfTheirTwoSizesPass) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool accepted;
  };
  std::vector<uint8_t> wrongMagic = Mark({});
  wrongMagic[1] = 'X';
  const std::vector<uint8_t> whole = Mark({});
  std::vector<uint8_t> farOffset = Mark({632});
  // The offset becomes 0xFFFFFFF0. Adding 576 in 32 bits gives 560, which looks as if it fits in
  // 632 bytes, so the bounds check must not wrap.
  farOffset[10] = 0xF0, farOffset[11] = 0xFF, farOffset[12] = 0xFF, farOffset[13] = 0xFF;  // wraps past 2^32
  // An offset of 56 separates the two sizes: 56 + 576 = 632 fits the longer file but runs two
  // bytes past the shorter one.
  const Case cases[] = {
      {"630 bytes", Mark({630}), true},
      {"632 bytes", Mark({632}), true},
      {"632 bytes, pixels two bytes later", Mark({632, 24, 56}), true},
      {"631 bytes", Mark({631}), false},
      {"32 bits per pixel", Mark({630, 32}), false},
      {"15 pixels wide", Mark({630, 24, 54, 15, 12}), false},
      {"top-down rows", Mark({630, 24, 54, 16, -12}), false},
      {"pixels inside the headers", Mark({630, 24, 40}), false},
      {"pixels running past the 630 bytes", Mark({630, 24, 56}), false},
      {"an offset past every buffer", farOffset, false},
      {"not BM", wrongMagic, false},
      {"only the headers", std::vector<uint8_t>(whole.begin(), whole.begin() + 54), false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsGuildMarkBitmap(c.file), c.accepted) << c.what;
  std::vector<uint8_t> longer = Mark({632});
  longer.push_back(0);
  EXPECT_FALSE(IsGuildMarkBitmap(longer)) << "more than one read of 632 bytes";
}

TEST(GuildMarkCache, FramesNamesAndKeys) {
  struct Frames {
    int32_t kind, hit, download;
  };
  // Kinds 9, 3 and 8 give a frame only on a hit and fall to 3 on a download, while 509, 526 and
  // 531 keep the same frame in both cases.
  for (const Frames& f : {Frames{509, 1, 1}, Frames{9, 1, 3}, Frames{526, 2, 2}, Frames{531, 2, 2}, Frames{3, 2, 3},
                          Frames{8, 2, 3}, Frames{532, 3, 3}, Frames{0, 3, 3}, Frames{535, 3, 3}}) {
    EXPECT_EQ(GuildMarkHitFrame(f.kind), f.hit) << f.kind;
    EXPECT_EQ(GuildMarkDownloadFrame(f.kind), f.download) << f.kind;
  }
  // The name is "b", then two digits each for the first two numbers and four for the last: 03, 01,
  // 0027.
  EXPECT_EQ(GuildMarkFileName(3, 1, 27), "b03010027.bmp");
  EXPECT_EQ(GuildMarkKey(1, 27), 65536 + 27);
}

TEST(GuildMarkCache, FreeSlotsGoFirstThenTheNeverUsedThenTheLeastRecentlyUsed) {
  std::array<DynamicTextureSlot, 64> slots{};
  // Keys 100 to 163 fill the slots in index order, and the rising stamps leave slot 0 as the
  // oldest until the test changes that.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(ClaimGuildMarkSlot(slots, 100 + i, 1000u + static_cast<uint32_t>(i)), i);
  EXPECT_EQ(FindGuildMarkSlot(slots, 100 + 5), 5);
  // 20 is below every other stamp, which are 1000 or more, so slot 7 is replaced and its old key
  // 107 can no longer be found.
  slots[7].lastUse = 20;  // the least recently used
  EXPECT_EQ(ClaimGuildMarkSlot(slots, 500, 5000), 7) << "the 65th guild";
  EXPECT_EQ(FindGuildMarkSlot(slots, 107), -1);
  EXPECT_EQ(slots[7].key, 500);
  EXPECT_EQ(slots[7].lastUse, 5000u);
  // Both slots count as never used, and the lower index wins although slot 9 is set first.
  slots[9].lastUse = 0, slots[3].lastUse = 0;
  EXPECT_EQ(ClaimGuildMarkSlot(slots, 501, 5001), 3) << "the first one never used";
  // A key of -1 marks a free slot. It beats slot 9, whose stamp is still 0 and which would
  // otherwise be next.
  slots[11].key = -1;
  EXPECT_EQ(ClaimGuildMarkSlot(slots, 502, 5002), 11) << "a free slot before any replacement";
  std::array<DynamicTextureSlot, 2> keyZero{};
  // Key 0 is neither free nor replaceable, so a cache holding nothing else has no slot to give,
  // and the caller gets -1.
  keyZero[0].key = keyZero[1].key = 0;
  EXPECT_EQ(ClaimGuildMarkSlot(keyZero, 7, 1), -1) << "key 0 is never replaced";
}

class GuildMarkRequests : public FieldPackets {
protected:
  // Server group 3 supplies the "03" in the expected file names.
  GuildMarkRequests() {
    objects->ServerGroup = 3;
    clock.ms = 5000;  // claims are stamped with the clock
    panel = std::make_unique<SPanel>(-2, 0, 0, 12, 16, 0x77777777, 4);
  }
  // The request only borrows the panel; the fixture keeps ownership and must outlive it.
  GuildMarkRequest Request(int32_t keyHigh, int32_t keyLow, uint16_t kind) {
    GuildMarkRequest r;
    r.target = panel.get(), r.keyHigh = keyHigh, r.keyLow = keyLow, r.kind = kind;
    return r;
  }
  TextureManager textures;
  std::unique_ptr<SPanel> panel;
};

TEST_F(GuildMarkRequests, AMissClaimsAndNamesTheFileAHitGivesTheCachedSlotWithItsFrame) {
  ASSERT_NE(scene, nullptr);
  // The cast picks the overload, because RequestGuildMark also takes a KNHuman.
  EXPECT_EQ(scene->RequestGuildMark(static_cast<GuildMarkRequest*>(nullptr)), 0);
  GuildMarkRequest noPanel;
  EXPECT_EQ(scene->RequestGuildMark(&noPanel), 0);

  GuildMarkRequest first = Request(1, 27, 9);
  ASSERT_EQ(scene->RequestGuildMark(&first), 1);
  EXPECT_EQ(first.requested, 1);
  EXPECT_STREQ(first.fileName, "b03010027.bmp");
  EXPECT_EQ(first.slot, 0);
  EXPECT_EQ(textures.dynamicSlots[0].key, GuildMarkKey(1, 27));
  EXPECT_EQ(textures.dynamicSlots[0].texture, nullptr) << "claimed; the texture comes with the download";
  EXPECT_EQ(panel->sprite.dynamicSlot, 0);
  EXPECT_EQ(panel->sprite.frameStyle, 3) << "a download of kind 9 gives no frame";

  // The slot has no texture yet, so a hit depends on the key alone and a second request does not
  // start the same download again.
  GuildMarkRequest again = Request(1, 27, 9);
  ASSERT_EQ(scene->RequestGuildMark(&again), 1);
  EXPECT_EQ(again.slot, 0);
  EXPECT_EQ(panel->sprite.frameStyle, 1) << "a hit of kind 9 gives the gold frame";
  EXPECT_EQ(again.fileName[0], '\0') << "a hit downloads nothing";
}

TEST_F(GuildMarkRequests, TheSixtyFifthGuildReplacesAnEntryAndItsOwnerAsksAgain) {
  ASSERT_NE(scene, nullptr);
  KNHuman* member = AddCharacter(500);
  // The guild id packs the high part above bit 12: 4096 + 27 = 4123 gives high 1 and low 27. The
  // cache key shifts by 16 instead, giving 65563.
  member->GuildId = (1 << 12) | 27;
  member->GuildRank = 4;
  member->RefreshGuildMark();
  ASSERT_EQ(member->GuildMarkRequested, 1);
  ASSERT_EQ(member->GuildMarkSlot, 0);
  EXPECT_STREQ(member->GuildMarkFile, "b03010027.bmp");
  textures.dynamicSlots[0].lastUse = 1;  // the member's mark was drawn long ago
  // Guilds 0 to 62 take the free slots 1 to 63. The last finds none free and replaces slot 0,
  // whose stamp of 1 is older than the clock's 5000.
  for (int g = 0; g < 64; ++g) {
    GuildMarkRequest other = Request(2, g, 0);
    scene->RequestGuildMark(&other);
    EXPECT_EQ(other.slot, g == 63 ? 0 : g + 1) << g;
  }
  EXPECT_NE(textures.dynamicSlots[0].key, GuildMarkKey(1, 27));
  // The member's labels see the slot hold another guild and clear the request
  // (HumanLabelsTest); the next request claims a slot anew.
  member->GuildMarkRequested = 0;
  // The member's old key is gone, so this is a miss that must replace another entry. The slot is
  // read back from the member because its number is not fixed here.
  scene->RequestGuildMark(member);
  EXPECT_EQ(member->GuildMarkRequested, 1);
  EXPECT_EQ(textures.dynamicSlots[static_cast<size_t>(member->GuildMarkSlot)].key, GuildMarkKey(1, 27))
      << "claimed again for a new download";
}

}  // namespace
