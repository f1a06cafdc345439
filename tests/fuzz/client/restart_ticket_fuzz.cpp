// The restart ticket "restart_ticket.bin": a versioned record with a secret sealed for
// the user, read from the game folder and consumed as a starting client does, at the time
// the ticket names (so its freshness never hides the rest). The user's key file lives in
// the scratch folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GameFolder.h"
#include "game/core/profile/RestartTicket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool keyed = [] {
    const auto key = fuzz::ScratchFolder::root() / "user.key";
    return setenv("RYN_USER_KEY_FILE", key.c_str(), 1) == 0;
  }();
  (void)keyed;
  AutoLoginRecord record;
  uint64_t expiry = 0;
  std::vector<uint8_t> secret;
  const bool parsed = ParseRestartTicket(std::vector<uint8_t>(data, data + size), record, expiry, secret);
  if (parsed && secret.size() > kMaxTicketSecret) std::abort();
  fuzz::WriteGameFile(kRestartTicketFile, data, size);
  if (ConsumeRestartTicket(record, expiry) && !parsed) std::abort();
  return 0;
}
