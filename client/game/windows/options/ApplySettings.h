#pragma once
// Applying the options: `ClientSettings::Apply` (ClientSettings.h) for everything that
// can change at once, and the one device reset at start-up for MSAA and vertical sync.

// At the end of start-up: resets the device once when the options resolve to another MSAA
// level or vertical sync than the device was made with; a failure is only logged.
void ApplyBootGraphicsSettings();
