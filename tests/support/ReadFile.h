#pragma once
// A whole file read into memory, for tests that check what a program wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// The file's bytes; empty when it cannot be read. Read through the stream buffer: an
// istreambuf_iterator copy draws false null-dereference warnings from GCC 12 at -O2.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  return std::move(bytes).str();
}

// The same bytes in another container (std::vector<uint8_t>, for example).
template <typename Bytes>
Bytes ReadFileAs(const std::filesystem::path& path) {
  const std::string bytes = ReadFile(path);
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace testsupport
