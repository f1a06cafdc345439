// Items, cannons and gates the server puts on the field's ground: the item group holds
// them, a record for a known id moves that object, a gate blocks its cells with the
// server's value, and a removal takes them away.
#include <vector>

#include "../../effects/EffectFixture.h"
#include "../FieldPacketsFixture.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemData.h"
#include "game/core/sound/SoundManager.h"
#include "game/world/items/KNItem.h"
#include "game/world/objects/KNGate.h"

namespace {

// Builds the 30-byte 0x26E ground record: cell x at byte 12, cell y at 14 and the object id at 16,
// then the encoded item from 18 and four single bytes from 26. The state and footprint default to
// zero, which suits plain items; the gate test passes both.
std::vector<uint8_t> GroundRecord(uint16_t x, uint16_t y, uint16_t id, const ItemData& item, uint8_t rotation,
                                  uint8_t dropSound, uint8_t state = 0, uint8_t footprint = 0) {
  auto p = Record(0x26E, 30);
  WriteU16(p.data() + 12, x);
  WriteU16(p.data() + 14, y);
  WriteU16(p.data() + 16, id);
  EncodeItemData(item, p.data() + 18);
  p[26] = rotation, p[27] = state, p[28] = footprint, p[29] = dropSound;
  return p;
}

class GroundItems : public FieldPackets {
protected:
  GroundItems() { g_SoundManager = &sounds; }
  // The destructor body runs before the sounds member is destroyed, so the global pointer is
  // cleared while its target still exists and the base class tears down without it.
  ~GroundItems() override { g_SoundManager = nullptr; }
  size_t GroundObjects() const {
    size_t n = 0;
    for (TreeNode* c = scene->ThirdGroup->FirstChild; c != nullptr; c = c->NextSibling) ++n;
    return n;
  }
  effect_testing::RecordingSounds sounds;
};

TEST_F(GroundItems, AnItemLandsInTheItemGroupAndARecordForItsIdMovesIt) {
  ASSERT_NE(scene->ThirdGroup, nullptr);
  ItemData potion;
  potion.ItemIndex = 747;
  // Rotation 2 must come out as half a turn, pi radians, and cell 2101/2102 as its centre,
  // 2101.5/2102.5. The final 1 asks for the drop sound.
  EXPECT_EQ(Send(GroundRecord(2101, 2102, 3001, potion, 2, 1)), 1);
  ASSERT_EQ(GroundObjects(), 1u);
  auto* item = dynamic_cast<KNItem*>(objects->FindNodeInGroup3(3001));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->itemData.ItemIndex, 747);
  EXPECT_FLOAT_EQ(item->x, 2101.5f);
  EXPECT_FLOAT_EQ(item->z, 2102.5f);
  EXPECT_NEAR(item->angle, 3.14159265f, 1e-5f);
  EXPECT_EQ(sounds.played, std::vector<int>{306});

  ItemData gold;
  gold.ItemIndex = 412;
  // The checks below read through the pointer found earlier, so they hold only if the record
  // updates the existing object in place.
  EXPECT_EQ(Send(GroundRecord(2105, 2100, 3001, gold, 0, 0)), 1);
  EXPECT_EQ(GroundObjects(), 1u) << "the same id is the same object";
  EXPECT_EQ(item->itemData.ItemIndex, 412);
  EXPECT_FLOAT_EQ(item->x, 2105.5f);
  EXPECT_EQ(sounds.played.size(), 1u) << "no drop sound asked";

  auto remove = Record(0x16F, 16);
  // The removal record carries the id as 32 bits at byte 12, unlike the 16 bits at byte 16 of the
  // ground record.
  WriteU32(remove.data() + 12, 3001);
  // Set by hand so that the removal has a reference to drop; otherwise the scene would still point
  // at a removed item.
  scene->CursorObject = item;
  EXPECT_EQ(Send(remove), 1);
  EXPECT_EQ(scene->CursorObject, nullptr);
  EXPECT_EQ(objects->FindNodeInGroup3(3001), nullptr);
  // The id lookup fails right after the removal, but the group is counted only once removed nodes
  // are purged.
  objects->PurgeRemovedNodes();
  EXPECT_EQ(GroundObjects(), 0u);
}

TEST_F(GroundItems, AGateBlocksItsCellWithTheServersValueAndItsStateRecordSwingsIt) {
  g_ItemList[3000].Effects[0] = {34, 3};  // a gate of the two-cell shape
  ItemData gateItem;
  gateItem.ItemIndex = 3000;
  // Read before the gate exists, to prove below that 127 comes from the record and not from the
  // terrain.
  const int8_t before = scene->GetMoveAttribute(2103.5f, 2103.5f);
  EXPECT_EQ(Send(GroundRecord(2103, 2103, 3100, gateItem, 0, 0, KNGate::kClosed, 127)), 1);
  auto* gate = dynamic_cast<KNGate*>(objects->FindNodeInGroup3(3100));
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->gateState, KNGate::kClosed);
  EXPECT_EQ(gate->footprintSet, 1);
  EXPECT_EQ(scene->GetMoveAttribute(2103.5f, 2103.5f), 127);
  EXPECT_NE(before, 127);

  auto state = Record(0x374, 19);
  WriteU32(state.data() + 12, 3100);
  // The wire value is three below the gate's own state number: kOpening - 3 is sent and kOpening
  // is expected back.
  WriteU16(state.data() + 16, static_cast<uint16_t>(KNGate::kOpening - 3));
  // The cell's new move value, which replaces the 127 set at creation.
  state[18] = 5;
  EXPECT_EQ(Send(state), 1);
  EXPECT_EQ(gate->gateState, KNGate::kOpening);
  EXPECT_EQ(scene->GetMoveAttribute(2103.5f, 2103.5f), 5);
  // The item table is global, so the entry is blanked to keep the gate shape out of later tests.
  g_ItemList[3000] = ItemListEntry{};
}

}  // namespace
