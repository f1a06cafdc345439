#pragma once
// The guild-mark cache: the texture manager's 64 guild-mark slots, each holding the mark of
// one guild key (server number x 65536 + guild number; -1 free). A slot is claimed for a key
// before its download, so a reader checks both the key and the texture.
#include <cstdint>
#include <span>
#include <string>

#include "game/render/texture/TextureManager.h"

int32_t GuildMarkKey(int32_t keyHigh, int32_t keyLow);
// The frame drawn around a mark found in the cache (1 gold, 2 silver, 3 none) and the one a
// fresh download gives; the two rules differ for kinds 9 and 3..8.
int32_t GuildMarkHitFrame(int32_t kind);
int32_t GuildMarkDownloadFrame(int32_t kind);
// The slot holding `key`, or -1.
int FindGuildMarkSlot(std::span<const DynamicTextureSlot> slots, int32_t key);
// Whether the texture manager's slot still holds `key`: a slot beyond the cache, or one
// reused for another guild since it was given, does not.
bool GuildMarkSlotHolds(int slot, int32_t key);
// Claims a slot for `key` stamped with `now`: the first free one, else the one to replace
// (among keys other than 0: the first never used, else the least recently used), whose
// texture is released. -1 when no slot can be taken.
int ClaimGuildMarkSlot(std::span<DynamicTextureSlot> slots, int32_t key, uint32_t now);
// "b" + the server group (two digits) + the key's parts (two and four digits) + ".bmp".
std::string GuildMarkFileName(int32_t group, int32_t keyHigh, int32_t keyLow);
// The address marks are fetched from, ending in "guilds/": RYN_GUILD_MARK_URL; empty (no
// download) until the deployment sets it.
std::string GuildMarkBaseAddress();
