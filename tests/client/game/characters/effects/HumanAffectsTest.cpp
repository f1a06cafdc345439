// Affects: the change stamps of SetAffects, the flags ApplyAffects derives (shared types,
// lasting flags, the move speed, the weapon trails) and the switch effects of affects 57
// and 58.
#include <gtest/gtest.h>

#include <vector>

#include "../CharacterFixture.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using character_testing::CharacterFixture;

// Feeds affect lists to a character and checks what follows: SetAffects stores the words and
// stamps the slots that changed, then ApplyAffects derives flags, speed, trail lights and switch
// effects from them. Each word packs the type in the high byte and the value in the low one, so
// Word(2, 9) is 0x0209. The Apply helper runs both steps in that order, and flags from one call
// are the starting point of the next, so the sequence of calls within a test matters.
constexpr uint16_t Word(int type, int value = 1) { return static_cast<uint16_t>(type << 8 | value); }

class Affects : public CharacterFixture {
protected:
  // ApplyAffects sets flags on the trails that hang on the skin mesh, so its tests need one; the
  // stamp test calls only SetAffects and does without.
  KNHuman* Modelled() {
    KNHuman* h = NewHuman();
    uint16_t look[16] = {};
    h->skinMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
    return h;
  }
  static void Apply(KNHuman* h, std::initializer_list<uint16_t> words) {
    // Slots not named stay 0, so an empty list takes every affect away. The caller may pass at
    // most kAffectSlots words.
    uint16_t list[kAffectSlots] = {};
    int i = 0;
    for (uint16_t w : words) list[i++] = w;
    h->SetAffects(list);
    h->ApplyAffects();
  }
  // Removed nodes stay linked in the group until a purge, so they are skipped here.
  std::vector<TreeNode*> Effects() const {
    std::vector<TreeNode*> nodes;
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (n->Removed == 0) nodes.push_back(n);
    return nodes;
  }
};

TEST_F(Affects, ChangeTimesMoveOnlyForChangedOrUnstampedSlots) {
  KNHuman* h = NewHuman();
  uint16_t list[kAffectSlots] = {Word(1), Word(2)};
  h->SetAffects(list);
  const uint32_t first = h->AffectTimes[0];
  EXPECT_NE(first, 0u);
  Step(1000);
  h->AffectTimes[5] = 0;
  // Same type, new value: that already counts as a change and moves the stamp.
  list[1] = Word(2, 9);
  h->SetAffects(list);
  EXPECT_EQ(h->AffectTimes[0], first);
  EXPECT_GT(h->AffectTimes[1], first);
  EXPECT_GT(h->AffectTimes[5], first);  // still 0 before: stamped
  EXPECT_EQ(h->Affects.Words[1], Word(2, 9));
}

TEST_F(Affects, TypesSetTheirFlags) {
  KNHuman* h = Modelled();
  Apply(h, {Word(19), Word(19), Word(40)});
  EXPECT_EQ(h->AffectFlag19, 1);
  EXPECT_EQ(h->CannotMove, 1);
  EXPECT_EQ(h->CannotAttack, 1);
  EXPECT_EQ(h->AffectFlag5, 1);
  // No 19 is in this list, yet flag 19 and CannotMove hold, so other types share them;
  // CannotAttack and flag 5 do go.
  Apply(h, {Word(60), Word(44), Word(28), Word(12), Word(99)});  // 12 and 99 set nothing
  EXPECT_EQ(h->AffectFlag19, 1);
  EXPECT_EQ(h->CannotMove, 1);
  EXPECT_EQ(h->CannotAttack, 0);
  EXPECT_EQ(h->AffectFlag5, 0);
  EXPECT_EQ(h->Invisible, 1);
  Apply(h, {Word(19), Word(0)});  // one of two slots gone: still set
  EXPECT_EQ(h->AffectFlag19, 1);
  EXPECT_EQ(h->Invisible, 0);
}

TEST_F(Affects, LastingFlagsAndTheDetailBitOfAffect8) {
  KNHuman* h = Modelled();
  h->AffectDetails[0][2] = 0;
  Apply(h, {Word(8)});
  EXPECT_EQ(h->AffectFlag8, 0);
  // The word for affect 8 is not enough: the flag follows only when the lowest bit of this detail
  // is set.
  h->AffectDetails[0][2] = 1;
  Apply(h, {Word(8), Word(26)});
  EXPECT_EQ(h->AffectFlag8, 1);
  EXPECT_EQ(h->AffectFlag26, 1);
  Apply(h, {});
  EXPECT_EQ(h->AffectFlag8, 1);  // kept until the character is reset
  EXPECT_EQ(h->AffectFlag26, 0);
  // With class 34 flag 26 outlives its affect, whereas the class used above lost it as soon as the
  // list was empty.
  h->ClassCode = 34;
  Apply(h, {Word(26)});
  Apply(h, {});
  EXPECT_EQ(h->AffectFlag26, 1);
  h->ResetState();
  EXPECT_EQ(h->AffectFlag8, 0);
}

TEST_F(Affects, SpeedAndTrailsFollowTheFlags) {
  KNHuman* h = Modelled();
  h->Status.SpeedByte = 3;
  Apply(h, {Word(1), Word(7), Word(61)});
  EXPECT_FLOAT_EQ(h->MoveSpeed, 1.0f);

  KNEffectSWSwing right, left;
  h->skinMesh->rightTrail = &right;
  h->skinMesh->leftTrail = &left;
  // Only the right hand holds an item, so only the right trail sparkles. The left one still turns
  // violet, which therefore does not depend on an item.
  h->RightItem = 5;
  Apply(h, {Word(9), Word(21), Word(27)});
  EXPECT_EQ(right.sparkleFlag, 1);
  EXPECT_EQ(left.sparkleFlag, 0);  // no item in the left hand
  EXPECT_EQ(right.redGlowFlag, 1);
  EXPECT_EQ(left.violetFlag, 1);
  EXPECT_EQ(left.dripFlag, 0);
  EXPECT_EQ(right.glowMode, 0);
  h->skinMesh->rightTrail = h->skinMesh->leftTrail = nullptr;
}

TEST_F(Affects, SwitchingAffect57ShowsItsEffectsAndReleasesItsAuras) {
  KNHuman* h = Modelled();
  h->SetPosition(10, 2, 20);
  Apply(h, {Word(57)});
  std::vector<TreeNode*> made = Effects();
  ASSERT_EQ(made.size(), 1u);
  auto* ring = dynamic_cast<KNEffectBillBoard2*>(made[0]);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->texture, 56);
  EXPECT_EQ(ring->additiveBlend, 1);
  // The character's height of 2 plus 0.5.
  EXPECT_FLOAT_EQ(ring->height, 2.5f);

  // Switching on made only the ring, so an aura is put into the slot by hand to see it released.
  auto* aura = new KNEffectBillBoard2(1, 0, 1, 1, 1, 0, 0);
  scene->EffectGroup->AddChild(aura);
  h->Affect57AuraA = aura;
  Apply(h, {});
  EXPECT_EQ(h->Affect57AuraA.get(), nullptr);
  EXPECT_EQ(aura->Removed, 1);
  made = Effects();
  ASSERT_FALSE(made.empty());
  auto* off = dynamic_cast<KNEffectBillBoard*>(made[0]);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->texture, 60);

  // Unchanged: nothing new; effects hidden: nothing at all.
  const size_t count = Effects().size();
  Apply(h, {});
  EXPECT_EQ(Effects().size(), count);
  // Hiding suppresses the switch effects but not the flag. The option is global and is set back at
  // once for what runs later.
  g_HideEffects = 1;
  Apply(h, {Word(58)});
  g_HideEffects = 0;
  EXPECT_EQ(Effects().size(), count);
  EXPECT_EQ(h->AffectFlag58, 1);
}

// Affect 58 switched on: its ring and an ice blade rising at the same point; off, only
// its small flash.
TEST_F(Affects, SwitchingAffect58OnRaisesAnIceBladeBesideItsRing) {
  KNHuman* h = Modelled();
  h->SetPosition(10, 2, 20);
  Apply(h, {Word(58)});
  ASSERT_EQ(Count<KNSkillFreezeBlade>(), 1);
  bool ring = false;
  for (TreeNode* n : Effects()) {
    if (auto* board = dynamic_cast<KNEffectBillBoard2*>(n)) ring |= board->texture == 2;
    if (auto* blade = dynamic_cast<KNSkillFreezeBlade*>(n)) {
      EXPECT_EQ(blade->kind, 0);
      EXPECT_FLOAT_EQ(blade->x, 10);
      EXPECT_FLOAT_EQ(blade->height, 2.5f);
      EXPECT_FLOAT_EQ(blade->z, 20);
    }
  }
  EXPECT_TRUE(ring) << "the blue ring";
  Apply(h, {});
  // The blade from switching on is still in the layer, so the count stays at 1 rather than
  // dropping to 0.
  EXPECT_EQ(Count<KNSkillFreezeBlade>(), 1) << "switching off raises no second blade";
}

}  // namespace
