#pragma once
// The mission window a particular NPC opens beside the inventory: its panel and cells of the
// field layout, a table of mission records the item tooltip reads (items 11500..11599) and
// a request buffer. Nothing in the client fills the table or sends the request.
#include <array>
#include <cstdint>

class SControl;
class SControlContainer;
class SGridControl;

inline constexpr int kMissionRecords = 100, kMissionRecordSize = 1300, kMissionRequestSize = 88;

class CMission {
public:
  static constexpr uint32_t kPanel = 86017, kCloseButton = 86019, kFirstCell = 86020, kFirstSideCell = 86077;

  virtual ~CMission() = default;
  // Binds the panel and cells, places and hides the panel, resets the request.
  void Init(SControlContainer* container, int32_t ownId);

  SControlContainer* container = nullptr;
  SControl* panel = nullptr;
  SGridControl* cells[24] = {};
  SGridControl* sideCells[8] = {};
  std::array<std::array<uint8_t, kMissionRecordSize>, kMissionRecords> missions{};
  uint8_t request[kMissionRequestSize] = {};
};
