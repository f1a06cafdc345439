#pragma once
// The player's login choices, kept between runs in "ryn_login.ini", and the copy used for
// an automatic login after a restart.
#include <cstdint>
#include <string>
#include <string_view>

struct LoginProfile {
  uint8_t SaveCredentials = 1;
  uint8_t RememberUser = 0;
  uint8_t AutoLogin = 0;
  uint8_t AutoEnterChar = 0;
  uint8_t UseDirectIp = 0;
  char Account[16] = {};
  char Password[16] = {};
  char NumericPassword[16] = {};
  char ServerIp[64] = {};
  int32_t CharSlot = 0;  // 0..15
  int32_t ServerGroup = 0;
  int32_t ServerChannel = 0;
};

extern LoginProfile g_LoginProfile;
extern bool g_LoginProfileLoaded;

// The automatic-login copy filled from a restart ticket, with its active flag and the use
// counters of the server-selection and character-selection scenes.
extern LoginProfile g_AutoLogin;
extern bool g_AutoLoginActive;
extern int32_t g_AutoLoginUses;
extern int32_t g_AutoLoginCharUses;

inline constexpr const char* kLoginProfileFile = "ryn_login.ini";

void LoadLoginProfile();
// Keeps a stored server choice within the lists: group row 0..9 and channel row 0..9 (a
// channel number is the row plus one, so no stored value can overflow it).
void ClampServerChoice(LoginProfile& profile);
// Writes the profile (loading it first when needed); nothing when SaveCredentials is 0.
void SaveLoginProfile();
void ClearAutoLogin();

// The stored form of a password: sealed for this user ("$p:" and hex digits). Empty for
// an empty secret, a secret longer than 30 characters, or when sealing fails.
std::string EncodeProfileSecret(std::string_view secret);
// A stored password back into a 16-byte field: "$p:" forms are opened (empty when they do
// not open for this user); the old "$x:" form and plain text are still read.
void DecodeProfileSecret(char out[16], const char* stored);
