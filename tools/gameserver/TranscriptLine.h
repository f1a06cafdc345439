#pragma once
// The transcript's line of a packet: its direction, the record's name and what it says, as a
// person reads a session: the fields of the records the peer knows how to read, and only the
// size of the others (their bodies run to kilobytes of hex).
#include <string>

#include "Framing.h"

namespace gameserver {

std::string TranscriptLine(const char* direction, const Frame& frame);

}  // namespace gameserver
