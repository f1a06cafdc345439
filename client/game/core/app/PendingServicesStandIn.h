#pragma once
// Temporary stand-ins for services of other parts of the core that have not landed yet,
// each with its owner's name and signature. Each goes when its owner's code arrives.
#include <cstdint>

// Whether cutting the text after `position` keeps every double-byte character whole:
// false when a double-byte character starts exactly there.
bool IsDbcsBoundary(const char* text, int position);
