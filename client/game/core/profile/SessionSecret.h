#pragma once
// The login secret: the player's two passwords, held in memory only in protected form,
// and the protection helpers shared with the restart ticket.
#include <cstdint>
#include <vector>

inline constexpr int kSessionSecretSize = 32;  // password in 0..15, numeric password in 16..31

extern std::vector<uint8_t> g_SessionSecret;
extern bool SessionSecretSet;
extern bool SessionSecretProtected;
extern char g_SessionAccount[16];

// Persistent: sealed for this user (description "RYN restart"), to survive the process.
// Otherwise: protected in place for this process only. On failure the vector is empty.
bool ProtectSecretBlob(const uint8_t secret[kSessionSecretSize], std::vector<uint8_t>& out, bool persistent);
bool UnprotectSecretBlob(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool persistent);

// The plain secret when one is held and opens to 32 bytes; zeros and false otherwise.
bool LoadSessionSecret(uint8_t out[kSessionSecretSize]);
// Puts the numeric password (cut to 15 characters) into the held secret.
void SetSessionSecretTail(const char* text);
void ClearSessionSecret();
