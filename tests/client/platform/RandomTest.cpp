/*
 * Pins the exact output of platform::rand for a known seed, and checks that seeding again replays
 * the same values within 0 to kRandMax.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheClassicSequenceFromSeedOne) {
  platform::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(platform::rand(), value);
}

TEST(Random, ReseedingRepeatsTheSequenceAndStaysInFifteenBits) {
  platform::srand(12345);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    first.push_back(platform::rand());
    ASSERT_GE(first.back(), 0);
    ASSERT_LE(first.back(), platform::kRandMax);
  }
  platform::srand(12345);
  // Any draw between the seeding and this loop would shift every comparison.
  for (int value : first) EXPECT_EQ(platform::rand(), value);
}

}  // namespace
