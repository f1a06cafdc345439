#pragma once
// Opening the game folder's data files, closed automatically.
#include <cstdio>
#include <memory>
#include <string_view>

struct DataFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using DataFile = std::unique_ptr<std::FILE, DataFileCloser>;

// A game name ("UI\strdef.bin") opened with the C library's mode; text mode without 'b'.
DataFile OpenDataFile(std::string_view name, const char* mode);

// Copies at most size - 1 bytes of the text and terminates it.
void CopyBounded(char* destination, size_t size, std::string_view text);
