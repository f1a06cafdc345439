// Never names Pick itself: the header's Picked() does, compiled after pick_int.cpp's
// Pick(int) when the header is first included here in one batch.
#include "pick.h"
unsigned Answer() { return static_cast<unsigned>(Picked()); }
