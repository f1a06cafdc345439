#pragma once
// The channel window reads its status documents off the window thread: a test steps the
// window until its list holds the channels' rows.
#include <chrono>
#include <thread>

#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SListBox.h"

namespace field_testing {

// True once the list holds `rows` rows of channels; false after 30 s.
inline bool WaitForChannelRows(KNFieldScene& scene, int rows) {
  auto* list = dynamic_cast<SListBox*>(scene.Control(12289));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    scene.StepChannelWindow();
    if (list != nullptr && scene.channelRowCount == rows && list->rowCount == rows) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace field_testing
