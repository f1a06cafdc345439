#pragma once
// Stand-ins for the game windows the field scene embeds, until they land: each keeps the
// state the scene's re-layout and set-up touch and does nothing visible.
#include <cstdint>

class SControl;
class SControlContainer;
class SGridControl;
class SText;
class SProgressBar;
class SPanel;

// The three-level pop-up menu of targets and players.
class OnMenu {
public:
  void Create(SControlContainer*) {}
  void CloseFrom(int) {}
};

// Another player's equipment.
class InspectWindow {
public:
  // The 18 equipment grids in slot order (slot 0 none) and the grid it places itself by.
  void Create(SControlContainer*, SGridControl* const*, SControl*) {}
  void Show(const uint8_t*) {}
  SControl* panel = nullptr;
};

class AuctionWindow {
public:
  void Close() {}
  void FrameMove(uint32_t) {}
  void Create(SControlContainer*) {}
  void Open(int32_t) {}
  void RefreshList() {}
  void ShowBestBid() {}
  // True when it stepped back a page and asked again.
  bool ShowEmptyPage() { return false; }
  void OnResult(const uint8_t*) {}
  SControl* panel = nullptr;
  // Written by the field's auction records.
  int32_t page = 0, total = 0, rowCount = 0;
  uint8_t orderRows[20][44] = {};
  uint8_t boxRows[480] = {};
  const char* statusText = "";
  int32_t scrollPosition = 0;
  int32_t selections[2] = {-1, -1};
  int32_t bestBidPrice = 0, bestBidQuantity = 0;
  int32_t requestFlag = 0;
  int32_t pageKind = 0;  // 4: the box page
  int32_t sellFormOpen = 0;
  int32_t askedListing = 0;
};

// The dungeon ready check.
class ReadyCheckWindow {
public:
  void FrameMove(uint32_t) {}
  SControl* panel = nullptr;
  int32_t selectedRow = -1;  // the answer; -1 none
  uint32_t shownAt = 0;      // server time the check was shown
  void Create(SControlContainer*) {}
  void Update(const uint8_t*) {}
  int32_t shownCountdown = -1;  // the countdown text last written
};

// The platinum exchange.
class ExchangeWindow {
public:
  void Close() {}
  void FrameMove(uint32_t) {}
  int32_t busy = 0;  // a request is on its way
  void RefreshBook() {}
  void RefreshOwnOrders() {}
  void RefreshForm() {}
  void OnResult(const uint8_t*) {}
  SControl* panel = nullptr;
  // The order book as the server sent it (its three row counts clamped).
  uint8_t book[836] = {};
  int32_t bookReceived = 0;
};

class CMission {
public:
  void Initialize(SControlContainer*, int32_t) {}
};

// The skinned character-state HUD: false when no skin is there (the scene then places
// the bars itself).
namespace CharStateHud {
inline bool ApplySkin(SControl* const*, int) { return false; }
}  // namespace CharStateHud

// A ready-made skinned target frame's eight parts; false when there is no skin.
struct TargetFrameParts {
  SPanel* panel = nullptr;
  SPanel* face = nullptr;
  SProgressBar* hpBar = nullptr;
  SProgressBar* mpBar = nullptr;
  SText* hpText = nullptr;
  SText* mpText = nullptr;
  SText* levelText = nullptr;
  SText* nameText = nullptr;
};
inline bool ApplyTargetFrameSkin(SControlContainer*, TargetFrameParts*) { return false; }

// Centres the resurrection bar; stand-in until the resurrection messages land.
inline void CenterResurrectionBar() {}
