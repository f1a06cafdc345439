// Calls the global Clamp(long); after clamp_directive.cpp in one batch, the directive's
// Clamp(int) is the better match.
#include "limits_long.h"
unsigned Answer() { return static_cast<unsigned>(Clamp(50)); }
