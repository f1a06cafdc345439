#pragma once
// The game windows the field scene embeds as members: the auction, item mixing, the
// character-state HUD, missions, the exchange, inspect, the pop-up menu and the ready check.
#include <cstdint>

#include "game/windows/trading/AuctionWindow.h"
#include "game/windows/mixing/CItemMix.h"
#include "game/windows/status/CharStateHud.h"
#include "game/windows/CMission.h"
#include "game/windows/trading/ExchangeWindow.h"
#include "game/windows/InspectWindow.h"
#include "game/windows/OnMenu.h"
#include "game/windows/ReadyCheckWindow.h"

class SControl;
class SControlContainer;
class SGridControl;
class SText;
class SProgressBar;
class SPanel;

