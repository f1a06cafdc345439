/*
 * Computes label values from plain arguments alone, with no shared state beyond a constant colour
 * table, so the functions can be called in any order.
 */
#include "game/characters/labels/HumanLabelRules.h"

#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/ui/text/CharSteps.h"

namespace {

constexpr uint32_t kNameHueColors[9] = {0xFF000000, 0xFFFF0000, 0xFFFFAA66, 0xFFFFFF00, 0xFFFFFF99,
                                        0xFF99FF99, 0xFF99FFFF, 0xFFFFFFFF, 0xFFFFF6FF};

uint32_t Channel(uint32_t color, int shift) { return (color >> shift) & 0xFF; }

}  // namespace

int NameCutAt(const char* name) {
  // Looks at 16 bytes at most, so a name that fills them needs no terminator.
  const char* caret = static_cast<const char*>(std::memchr(name, '^', strnlen(name, 16)));
  if (caret == nullptr) return -1;
  const int at = static_cast<int>(caret - name);
  // A "^" that a lead byte before it takes as its second byte is part of that character.
  return PreviousCharStart(name, at + 1) == at ? at : -1;
}

uint32_t NameHueColor(int hue) {
  // Entries stand 20 apart from hue 5: hue 75 gives g = 3 and t = 0.5, halfway from 0xFFFFFF00 to
  // 0xFFFFFF99, which is 0xFFFFFF4C.
  const int g = (hue - 5) / 20;
  const float t = static_cast<float>(hue - 5 - 20 * g) / 20.0f;
  const uint32_t from = kNameHueColors[g], to = kNameHueColors[g < 8 ? g + 1 : 8];
  uint32_t color = 0xFF000000;
  for (int shift : {16, 8, 0}) {
    const float v = static_cast<float>(Channel(from, shift)) * (1 - t) + static_cast<float>(Channel(to, shift)) * t;
    color |= static_cast<uint32_t>(v) << shift;
  }
  return color;
}

EventScoreBoard ReadEventScoreBoard(const uint8_t* block) {
  EventScoreBoard board;
  board.Running = (ReadU32(block + 4) >> 16) != 0;
  board.State = ReadI32(block + 8);
  for (int i = 0; i < kEventScoreRows; ++i) {
    // Fills 16 of 17 zeroed bytes, so the last one stays as terminator.
    std::memcpy(board.Names[i], block + 12 + 16 * i, 16);
    board.Scores[i] = ReadI32(block + 92 + 4 * i);
  }
  return board;
}

BalloonSize ChatBalloonSize(int length) {
  if (length < 41) return {static_cast<float>(6 * length + 20), 40};
  return {256, 50};
}

uint32_t TargetLevelColor(int ownLevel, int level) {
  // At own level 200, levels up to 160 are grey; 350 and above stay red for every viewer.
  return level <= ownLevel - 40 && level < 350 ? 0xFF737373 : 0xFFFF0000;
}
