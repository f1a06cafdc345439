/*
 * Names, finds and hands out texture slots for guild marks. A guild's two numbers are packed into
 * one key, the key is searched for among the slots, and on a miss a slot is claimed and stamped
 * with the key before any picture exists. The key then ties the later picture to its slot.
 */
#include "game/field/social/GuildMarkCache.h"

#include <cstdio>
#include <cstdlib>

#include "platform/d3d9/Resources.h"

// Keys 2 and 5 give 2 * 65536 + 5 = 131077; the unsigned arithmetic keeps large values from
// overflowing a signed shift or sum.
int32_t GuildMarkKey(int32_t keyHigh, int32_t keyLow) {
  return static_cast<int32_t>((static_cast<uint32_t>(keyHigh) << 16) + static_cast<uint32_t>(keyLow));
}

int32_t GuildMarkHitFrame(int32_t kind) {
  if (kind == 509 || kind == 9) return 1;
  if ((kind >= 526 && kind <= 531) || (kind >= 3 && kind <= 8)) return 2;
  return 3;
}

int32_t GuildMarkDownloadFrame(int32_t kind) {
  if (kind == 509) return 1;
  if (kind >= 526 && kind <= 531) return 2;
  return 3;
}

bool GuildMarkSlotHolds(int slot, int32_t key) {
  const DynamicTextureSlot* cached = g_TextureManager != nullptr ? g_TextureManager->DynamicSlot(slot) : nullptr;
  return cached != nullptr && cached->key == key;
}

int FindGuildMarkSlot(std::span<const DynamicTextureSlot> slots, int32_t key) {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].key == key) return static_cast<int>(i);
  return -1;
}

namespace {

int ReplacedSlot(std::span<const DynamicTextureSlot> slots) {
  int oldest = -1;
  for (size_t i = 0; i < slots.size(); ++i) {
    // Slots with key 0 are passed over, so if all slots have it the result is -1 and the claim
    // fails.
    if (slots[i].key == 0) continue;
    if (slots[i].lastUse == 0) return static_cast<int>(i);
    if (oldest < 0 || slots[i].lastUse < slots[static_cast<size_t>(oldest)].lastUse) oldest = static_cast<int>(i);
  }
  return oldest;
}

}  // namespace

int ClaimGuildMarkSlot(std::span<DynamicTextureSlot> slots, int32_t key, uint32_t now) {
  // Searching for key -1 finds a free slot, so nothing is evicted while one remains.
  int chosen = FindGuildMarkSlot(slots, -1);
  if (chosen < 0) chosen = ReplacedSlot(slots);
  if (chosen < 0) return -1;
  DynamicTextureSlot& slot = slots[static_cast<size_t>(chosen)];
  // The old texture goes before the key changes, so the new key is not paired with the previous
  // guild's picture.
  ReleaseAndClear(slot.texture);
  slot.key = key;
  slot.lastUse = now;
  return chosen;
}

std::string GuildMarkFileName(int32_t group, int32_t keyHigh, int32_t keyLow) {
  char name[48];
  // Group 1 with key parts 2 and 35 gives "b01020035.bmp".
  std::snprintf(name, sizeof name, "%c%02d%02d%04d.bmp", 'b', group, keyHigh, keyLow);
  return name;
}

std::string GuildMarkBaseAddress() {
  const char* address = std::getenv("RYN_GUILD_MARK_URL");
  return address != nullptr ? address : "";
}
