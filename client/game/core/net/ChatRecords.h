#pragma once
// The server's chat and notice records as the client reads them. Every text is copied out
// bounded by its field and by the record's `Size`, so an unterminated field or a short record
// never reads past what arrived, and the received bytes are never written.
#include <array>
#include <cstdint>
#include <string>

// 0x333: a said line (text at 16, at most 255 characters).
struct ReceivedSaidLine {
  std::string text;
};
// 0x334: a chat line (speaker's name at 12, at most 15 characters; text at 28, at most 255;
// the channel code at 284, which only the 288-byte form carries: 0 in a shorter record).
struct ReceivedChatLine {
  std::string name;
  std::string text;
  uint16_t channel = 0;
};
// 0x105: a message by string-table entry (kind at 16, entry minus 1000 at 18).
struct ReceivedMessage {
  uint8_t kind = 0;
  int16_t entry = 0;
};
// 0x7B1: four notice lines of at most 127 characters (kind at 12, lines at 16).
struct ReceivedNoticeTexts {
  uint16_t kind = 0;
  std::array<std::string, 4> lines;
};
// 0x5000: a system text (at 12, at most 127 characters) and its colour (at 140).
struct ReceivedChatText {
  std::string text;
  uint32_t color = 0;
};

inline constexpr int kSaidLineMinimum = 17, kChatLineMinimum = 29;
inline constexpr int kMessageMinimum = 20, kNoticeTextsMinimum = 528, kChatTextMinimum = 144;

// Each reader takes a record whose `Size` is at least its type's minimum.
ReceivedSaidLine ReadSaidLine(const uint8_t* packet);
ReceivedChatLine ReadChatLine(const uint8_t* packet);
ReceivedMessage ReadMessage(const uint8_t* packet);
ReceivedNoticeTexts ReadNoticeTexts(const uint8_t* packet);
ReceivedChatText ReadChatText(const uint8_t* packet);
