#pragma once
// Breaking a text into lines that fit a width: at blanks where it can, inside a word only
// when the word alone is wider than a line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The lines of `text` no wider than `width` (as `measure` tells) and no longer than
// `maxBytes`; the blanks a line ends at are dropped. A break never falls inside a UTF-8
// sequence. An empty text gives no lines.
std::vector<std::string> WrapText(std::string_view text, float width, size_t maxBytes,
                                  const std::function<float(std::string_view)>& measure);
