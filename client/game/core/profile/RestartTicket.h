#pragma once
// "restart_ticket.bin": the login state handed to the next client process after a restart
// that applies options, valid for 120 seconds, with the passwords sealed for the user.
#include <cstdint>
#include <vector>

struct AutoLoginRecord {
  char Account[16] = {};
  char Password[16] = {};
  char NumericPassword[16] = {};
  char ServerAddress[64] = {};
  int32_t ServerGroup = 0;
  int32_t ServerChannel = 0;
  int32_t CharSlot = 0;
};

inline constexpr const char* kRestartTicketFile = "restart_ticket.bin";
inline constexpr uint64_t kRestartTicketLifetime = 1200000000;  // 120 s in 100 ns ticks
inline constexpr uint32_t kMaxTicketSecret = 4096;

// The current time as 100-nanosecond ticks since 1601-01-01 UTC.
uint64_t CurrentFileTime();

// The ticket's bytes; the record's passwords are never written, only the sealed secret.
std::vector<uint8_t> BuildRestartTicket(uint64_t expiry, std::vector<uint8_t>& out,
                                        const AutoLoginRecord& record,
                                        const std::vector<uint8_t>& protectedSecret);
// False for anything but an exactly sized version-1 ticket; the record's passwords are empty.
bool ParseRestartTicket(const std::vector<uint8_t>& ticket, AutoLoginRecord& record,
                        uint64_t& expiry, std::vector<uint8_t>& protectedSecret);
// Reads and deletes the ticket, then accepts it only when it is fresh, undamaged and opens
// for this user. A ticket that cannot be deleted is never used.
bool ConsumeRestartTicket(AutoLoginRecord& out, uint64_t now);

// Writes a ticket for the record with the held login secret, sealed for this user; false
// (and "Restart ticket write failed" in the log) when there is no secret or it cannot be
// sealed or written.
bool SaveRestartTicket(const AutoLoginRecord& record, uint64_t now);

// Puts a consumed ticket into g_AutoLogin (from the profile, or the active copy), with
// automatic login and character entry on, and marks it active.
void ApplyRestartTicket(const AutoLoginRecord& record);
