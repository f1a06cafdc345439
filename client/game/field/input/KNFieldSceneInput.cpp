// The input gate shared by the keys and the mouse: after a quit request or one of the
// seven timed actions the field swallows the player's input for six seconds.
#include "game/core/app/NewApp.h"
#include "game/field/KNFieldScene.h"

int32_t g_InputSuspended = 0;

bool KNFieldScene::IsInputGated(uint32_t now) const {
  constexpr uint32_t kHold = 6000;
  for (uint32_t stamp : {g_QuitRequestTime, actionStamp1, actionStamp2, actionStamp3, actionStamp4, actionStamp5,
                         actionStamp6, actionStamp7})
    if (stamp != 0 && now - stamp < kHold) return true;
  return false;
}
