/*
 * Checks that secrets sealed with a key file open again only with that same key file, and that a
 * buffer can be scrambled and restored in place. ProtectForUser creates the key file when it is
 * absent, whereas UnprotectForUser must find it there. Each fixture test works in its own
 * temporary folder with two key paths standing for two users.
 */
#include "platform/secrets/SecretProtection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

class SecretProtectionTest : public ::testing::Test {
protected:
  // Must be declared before the two paths, because members are initialised in order and both are
  // built from it.
  testsupport::TempFolder folder;
  std::filesystem::path mine = folder.Path() / "me" / "user.key";
  std::filesystem::path theirs = folder.Path() / "other" / "user.key";
  const Bytes secret = Bytes{'s', 'e', 'n', 'h', 'a', 0, 1, 2};
};

TEST_F(SecretProtectionTest, SealsForTheKeyFileOwnerOnly) {
  Bytes blob, plain;
  std::string description;
  ASSERT_TRUE(platform::ProtectForUser(secret, "RYN restart", blob, mine));
  EXPECT_EQ((std::filesystem::status(mine).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // A search that ends at blob.end() found no match, so the secret does not appear in the blob as
  // plain bytes.
  EXPECT_EQ(std::search(blob.begin(), blob.end(), secret.begin(), secret.end()), blob.end());
  ASSERT_TRUE(platform::UnprotectForUser(blob, plain, &description, mine));
  EXPECT_EQ(plain, secret);
  EXPECT_EQ(description, "RYN restart");

  Bytes again;
  ASSERT_TRUE(platform::ProtectForUser(secret, "RYN restart", again, mine));
  EXPECT_NE(again, blob);  // a fresh nonce each time

  // The sealed result goes into plain, so it is not empty beforehand and the check below proves
  // that a failed opening clears it.
  ASSERT_TRUE(platform::ProtectForUser(Bytes{1}, "x", plain, theirs));  // makes the other key
  EXPECT_FALSE(platform::UnprotectForUser(blob, plain, nullptr, theirs));
  EXPECT_TRUE(plain.empty());
}

TEST_F(SecretProtectionTest, AnyChangeToTheBlobIsDetected) {
  Bytes blob, plain;
  ASSERT_TRUE(platform::ProtectForUser(secret, "RYN restart", blob, mine));
  // Flipping the lowest bit of one byte at a time covers the whole blob, whatever its layout.
  for (size_t i = 0; i < blob.size(); ++i) {
    Bytes spoiled = blob;
    spoiled[i] ^= 0x01;
    EXPECT_FALSE(platform::UnprotectForUser(spoiled, plain, nullptr, mine)) << "byte " << i;
  }
  for (size_t size : {size_t{0}, size_t{4}, blob.size() - 1}) {
    EXPECT_FALSE(platform::UnprotectForUser(Bytes(blob.begin(), blob.begin() + static_cast<long>(size)), plain, nullptr, mine));
  }
  Bytes longer = blob;
  longer.push_back(0);
  EXPECT_FALSE(platform::UnprotectForUser(longer, plain, nullptr, mine));
}

TEST_F(SecretProtectionTest, KeyFilesThatOthersCanReadAreRefused) {
  Bytes blob, plain;
  ASSERT_TRUE(platform::ProtectForUser(secret, "d", blob, mine));
  // The owner-only mode 0600 becomes 0640. That single bit must stop both directions, and the
  // failed sealing must also empty the blob left from the first call.
  std::filesystem::permissions(mine, std::filesystem::perms::group_read, std::filesystem::perm_options::add);
  EXPECT_FALSE(platform::UnprotectForUser(blob, plain, nullptr, mine));
  EXPECT_FALSE(platform::ProtectForUser(secret, "d", blob, mine));
  EXPECT_TRUE(blob.empty());
}

TEST_F(SecretProtectionTest, OpeningNeverCreatesAKey) {
  Bytes blob, plain;
  ASSERT_TRUE(platform::ProtectForUser(secret, "d", blob, mine));
  EXPECT_FALSE(platform::UnprotectForUser(blob, plain, nullptr, theirs));
  EXPECT_FALSE(std::filesystem::exists(theirs));
}

TEST(MemoryProtectionTest, ScramblesInPlaceAndRestores) {
  uint8_t data[32];
  for (int i = 0; i < 32; ++i) data[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(platform::ProtectMemory(data, sizeof data));
  int same = 0;
  for (int i = 0; i < 32; ++i) same += data[i] == i;
  // Bytes that look random would match their old value about once in 256, so 32 positions should
  // give hardly any matches; the limit of 8 keeps chance from failing the test.
  EXPECT_LT(same, 8);
  ASSERT_TRUE(platform::UnprotectMemory(data, sizeof data));
  for (int i = 0; i < 32; ++i) EXPECT_EQ(data[i], i);
  EXPECT_FALSE(platform::ProtectMemory(data, 15));
  EXPECT_FALSE(platform::ProtectMemory(data, 0));
  EXPECT_EQ(data[0], 0);
}

}  // namespace
