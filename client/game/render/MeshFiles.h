#pragma once
// Small helpers of the mesh tables' file readers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using MeshFile = std::unique_ptr<std::FILE, FileCloser>;

// Copies at most N - 1 characters and terminates.
template <size_t N>
void CopyName(char (&destination)[N], const char* source) {
  const size_t length = std::min(std::strlen(source), N - 1);
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

// The whole file under its game name; false when it cannot be opened or read.
inline bool ReadGameFile(const std::string& name, std::vector<uint8_t>& bytes) {
  const MeshFile file(platform::OpenFile(name, "rb"));
  if (!file) return false;
  bytes.clear();
  uint8_t piece[65536];
  size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, file.get())) > 0) bytes.insert(bytes.end(), piece, piece + got);
  return std::ferror(file.get()) == 0;
}
