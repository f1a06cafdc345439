/*
 * Checks the two ways a message box is answered without a user. With a MessageBoxRecorder alive,
 * calls are stored and answered at once; with RYN_MESSAGE_BOXES set to stderr, the text goes to
 * stderr and to the diagnostic sink.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/MessageBoxRecorder.h"

namespace {

std::string g_lines;
void Collect(std::string_view line) { g_lines += line; }

TEST(MessageBox, TheRecorderSeesTextCaptionAndStyleAndAnswersWithTheFirstButton) {
  platform::testing::MessageBoxRecorder recorder;
  EXPECT_EQ(platform::MessageBox(nullptr, "Initialize Data Failed", "Error", platform::MB_OK),
            platform::IDOK);
  EXPECT_EQ(platform::MessageBox(nullptr, "Sair?", "RYN", platform::MB_YESNO), platform::IDYES);
  // An assertion that stops the test, because the lines below index both entries.
  ASSERT_EQ(recorder.shown.size(), 2u);
  EXPECT_EQ(recorder.shown[0].text, "Initialize Data Failed");
  EXPECT_EQ(recorder.shown[0].caption, "Error");
  EXPECT_EQ(recorder.shown[1].style, platform::MB_YESNO);
}

TEST(MessageBox, WithoutADesktopTheTextGoesToTheDiagnosticsAndStderr) {
  setenv("RYN_MESSAGE_BOXES", "stderr", 1);
  platform::SetDiagnosticSink(Collect);
  g_lines.clear();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::MessageBox(nullptr, "There is no file", "Attributemap.dat",
                                 platform::MB_OK),
            platform::IDOK);
  // This also ends the capture and gives stderr back, so it must run before the test leaves.
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The sink is removed before the checks, so later diagnostics no longer reach g_lines.
  platform::SetDiagnosticSink(nullptr);
  EXPECT_NE(err.find("[Attributemap.dat] There is no file"), std::string::npos);
  EXPECT_NE(g_lines.find("[Attributemap.dat] There is no file"), std::string::npos);
}

}  // namespace
