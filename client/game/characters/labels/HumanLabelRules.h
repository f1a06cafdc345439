#pragma once
// The rules of the labels over a character that need no character: where a name is cut,
// the name colours, the event score board's block, where chat lines split and how large
// a chat balloon is.
#include <cstdint>

// The byte at which a name is cut: the first "^" when it is a character of its own (not
// the second byte of a two-byte character); -1 when the whole name is shown.
int NameCutAt(const char* name);

// The name colour of a hue 10..150 (`NameHueColors`, read between neighbouring entries).
uint32_t NameHueColor(int hue);

inline constexpr int kEventScoreRows = 5;
struct EventScoreBoard {
  bool Running = false;
  int32_t State = 0;  // 0 or -1: no board
  char Names[kEventScoreRows][17] = {};  // 16 bytes each in the block, not terminated there
  int32_t Scores[kEventScoreRows] = {};
};
EventScoreBoard ReadEventScoreBoard(const uint8_t* block);

// A chat balloon's size in reference units for a text of `length` bytes.
struct BalloonSize {
  float Width, Height;
};
BalloonSize ChatBalloonSize(int length);
// A text length that takes the long balloon.
inline constexpr int kLongBalloon = 41;

// The target bar's fill for a character of level `level` seen by one of level `ownLevel`.
uint32_t TargetLevelColor(int ownLevel, int level);
