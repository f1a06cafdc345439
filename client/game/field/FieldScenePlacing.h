#pragma once
// Small placing words of the field scene's set-up: each takes a control the layout may
// lack (null does nothing).
#include <cstdint>

class SControl;
class SControlContainer;

namespace fieldplacing {

void Hide(SControl* control);
void Show(SControl* control);
// The control ignores the mouse and reports no mouse events.
void WithoutEvents(SControl* control);
// Writes a text when the control is a text.
void SetText(SControl* control, const char* text);
// Puts a hidden control into modal slot `slot` of the UI root.
void MakeModal(SControlContainer* root, SControl* control, int slot);
float ScreenWidth();
float ScreenHeight();

// The UI string the second clock text starts with.
inline constexpr int32_t kClockSecondText = 40;

}  // namespace fieldplacing
