#pragma once
// Small placing words of the field scene's set-up: each takes a control the layout may
// lack (null does nothing).
#include <cstdint>
#include <utility>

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
// A control's top left corner on the screen: its place plus its parents' places.
std::pair<float, float> ScreenOrigin(const SControl& c);
// Whether the cursor lies on a shown control.
bool CursorOn(const SControl* c, int x, int y);

// The UI string the second clock text starts with.
inline constexpr int32_t kClockSecondText = 40;

}  // namespace fieldplacing
