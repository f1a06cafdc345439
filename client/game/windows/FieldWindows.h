#pragma once
// Stand-ins for the game windows the field scene embeds, until they land: each keeps the
// state the scene's re-layout and set-up touch and does nothing visible.
#include <cstdint>

class SControl;
class SControlContainer;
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
  SControl* panel = nullptr;
};

class AuctionWindow {
public:
  void Close() {}
  // Stand-ins until the auction list is bound: its dialog, its first row and its scroll.
  bool DialogShown() const { return false; }
  int32_t FirstRow() const { return 0; }
  void ScrollList(int32_t) {}
  SControl* panel = nullptr;
};

// The dungeon ready check.
class ReadyCheckWindow {
public:
  SControl* panel = nullptr;
  int32_t selectedRow = -1;
};

// The platinum exchange.
class ExchangeWindow {
public:
  void Close() {}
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
