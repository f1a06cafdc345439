// Calls Bound(long); after bound_includer.cpp in one batch, its header's Bound(int) wins.
#include "bound_long.h"
unsigned Answer() { return static_cast<unsigned>(Bound(50)); }
