#pragma once
// For fuzz targets whose reader insists on a path: one private folder per process, made
// on first use and removed when the process ends, where the input is written as a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace fuzz {

class ScratchFolder {
public:
  // The folder, made on first use.
  static const std::filesystem::path& root() {
    static ScratchFolder folder;
    return folder.path_;
  }

  // Writes the bytes as `relative` (parents made) under the folder and answers its path.
  static std::filesystem::path write(std::string_view relative, const std::uint8_t* data, std::size_t size) {
    std::filesystem::path file = root() / std::filesystem::path(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }

  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zef-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  std::filesystem::path path_;
};

}  // namespace fuzz
