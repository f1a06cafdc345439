#pragma once
// The world-space ray under the game cursor, for terrain and object picking: it starts at
// the camera and runs through the cursor's point of the 3-D view (not normalised).
void GetCursorPickRay(float origin[3], float direction[3]);
