#pragma once
// The game windows the field scene embeds: the built ones, and stand-ins for those that
// have not landed, each keeping the state the scene's re-layout and set-up touch and
// doing nothing visible.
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

