#pragma once
// The on-screen controls of a touch screen over the field: a joystick and action buttons.
// Stand-in until they are bound; the desktop client makes none, so a scene's touch HUD
// stays null and its frame update changes nothing.
class TouchHud {
public:
  void Update() {}
  // Action 0..15 of its buttons.
  void OnAction(int) {}
};
