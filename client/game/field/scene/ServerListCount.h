#pragma once
// The count of a server list record (count at +12, records from +16): the server's word,
// held to the records the record's size has room for and to a cap.
#include <cstdint>

int32_t ServerListCount(const uint8_t* packet, int32_t recordSize, int32_t cap);
