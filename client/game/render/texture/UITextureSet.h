#pragma once
// UI texture sets: numbered lists of rectangles cut from UI textures, and the tolerant reader
// of their text file "UI\UITextureSetList.txt".
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One rectangle of a set (28 bytes: seven signed 32-bit integers).
struct UITextureSetEntry {
  int32_t textureIndex = 0;  // UI texture list index
  int32_t x = 0, y = 0;      // source rectangle, pixels
  int32_t width = 0, height = 0;
  int32_t offsetX = 0, offsetY = 0;  // drawing offset in UI pixels
};
static_assert(sizeof(UITextureSetEntry) == 28);

inline constexpr int kUITextureSetCount = 640;
inline constexpr size_t kUITextureSetInputLimit = 4u * 1024 * 1024;
inline constexpr int kUITextureSetItemLimit = 4096;
inline constexpr int kUITextureSetTotalLimit = 65536;
inline constexpr size_t kUITextureSetWarningLimit = 64;
// Stored coordinates, sizes and offsets are clamped to this magnitude: far beyond any UI
// picture, and small enough that the drawers' sums of a few of them stay within int.
inline constexpr int32_t kUITextureSetCoordinateLimit = 32767;
inline constexpr const char* kUITextureSetListFile = "UI\\UITextureSetList.txt";

struct UITextureSetParseResult {
  std::map<int, std::vector<UITextureSetEntry>> sets;  // by set number, ascending
  std::vector<std::string> warnings;                   // "line N: message", at most 64
  std::string error;                                   // empty when the parse succeeded
};

// Parses the text of a set list. Never throws; every problem is a warning or the error.
UITextureSetParseResult ParseUITextureSetList(const char* bytes, size_t count);

// The parser's helpers.
// The text holds one decimal integer (optionally surrounded by whitespace) that fits in 32
// bits, and nothing else.
bool ParseWholeInteger(std::string_view text, int32_t& value);
void AddParseWarning(UITextureSetParseResult& result, int line, std::string_view message);

// The definition being read: a header was seen and its lines follow.
struct PendingTextureSet {
  bool pending = false;
  bool invalid = false;
  bool setNumberGiven = false;
  bool countGiven = false;
  int32_t setNumber = 0;
  int32_t itemCount = 0;
  int headerLine = 0;
  std::vector<UITextureSetEntry> rows;
};

// Closes the pending definition into the result; `total` is the running count of entries
// over all accepted sets. May set the result's error.
void FinishPendingTextureSet(PendingTextureSet& pending, UITextureSetParseResult& result, int& total);
