#pragma once
// "Config.bin": little-endian signed 16-bit words, of which the client owns nine; every
// other byte belongs to whoever else writes the file and is carried unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct ClientSettings;

// A new file is these 30 bytes with the client's words patched.
inline constexpr size_t kConfigBinTemplateSize = 30;

// Byte offsets of the words the client reads.
inline constexpr size_t kConfigResIndexOffset = 2;
inline constexpr size_t kConfigLoginFadeOffset = 16;

// The word at the byte offset, sign-extended; nothing when the bytes do not hold it.
std::optional<int16_t> ConfigBinWord(std::span<const uint8_t> bytes, size_t offset);
// Takes the client's words that the bytes hold into the record; the others keep theirs.
void ReadConfigBinWords(std::span<const uint8_t> bytes, ClientSettings& settings);
// New file contents: the template, the old contents over it (a longer old file keeps its
// length), then the client's words from the sanitised `g_Settings`.
std::vector<uint8_t> BuildConfigBin(std::span<const uint8_t> oldBytes);
