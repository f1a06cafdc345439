#pragma once
// The small line syntax of the peer's text files (session scripts, character
// descriptions): words separated by blanks, "double quoted" words, '#' comments, decimal
// or 0x-hexadecimal numbers.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

// Splits a line into words; "double quoted" words may hold blanks, \" and \\. Throws
// std::invalid_argument for an unterminated quote.
std::vector<std::string> Words(std::string_view line);

// A decimal or 0x-hexadecimal number within [low, high]; throws std::invalid_argument.
long Number(const std::string& word, long low, long high);

// Calls `step` with the words and the number of every line that has words; an
// std::invalid_argument thrown for a line comes back out prefixed with "line N: ".
void ForEachLine(std::string_view text,
                 const std::function<void(const std::vector<std::string>&, int)>& step);

// The whole text of a file; throws std::invalid_argument when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

}  // namespace gameserver
