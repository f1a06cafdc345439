#pragma once
// What the character benches share: a game folder with one skeleton and one motion for the
// skin types they build (made current for the bench's life), and two stopwatches.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "SceneFileWriters.h"

namespace benchsupport {

// Seconds `f` takes.
template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of this thread's processor time `f` takes: on a machine shared by many builds the
// time the thread waits for a processor stays out of it.
template <class F>
double CpuSeconds(F&& f) {
  const auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  const double start = now();
  f();
  return now() - start;
}

inline void SaveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A temporary folder, current while it lives, whose skin list names skeleton "bn01"
// (`bones` bones in chains of eight, one 10-frame motion) for each of `skins`.
class SkinnedBenchFolder {
public:
  SkinnedBenchFolder(const std::string& name, std::initializer_list<int32_t> skins, int bones)
      : folder_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(folder_);
    std::vector<scenefiles::SkinSpec> specs;
    for (int32_t type : skins) specs.push_back({type, 1, 0, "mesh\\bn01"});
    const std::string list = scenefiles::WriteSkinList(specs);
    SaveFile(folder_ / "Mesh/BoneAni4.txt", {list.begin(), list.end()});
    std::vector<std::pair<int32_t, int32_t>> links;
    for (int b = 1; b <= bones; ++b) links.emplace_back((b - 1) % 8 == 0 ? -1 : b - 1, b);
    SaveFile(folder_ / "Mesh/bn01.bon", scenefiles::WriteBoneFile(links));
    SaveFile(folder_ / "Mesh/bn010101.ani", scenefiles::WriteAnimation(10, bones + 1));
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  ~SkinnedBenchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  SkinnedBenchFolder(const SkinnedBenchFolder&) = delete;
  SkinnedBenchFolder& operator=(const SkinnedBenchFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_; }

private:
  std::filesystem::path folder_, previous_;
};

}  // namespace benchsupport
