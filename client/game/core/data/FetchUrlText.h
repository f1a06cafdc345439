#pragma once
// A short text from a web address (a server group's status text).

inline constexpr int kFetchBufferSize = 1024;

// Empties the buffer (at least 1024 bytes), fetches the address and stores at most 1023
// bytes of the answer, terminated. False, with an empty text, on any failure.
bool FetchUrlText(const char* address, char* buffer);
