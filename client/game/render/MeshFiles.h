#pragma once
// Small helpers of the mesh tables' file readers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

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
