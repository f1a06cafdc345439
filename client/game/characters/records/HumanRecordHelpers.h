#pragma once
// What the handlers of the character records share: the clock, the current scene's
// controls, and the small rules of the effects they show.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

class KNHuman;
class SControl;

// The server time; 0 without a timer manager.
uint32_t ServerNow();
// A control of the current scene by id; null without a scene, container or control.
SControl* CurrentSceneControl(uint32_t id);

inline bool OneOf(int value, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether the camera follows the character (its sounds are then heard).
bool IsFollowedByCamera(const KNHuman* human);

// Classes whose arrival flash is the full one (kind 0, with its ring); others get kind 1.
inline bool HasFullArrivalFlash(int32_t classCode) { return OneOf(classCode, {1, 2, 4, 8, 26}); }

// An effect sequence a character record starts at a point: the whole timeline, endless,
// in steps of 125 ms, only while the scene has an effect layer with room for another
// sequence.
void StartHumanSequence(int32_t definition, const float at[3], float facingX, float facingZ);
