#pragma once
// Release folders of the shapes a game folder has: a few large packed files that do not
// compress, or many small data files that do. Contents come from a fixed seed, so every
// run of the benchmark measures the same bytes.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace patchbench {

namespace fs = std::filesystem;

struct FolderShape {
  int large_files = 0;            // incompressible, `large_size` bytes each
  std::uint64_t large_size = 0;
  std::uint64_t one_bigger = 0;   // one more incompressible file of this size (0: none)
  int small_files = 0;            // compressible text, `small_min` to 16 KiB each
  std::uint64_t small_min = 1024;
};

inline void write_random(const fs::path& file, std::uint64_t size, std::mt19937_64& gen) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  std::vector<std::uint64_t> block(1 << 14);
  while (size > 0) {
    for (auto& word : block) word = gen();
    const std::uint64_t n = std::min<std::uint64_t>(size, block.size() * sizeof(std::uint64_t));
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
    size -= n;
  }
}

// Text of sixteen letters and blanks: deflate halves it, as it does the game's tables.
inline void write_text(const fs::path& file, std::uint64_t size, std::mt19937_64& gen) {
  static const char letters[] = "etaoin shrdlucmf";
  fs::create_directories(file.parent_path());
  std::string text;
  text.reserve(size);
  while (text.size() < size) {
    std::uint64_t bits = gen();
    for (int i = 0; i < 16 && text.size() < size; ++i, bits >>= 4) text += letters[bits & 15];
  }
  std::ofstream(file, std::ios::binary) << text;
}

// Writes the folder; answers its total size in bytes.
inline std::uint64_t make_release_folder(const fs::path& folder, const FolderShape& shape) {
  std::mt19937_64 gen(20261213);
  std::uint64_t total = 0;
  for (int i = 0; i < shape.large_files; ++i) {
    write_random(folder / "data" / ("pack" + std::to_string(i) + ".pak"), shape.large_size, gen);
    total += shape.large_size;
  }
  if (shape.one_bigger) {
    write_random(folder / "data" / "world.pak", shape.one_bigger, gen);
    total += shape.one_bigger;
  }
  std::uniform_int_distribution<std::uint64_t> size(shape.small_min, 16 * 1024);
  for (int i = 0; i < shape.small_files; ++i) {
    const std::uint64_t n = size(gen);
    write_text(folder / "Data" / ("set" + std::to_string(i / 100)) / ("table" + std::to_string(i) + ".txt"), n, gen);
    total += n;
  }
  return total;
}

inline std::vector<fs::path> files_below(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

}  // namespace patchbench
