#pragma once
// The game windows the field scene embeds as members: the auction, item mixing, the
// character-state HUD, missions, the exchange, inspect, the pop-up menu and the ready check.
#include <cstdint>

#include "game/windows/AuctionWindow.h"
#include "game/windows/CItemMix.h"
#include "game/windows/CharStateHud.h"
#include "game/windows/CMission.h"
#include "game/windows/ExchangeWindow.h"
#include "game/windows/InspectWindow.h"
#include "game/windows/OnMenu.h"
#include "game/windows/ReadyCheckWindow.h"

class SControl;
class SControlContainer;
class SGridControl;
class SText;
class SProgressBar;
class SPanel;

