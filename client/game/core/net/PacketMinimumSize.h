#pragma once
// Server records shorter than what their handler reads. A handler asks here before it
// reads a field: a record whose header Size (the connection hands a handler exactly Size
// bytes) is below its type's minimum changes nothing, is logged once per type, and the
// handler answers 0. One table for every handler, shared with the tests and fuzz targets.
#include <cstdint>
#include <span>

struct PacketMinimum {
  uint16_t type;
  uint16_t size;  // the highest byte any handler of the type reads or writes, plus one
};

// The table, sorted by type.
std::span<const PacketMinimum> PacketMinimumSizes();
// The minimum of a type: its row, or the 12-byte header for a type without one.
uint16_t MinimumPacketSize(uint16_t type);
// True when the packet reaches its type's minimum; otherwise logs the type once.
bool HasMinimumSize(const uint8_t* packet);
