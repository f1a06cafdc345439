// The program's own cursors: the built-in picture at every size, and handles without a
// video system.
#include <gtest/gtest.h>

#include "platform/Cursor.h"

namespace {

using namespace platform;

TEST(Cursor, ThePictureScalesToTheAskedSize) {
  for (int size : {16, 32, 48, 64}) {
    const std::vector<uint32_t> normal = CursorPixels(kCursorNormal, size);
    const std::vector<uint32_t> second = CursorPixels(kCursorSecond, size);
    const std::vector<uint32_t> attack = CursorPixels(kCursorAttack, size);
    ASSERT_EQ(normal.size(), static_cast<size_t>(size * size));
    EXPECT_EQ(normal[0], 0xFF000000u) << size;                     // the tip: outline
    EXPECT_EQ(normal[static_cast<size_t>(size - 1)], 0u) << size;  // top right: clear
    // Inside the arrow the two cursors differ only in their fill.
    const size_t inside = static_cast<size_t>(size / 2) * size + static_cast<size_t>(size / 8);
    EXPECT_EQ(normal[inside] >> 24, 0xFFu) << size;
    EXPECT_NE(normal[inside], second[inside]) << size;
    EXPECT_EQ(attack[inside], 0xFFE02020u) << size << ": the attack pointer is red";
    EXPECT_EQ(normal[inside], 0xFFFFFFFFu) << size;
  }
}

TEST(Cursor, HandlesWithoutAVideoSystem) {
  EXPECT_EQ(LoadCursorImage(128, 32), nullptr);  // the program has no such cursor
  CursorHandle normal = LoadCursorImage(kCursorNormal, 0);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(CursorSize(normal), kDefaultCursorSize);
  EXPECT_EQ(CursorResource(normal), kCursorNormal);
  EXPECT_EQ(SetCursor(normal), nullptr);
  EXPECT_EQ(GetCursor(), normal);
  DestroyCursor(normal);  // a destroyed cursor is no longer the one shown
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(SetCursor(nullptr), nullptr);
}

}  // namespace
