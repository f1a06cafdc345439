#pragma once
// Whole-file reads and crash-safe replacement of the client's own files.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Reads the whole file; false, with `bytes` empty, when it cannot be opened or read.
// An empty file gives true and no bytes.
bool ReadWholeFile(std::string_view name, std::vector<uint8_t>& bytes);

// Writes the bytes to the name with ".tmp" appended, flushes them to disk and moves the
// temporary file over the target. On any failure the temporary file is removed, the
// target is left as it was and the result is false.
bool WriteFileAtomic(std::string_view name, const void* data, size_t length);
