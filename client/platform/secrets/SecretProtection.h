#pragma once
// Protection of small secrets (passwords), in place of the system's data protection:
//  - for the user: a blob sealed with a key that only this user can read, kept in a key
//    file of mode 0600 that is created on first use. A blob sealed with one key does not
//    open with another, and any change to a blob is detected;
//  - for this process: bytes scrambled in place with a key that lives only in this
//    process's memory, so a secret is never held in the clear between uses.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The key file of the current user: $RYN_USER_KEY_FILE when set, else
// $XDG_CONFIG_HOME/ryn/user.key, else $HOME/.config/ryn/user.key.
std::filesystem::path DefaultUserKeyFile();

// Seals the bytes for the owner of the key file (created when missing). The description
// travels in the blob and is covered by its check. False when the key file cannot be
// had safely (someone else's, readable by others, wrong size) or sealing fails.
bool ProtectForUser(std::span<const uint8_t> plain, std::string_view description,
                    std::vector<uint8_t>& blob,
                    const std::filesystem::path& keyFile = DefaultUserKeyFile());
// Opens a blob; false (and nothing out) for another key, a changed or malformed blob, or
// a missing key file (which is never created here).
bool UnprotectForUser(std::span<const uint8_t> blob, std::vector<uint8_t>& plain,
                      std::string* description = nullptr,
                      const std::filesystem::path& keyFile = DefaultUserKeyFile());

// Scrambles or restores bytes in place with this process's key. The size must be a
// non-zero multiple of 16 (false otherwise, nothing changed).
inline constexpr size_t kMemoryProtectBlock = 16;
bool ProtectMemory(uint8_t* data, size_t size);
bool UnprotectMemory(uint8_t* data, size_t size);

// Zeroes memory in a way the compiler cannot drop.
void SecureZero(void* data, size_t size);

}  // namespace platform
