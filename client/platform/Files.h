#pragma once
// File services over game names (see GamePath.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// fopen for a game name. The mode is the C library's; as on the game's original
// platform, a mode without 'b' is text mode: reading turns CR LF into LF and writing
// turns LF into CR LF. Reads resolve existing names; writes create missing files.
std::FILE* OpenFile(std::string_view name, const char* mode);

bool FileExists(std::string_view name);           // a file or a folder
bool DeleteFile(std::string_view name);           // false when it did not exist or stays
bool CreateDirectory(std::string_view name);      // true when the folder exists afterwards
std::vector<std::string> ListDirectory(std::string_view folder);  // entry names, sorted
// Everything left to read of an open file, which is then closed.
std::vector<uint8_t> ReadWholeFile(std::FILE* file);

}  // namespace platform

namespace platform {
// Puts a copy of `source` in place of `target`: written to a temporary sibling of the
// target, flushed, then renamed over it (a read-only target is made writable first).
// False, with the target untouched and no temporary file left, when any step fails.
bool ReplaceFileFrom(std::string_view source, std::string_view target);
}  // namespace platform
