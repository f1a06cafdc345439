#pragma once
// A short notice in the current scene's notice bar.

// Shows the text in the current scene's notice bar for 4000 ms (nothing without a scene).
void ShowTimedNotice(const char* text);
