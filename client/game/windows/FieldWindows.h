#pragma once
// The game windows the field scene embeds: the built ones, and stand-ins for those that
// have not landed, each keeping the state the scene's re-layout and set-up touch and
// doing nothing visible.
#include <cstdint>

#include "game/windows/CItemMix.h"
#include "game/windows/CMission.h"
#include "game/windows/InspectWindow.h"
#include "game/windows/OnMenu.h"
#include "game/windows/ReadyCheckWindow.h"

class SControl;
class SControlContainer;
class SText;
class SProgressBar;
class SPanel;

class AuctionWindow {
public:
  void Close() {}
  SControl* panel = nullptr;
};

// The platinum exchange.
class ExchangeWindow {
public:
  void Close() {}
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
