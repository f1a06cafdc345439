#pragma once
// A server group's status document: up to twelve decimal numbers, the user counts of its
// channels, the weekly badge mode and the day of the month.
#include <cstdint>
#include <string_view>

inline constexpr int kStatusCounts = 11;  // index k is channel k's count; index 0 has no row

struct ServerStatus {
  int32_t counts[kStatusCounts] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t mode = -1;
  int32_t day = -1;
};

// Reads the numbers in order: number i (1..10) goes to counts[i - 1], number 11 is the
// mode and number 12 the day. Each number may be led by blanks and a sign, and goes on to
// the next only past its separator: the two characters backslash and n, or a line break
// (CR LF too). Reading ends at the first mismatch and at a number that does not fit in 32
// bits; whatever was not read stays -1.
ServerStatus ReadServerStatus(std::string_view text);

// Number i (0..11) of the document in its order: the ten counts, the mode, the day.
int32_t StatusNumber(const ServerStatus& status, int i);
