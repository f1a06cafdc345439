// Links to effects: a link reads its target until the target goes, whatever order links are
// set, moved, cleared (an empty one too) and targets deleted in.
#include <gtest/gtest.h>

#include <memory>

#include "game/effects/EffectLink.h"

namespace {

struct Target : LinkTarget {};

TEST(EffectLink, ReadsItsTargetUntilTheTargetGoes) {
  auto first = std::make_unique<Target>(), second = std::make_unique<Target>();
  EffectLink<Target> a, b, c;
  a = nullptr;  // clearing an empty link leaves it empty and on no list
  EXPECT_EQ(a.get(), nullptr);
  a = first.get(), b = first.get(), c = second.get();
  b = nullptr;
  b = nullptr;
  EXPECT_EQ(a.get(), first.get());
  EXPECT_EQ(b.get(), nullptr);
  b = second.get();
  c = first.get();  // moved from the second target to the first
  second.reset();
  EXPECT_EQ(b.get(), nullptr) << "cleared with its target";
  EXPECT_EQ(a.get(), first.get());
  EXPECT_EQ(c.get(), first.get());
  a = nullptr;
  first.reset();
  EXPECT_EQ(c.get(), nullptr);
  EXPECT_EQ(a.get(), nullptr);
}

TEST(EffectLink, AClearedLinkIsNoLongerClearedByItsOldTarget) {
  auto target = std::make_unique<Target>();
  auto link = std::make_unique<EffectLink<Target>>(target.get());
  *link = nullptr;
  link.reset();  // a link still on the target's list would be written to below
  target.reset();
  SUCCEED() << "the target's deletion touched no freed link (checked under ASan)";
}

}  // namespace
