#pragma once
// "font.txt" of the game folder: the face of the interface texts on its first line and
// the font weight on its second.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kFontSettingsFile = "font.txt";
inline constexpr const char* kDefaultFontFace = "DejaVu Sans";
inline constexpr int32_t kDefaultFontWeight = 500;  // medium

struct FontSettings {
  std::string face = kDefaultFontFace;  // UTF-8
  int32_t weight = kDefaultFontWeight;
};

// The settings a file's text (read in text mode) gives: the first line, cut at a CR, is the
// face when it is not empty; a second line is read as a decimal integer into the weight (a
// weight of 0 or less, or no number, becomes 500). Without a second line the weight stays.
FontSettings ParseFontSettings(std::string_view text, int32_t currentWeight);
