#pragma once
// For targets of the client's game-folder readers, which open fixed game names ("UI\RC.bin")
// in the current folder: the process works inside its scratch folder as the client works
// inside its game folder, message boxes are swallowed (the client log stays closed, as
// nothing opens it), and each input is written under the name the reader opens.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "FuzzScratch.h"
#include "platform/GamePath.h"
#include "platform/MessageBox.h"

namespace fuzz {

class SilentMessageBoxes final : public platform::MessageBoxBackend {
public:
  int Show(platform::WindowHandle, std::string_view, std::string_view, uint32_t style) override {
    return (style & 0xF) == platform::MB_YESNO ? platform::IDYES : platform::IDOK;
  }
};

// Makes the scratch folder current and silences message boxes, once per process.
inline void EnterGameFolder() {
  static const bool entered = [] {
    std::filesystem::current_path(ScratchFolder::root());
    static SilentMessageBoxes boxes;
    platform::SetMessageBoxBackend(&boxes);
    return true;
  }();
  (void)entered;
}

// Empties the game folder, so one input never sees the files of the one before.
inline void ClearGameFolder() {
  EnterGameFolder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder::root(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

// Writes the bytes as the game file `name` ("Mesh\BoneAni4.txt").
inline void WriteGameFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  EnterGameFolder();
  ScratchFolder::write(platform::NormalizeSeparators(name), data, size);
}

}  // namespace fuzz
