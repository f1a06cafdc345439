#pragma once
// The small option files of the game folder: lines of "key = value" read in pieces of at
// most 255 characters; a line that starts with "#", ";" or a line end, and a line without
// "=", is skipped; blanks around the key and the value are dropped; keys compare without
// case.
#include <functional>
#include <string_view>

// Calls `pair` with the key and the value of every line that has both (an empty value is
// skipped too).
void ForEachKeyValue(std::string_view text, const std::function<void(std::string_view key, std::string_view value)>& pair);
// Whether two texts are equal when ASCII case is ignored.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
