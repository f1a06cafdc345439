/*
 * Checks the Windows-style message queue: posting, waiting, peeking, and turning key presses into
 * characters. PostMessage and TranslateMessage add messages, GetMessage and PeekMessage hand them
 * out. The tests that read the queue drain it first, since they expect exact contents.
 */
#include "platform/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/MessageQueue.h"

namespace {

using namespace platform;

// Takes messages until none is left, so a test does not read what an earlier one in the same
// process left behind.
void Drain() {
  while (ThreadQueue().Take()) {
  }
}

TEST(MessageLoop, MessagesPostedFromOtherThreadsArriveInOrder) {
  Drain();
  std::thread poster([] {
    for (int i = 0; i < 100; ++i) PostMessage(nullptr, WM_USER + 100, static_cast<WPARAM>(i), 1);
    PostQuitMessage(7);
  });
  Msg msg;
  int expected = 0;
  // The loop ends at the quit message, which is still copied into msg; that is why the exit code 7
  // can be read from wParam afterwards.
  while (GetMessage(msg)) {
    // These checks must not return early: leaving before join would destroy a running std::thread,
    // which ends the process.
    EXPECT_EQ(msg.message, WM_USER + 100u);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(expected++));
  }
  poster.join();
  EXPECT_EQ(expected, 100);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(MessageLoop, PeekWithoutRemovingLeavesTheMessage) {
  Drain();
  Msg msg;
  EXPECT_FALSE(PeekMessage(msg, false));
  PostMessage(nullptr, WM_USER, 1, 2);
  ASSERT_TRUE(PeekMessage(msg, false));
  ASSERT_TRUE(PeekMessage(msg, true));
  EXPECT_EQ(msg.lParam, 2);
  EXPECT_FALSE(PeekMessage(msg, true));
}

TEST(MessageLoop, PostingToAWindowThatIsNotOpenFails) {
  auto* closed = reinterpret_cast<WindowHandle>(0x1234);
  EXPECT_FALSE(PostMessage(closed, WM_CLOSE, 0, 0));
}

TEST(MessageLoop, TranslateTypesControlCharactersForKeyPresses) {
  Drain();
  struct Case {
    int key;
    WPARAM character;
  };
  for (const Case c : {Case{VK_RETURN, 13}, Case{VK_BACK, 8}, Case{VK_TAB, 9}, Case{VK_ESCAPE, 27}}) {
    // The key message is passed in directly and never queued, so the next message peeked is the
    // character made from it.
    EXPECT_TRUE(TranslateMessage(Msg{nullptr, WM_KEYDOWN, static_cast<WPARAM>(c.key), 1, 0}));
    Msg msg;
    ASSERT_TRUE(PeekMessage(msg, true));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, c.character);
  }
  EXPECT_FALSE(TranslateMessage(Msg{nullptr, WM_KEYDOWN, 'A', 1, 0}));  // text comes as text
  EXPECT_FALSE(TranslateMessage(Msg{nullptr, WM_KEYUP, VK_RETURN, 1, 0}));
}

// A fast typist's Enter and the letters after it are pumped in one go: Enter's character
// must come before them, or the letters reach the field's hotkeys, not the chat line.
TEST(MessageLoop, AKeysCharacterComesBeforeTheKeysAlreadyWaiting) {
  Drain();
  PostMessage(nullptr, WM_KEYDOWN, VK_RETURN, 1);
  PostMessage(nullptr, WM_KEYDOWN, 'H', 1);
  PostMessage(nullptr, WM_CHAR, 'h', 1);
  Msg msg;
  // Removing Enter leaves 'H' and 'h' waiting. Its character is made only now, so it has to go to
  // the front of the queue, not the back.
  ASSERT_TRUE(PeekMessage(msg, true));
  EXPECT_TRUE(TranslateMessage(msg));
  struct Expected {
    uint32_t message;
    WPARAM wParam;
  };
  for (const Expected e : {Expected{WM_CHAR, '\r'}, Expected{WM_KEYDOWN, 'H'}, Expected{WM_CHAR, 'h'}}) {
    ASSERT_TRUE(PeekMessage(msg, true));
    EXPECT_EQ(msg.message, e.message);
    EXPECT_EQ(msg.wParam, e.wParam);
  }
  EXPECT_FALSE(PeekMessage(msg, true));
}

}  // namespace
