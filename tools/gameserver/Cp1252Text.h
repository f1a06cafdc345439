#pragma once
// The game's texts travel in Windows-1252; the peer's scripts and transcripts are UTF-8.
#include <string>
#include <string_view>

namespace gameserver {

// The UTF-8 of a Windows-1252 text; the five bytes 1252 leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace gameserver
