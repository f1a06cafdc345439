// The transcript's lines: a received record the peer reads shows its fields, a sent one or
// one the peer does not read only its name and size, and a malformed one no fields at all.
#include <gtest/gtest.h>

#include "Records.h"
#include "TranscriptLine.h"

namespace {

using gameserver::Frame;
using gameserver::TranscriptLine;
using gameserver::Whisper;

Frame Malformed(Frame f) {
  f.body[1] = 7;  // bytes 12..15 of a chat line must be zero
  return f;
}

TEST(TranscriptLine, ShowsTheFieldsOfTheRecordsThePeerReads) {
  const struct {
    const char* direction;
    Frame frame;
    std::string line;
  } cases[] = {
      {"recv", Whisper(77, "Oi, Bia!"), "recv 0x333 whisper (id 77, 144 bytes): \"Oi, Bia!\""},
      {"recv", Whisper(77, std::string(200, 'a')),
       "recv 0x333 whisper (id 77, 272 bytes): \"" + std::string(200, 'a') + "\""},
      {"send", Whisper(77, "Oi, Bia!"), "send 0x333 whisper (id 77, 144 bytes)"},
      {"recv", Malformed(Whisper(77, "Oi")), "recv 0x333 whisper (id 77, 144 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranscriptLine(c.direction, c.frame), c.line);
}

TEST(TranscriptLine, NamesARecordItDoesNotKnowPlainly) {
  Frame unknown = Whisper(5, "x");
  unknown.type = 0x7FF;
  EXPECT_EQ(TranscriptLine("recv", unknown), "recv 0x7FF record (id 5, 144 bytes)");
}

}  // namespace
