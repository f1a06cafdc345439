#pragma once
// The guild-mark file the mark server sends: a Windows bitmap of 16 x 12 pixels at 24 bits,
// 630 bytes (632 with row padding the writer added), read in one piece of at most 632 bytes.
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t kGuildMarkFileBytes = 632;

// Whether the bytes received are a mark: "BM", a file size of 630 or 632, the information
// header's 16 x 12 x 24 bits, and pixel data of 16 x 12 x 3 bytes that starts after the
// headers and ends inside what was received.
bool IsGuildMarkBitmap(std::span<const uint8_t> file);
