// The draw record's defaults and Set, and the layer lists controls link their records into.
#include "game/ui/layout/UISpriteRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Follows only the next pointers from head and never looks at tail, so a wrong tail doesn't show
// here. The tests that care about it check tail on its own or append once more.
std::vector<UISpriteRecord*> Walk(const UISpriteLayer& layer) {
  std::vector<UISpriteRecord*> out;
  for (UISpriteRecord* r = layer.head; r != nullptr; r = r->next) out.push_back(r);
  return out;
}

TEST(UISpriteRecordTest, SetResetsEveryOtherFieldToItsDefault) {
  UISpriteRecord r;
  // Every field moved here is one that Set takes no argument for. Each gets a value other than its
  // default first, otherwise a field that Set left alone would still pass the checks below.
  r.setEntry = 9, r.linkedLayer = 12, r.dynamicSlot = 4, r.frameStyle = 1, r.visible = 0;
  r.caption[0] = 'x', r.scale = 3, r.badgeCode = 7, r.highlightWidth = 5, r.cropMode = 1;
  r.Set(4, 17, 1, 2, 30, 40, 0xFF102030);
  EXPECT_EQ(r.kind, 4);
  EXPECT_EQ(r.textureIndex, 17);
  EXPECT_EQ(r.x, 1);
  EXPECT_EQ(r.height, 40);
  EXPECT_EQ(r.color, 0xFF102030u);
  EXPECT_EQ(r.setEntry, 0);
  EXPECT_EQ(r.linkedLayer, -1);
  EXPECT_EQ(r.dynamicSlot, -1);
  EXPECT_EQ(r.frameStyle, 3);
  EXPECT_EQ(r.visible, 1);
  EXPECT_EQ(r.scale, 1.0f);
  EXPECT_EQ(r.caption[0], '\0');
  EXPECT_EQ(r.badgeCode, 0);
  EXPECT_EQ(r.highlightWidth, 0);
  EXPECT_EQ(r.cropMode, 0);
  // A record on which Set was never called has defaults of its own: kind 2, a grey colour and
  // texture -1, which stands for no texture.
  const UISpriteRecord fresh;
  EXPECT_EQ(fresh.kind, 2);
  EXPECT_EQ(fresh.color, 0xFFAAAAAAu);
  EXPECT_EQ(fresh.textureIndex, -1);
}

// Unlinking each position of a three-record list, then appending: the list stays whole and
// the new record follows the real tail.
TEST(UISpriteRecordTest, UnlinkingKeepsTheListAndItsTailRight) {
  // Round 0 takes out the head, round 1 the middle and round 2 the tail. Layers and records are
  // made anew in each round, because a record carries its own link and layer.
  for (int removed = 0; removed < 3; ++removed) {
    UISpriteLayer layers[kDrawLayerCount];
    UISpriteRecord r[4];
    for (int i = 0; i < 3; ++i) AppendSpriteToLayer(layers, &r[i], 5);
    EXPECT_EQ(r[2].linkedLayer, 5);
    UnlinkSpriteFromLayer(layers, &r[removed], 5);
    EXPECT_EQ(r[removed].next, nullptr);
    // This append is what exposes a stale tail. In round 2, a tail still pointing at r[2] would
    // hang r[3] behind the removed record, and Walk would end at r[1].
    AppendSpriteToLayer(layers, &r[3], 5);
    std::vector<UISpriteRecord*> want;
    for (int i = 0; i < 4; ++i)
      if (i != removed) want.push_back(&r[i]);
    EXPECT_EQ(Walk(layers[5]), want) << "removed " << removed;
    EXPECT_EQ(layers[5].tail, &r[3]);
  }
}

TEST(UISpriteRecordTest, UnlinkingTheOnlyRecordEmptiesTheList) {
  UISpriteLayer layers[kDrawLayerCount];
  UISpriteRecord only;
  AppendSpriteToLayer(layers, &only, 0);
  UnlinkSpriteFromLayer(layers, &only, 0);
  EXPECT_EQ(layers[0].head, nullptr);
  EXPECT_EQ(layers[0].tail, nullptr);
  // Appending to the emptied list has to set head again, not only link behind an old tail.
  UISpriteRecord next;
  AppendSpriteToLayer(layers, &next, 0);
  EXPECT_EQ(layers[0].head, &next);
}

// Layer 29 is the last one and 30 lies just past the array, so both functions have to check the
// index before they touch a list. Neither call may disturb the two records on layer 29.
TEST(UISpriteRecordTest, UnknownRecordsAndLayersChangeNothing) {
  UISpriteLayer layers[kDrawLayerCount];
  UISpriteRecord a, b, stranger;
  AppendSpriteToLayer(layers, &a, 29);
  AppendSpriteToLayer(layers, &b, 29);
  UnlinkSpriteFromLayer(layers, &stranger, 29);  // not in the list
  UnlinkSpriteFromLayer(layers, &a, 30);         // no such layer
  UnlinkSpriteFromLayer(layers, &a, 3);          // an empty list
  AppendSpriteToLayer(layers, &stranger, 30);
  EXPECT_EQ(Walk(layers[29]), (std::vector<UISpriteRecord*>{&a, &b}));
  // The refused append must not mark the record as linked either.
  EXPECT_EQ(stranger.linkedLayer, -1);
}

}  // namespace
