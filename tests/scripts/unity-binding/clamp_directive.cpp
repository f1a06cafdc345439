// A using-directive at namespace scope stays in force for every file after it in a batch.
#include "fixture_limits.h"
using namespace fixture_limits;
int Limited(int v) { return Clamp(v); }
