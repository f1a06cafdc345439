// The guild-mark request: a cache hit gives the owner's panel its slot and frame at once; a
// miss claims a slot for the guild, points the panel at it (drawn once its texture comes)
// and starts the download.
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/social/GuildMarkCache.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SPanel.h"
#include "platform/Clock.h"

namespace {

void PointPanelAt(SPanel& panel, int slot, int32_t frame) {
  panel.sprite.dynamicSlot = slot;
  panel.sprite.frameStyle = frame;
}

}  // namespace

int KNFieldScene::RequestGuildMark(GuildMarkRequest* request) {
  TextureManager* textures = g_TextureManager;
  if (request == nullptr || request->target == nullptr || textures == nullptr) return 0;
  std::span<DynamicTextureSlot> slots(textures->dynamicSlots);
  const int32_t key = GuildMarkKey(request->keyHigh, request->keyLow);
  const uint32_t now = platform::timeGetTime();
  request->requested = 1;
  if (const int hit = FindGuildMarkSlot(slots, key); hit >= 0) {
    slots[static_cast<size_t>(hit)].lastUse = now;
    request->slot = hit;
    PointPanelAt(*request->target, hit, GuildMarkHitFrame(request->kind));
    return 1;
  }
  const int slot = ClaimGuildMarkSlot(slots, key, now);
  request->slot = slot;
  if (slot < 0) return 1;
  const int32_t group = g_ObjectManager != nullptr ? g_ObjectManager->ServerGroup : 0;
  const std::string name = GuildMarkFileName(group, request->keyHigh, request->keyLow);
  std::snprintf(request->fileName, sizeof request->fileName, "%s", name.c_str());
  // The worker may not touch the panel: it points at the slot now and shows the mark once
  // the window thread has made its texture.
  PointPanelAt(*request->target, slot, GuildMarkDownloadFrame(request->kind));
  if (const std::string base = GuildMarkBaseAddress(); !base.empty())
    guildMarkDownloads.Start(base + name, slot, key, textures);
  return 1;
}

void KNFieldScene::RequestGuildMark(KNHuman* human) {
  if (human == nullptr || human->GuildMarkIndex == -1) return;
  GuildMarkRequest request;
  request.target = human->GuildMark;
  request.keyHigh = human->GuildMarkServer;
  request.keyLow = human->GuildMarkIndex;
  request.kind = static_cast<uint16_t>(human->GuildMarkRank);
  if (RequestGuildMark(&request) == 0) return;
  human->GuildMarkRequested = request.requested;
  human->GuildMarkSlot = request.slot;
  std::memcpy(human->GuildMarkFile, request.fileName, sizeof human->GuildMarkFile);
}
