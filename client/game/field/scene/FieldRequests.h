#pragma once
// The player's small requests from the field scene: zero-filled records whose header
// carries the own object id, sent through the send gate.
#include <cstdint>

// The own character's object id (0 without the player data).
uint16_t OwnObjectId();
// Writes the header (type, own id) over the first 12 bytes and sends `size` bytes.
void SendOwnRecord(uint8_t* bytes, int size, uint16_t type);
