#pragma once
// Enciphers (encode true) or deciphers and verifies (encode false) one packet in place.
// Refuses (false) a missing packet, a size outside 12..65535 or one that differs from the
// packet's own Size field. Encoding stores the check byte and returns true; decoding
// returns whether the check byte matches (the bytes are deciphered either way).
#include <cstdint>

bool CipherPacket(uint8_t* packet, int size, bool encode);
